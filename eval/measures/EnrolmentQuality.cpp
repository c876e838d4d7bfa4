// Failure to enrol, degenerate enrolments and levels beyond the sliders.

#include "EnrolmentQuality.h"

#include "Measures.h"
#include "SliderRanges.h"

bool isDegenerate(Levels stored) {
    return stored.style == 0 || stored.numeric == 0 || (stored.style <= 1 && stored.numeric <= 1);
}

bool isBeyondSliders(Levels stored) {
    return stored.style > kStyleSliderMax || stored.numeric > kNumericSliderMax;
}

double failureToEnrolRate(std::size_t notEnrolled, std::size_t attempts) {
    return rate(notEnrolled, attempts);
}

EnrolmentQuality enrolmentQualityOf(const DataSet& data, const Plan& plan,
                                    const Evaluation& evaluation) {
    EnrolmentQuality quality;
    for (std::size_t s = 0; s < plan.skipped.size(); ++s) {
        (isExclusion(plan.skipReasons[s]) ? quality.excluded : quality.notEnrolled)
            .push_back({plan.skipped[s], plan.skipReasons[s]});
    }
    quality.attempts = data.subjects.size() - quality.excluded.size();
    for (std::size_t m = 0; m < plan.kept.size(); ++m) {
        const SubjectOutcome& outcome = evaluation.subjects[m];
        for (std::size_t n = 0; n < outcome.enrolments.size(); ++n) {
            const EnrolmentPlan& enrolment = plan.kept[m].enrolments[n];
            const EnrolmentNote note{outcome.name, enrolment.set, enrolment.verify,
                                     outcome.enrolments[n]};
            if (isDegenerate(note.levels)) {
                quality.degenerate.push_back(note);
            }
            if (isBeyondSliders(note.levels)) {
                quality.beyondSliders.push_back(note);
            }
        }
    }
    quality.failureToEnrolRate = failureToEnrolRate(quality.notEnrolled.size(), quality.attempts);
    return quality;
}

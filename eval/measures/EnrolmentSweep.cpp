// Each consecutive pair as an enrolment: its rates, their spread and the learning curve.

#include "EnrolmentSweep.h"

#include <algorithm>

std::vector<PairRates> pairRatesOf(const SubjectOutcome& outcome) {
    std::vector<PairRates> rates;
    for (const EnrolmentCounts& pair : outcome.byEnrolment) {
        rates.push_back({rate(pair.genuine.tests - pair.genuine.within, pair.genuine.tests),
                         rate(pair.impostor.within, pair.impostor.tests), pair.eer});
    }
    return rates;
}

SweepSummary sweepSummaryOf(const std::vector<std::vector<PairRates>>& bySubject) {
    SweepSummary summary{};
    std::vector<double> frr;
    std::vector<double> far;
    std::vector<double> eer;
    std::size_t longest = 0;
    for (const std::vector<PairRates>& pairs : bySubject) {
        for (const PairRates& pair : pairs) {
            frr.push_back(pair.frr);
            far.push_back(pair.far);
            eer.push_back(pair.eer);
        }
        longest = std::max(longest, pairs.size());
    }
    summary.pairs = frr.size();
    summary.frr = spreadOf(frr);
    summary.far = spreadOf(far);
    summary.eer = spreadOf(eer);
    for (std::size_t n = 0; n < longest; ++n) {
        std::vector<double> frrHere;
        std::vector<double> farHere;
        for (const std::vector<PairRates>& pairs : bySubject) {
            if (n < pairs.size()) {
                frrHere.push_back(pairs[n].frr);
                farHere.push_back(pairs[n].far);
            }
        }
        summary.curve.push_back(
            {n + 1, frrHere.size(), spreadOf(frrHere).mean, spreadOf(farHere).mean});
    }
    return summary;
}

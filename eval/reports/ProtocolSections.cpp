// Gathers the protocol's measures of an evaluation into its report sections.

#include "ProtocolSections.h"

#include "Ageing.h"
#include "EnrolmentQuality.h"
#include "EnrolmentReport.h"
#include "HeldOutReport.h"
#include "PooledSuggestions.h"
#include "ProtocolReport.h"
#include "SweepReport.h"

ProtocolSections protocolSectionsOf(const DataSet& data, const Plan& plan, const Protocol& protocol,
                                    const Evaluation& evaluation) {
    ProtocolSections sections;
    sections.heading = protocolHeading(protocol);
    sections.protocol = protocolJson(protocol);

    const EnrolmentQuality quality = enrolmentQualityOf(data, plan, evaluation);
    const std::vector<AgeingRow> ageing =
        frrBySessionDistance(distancedTestsOf(data, plan, evaluation));
    sections.table = enrolmentTable(quality) + ageingTable(ageing);
    sections.json = {{"enrolment", enrolmentJson(quality)}, {"ageing", ageingJson(ageing)}};

    if (protocol.enrolSweep) {
        std::vector<std::vector<PairRates>> bySubject;
        for (const SubjectOutcome& subject : evaluation.subjects) {
            bySubject.push_back(pairRatesOf(subject));
        }
        sections.sweep = sweepSummaryOf(bySubject);
        sections.table += sweepTable(*sections.sweep);
        sections.json["enrol_sweep"] = sweepJson(*sections.sweep);
    }
    if (protocol.suggestFrr) {
        const PooledSuggestions pooled = pooledSuggestionsOf(evaluation.subjects);
        sections.table += heldOutTable(evaluation.subjects, pooled);
        sections.json["suggestion_held_out"] = heldOutJson(evaluation.subjects, pooled);
    }
    return sections;
}

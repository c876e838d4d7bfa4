#pragma once

// The sequential replay's outputs: its section of the table, its key `sequential` in the
// JSON, and its scores file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataSet.h"
#include "JsonValues.h"
#include "Protocol.h"
#include "SequentialMeasures.h"

struct SequentialReport {
    VerifierSettings verifier;
    std::size_t checkpoint;
    SequentialFigures figures;  // at verifier.threshold
    ClassicRates classic;
    // With --thresholds: one replay a threshold, in rising order, and the EER read off them.
    std::vector<ThresholdPoint> curve;
    std::optional<EqualError> eer;
};

// verifier, threshold, checkpoint, frr and far (each mean, sd, pooled, ci), absorbed, classic
// (frr and far alike), and with a curve, curve [{threshold, frr, far}] and eer.
Json sequentialJson(const SequentialReport& report);
std::string sequentialTable(const SequentialReport& report);

// The header subject,enrolment,test_subject,test_session,test_entry,class,checkpoint,score,
// decision,template_size, then one row a test in the order replayed: by subject in the data
// set's order, then in the order that replaySequential tested them. `checkpoint` is empty for a
// genuine test; `decision` accepted or refused; `template_size` the template's entries after the
// test. The text goes to `put` a row at a time, as the other scores file does.
void writeSequentialScoresCsv(const DataSet& data, const Plan& plan,
                              const std::vector<SequentialSubject>& subjects,
                              const std::function<void(std::string_view)>& put);

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "DataSet.h"
#include "Evaluation.h"
#include "Measures.h"
#include "Protocol.h"
#include "ScoreCounts.h"

// Reads CSV text as one file, failing the test on an error.
DataSet dataSetOf(const std::string& csv);
// Plans, evaluates and summarises as the program does.
Summary summaryOf(const DataSet& data, const Protocol& protocol, unsigned threads = 1);

// Scores in any order, counted as the measures take them; and counted scores one by one, in
// rising order.
ScoreCounts countsOf(std::vector<double> scores);
std::vector<double> listOf(const ScoreCounts& counts);

// Three subjects on a 10 ms clock, worked out by hand (see the test that checks it).
extern const std::string kThreeSubjects;
inline constexpr std::int64_t kTenMillisecondTickPs = 10'000'000'000;

// Two subjects over three sessions: a with 6 entries in sessions 1, 1, 2, 2, 3, 3 and b with 5
// in sessions 1, 1, 1, 2, 3.
extern const std::string kTwoSubjectsInSessions;

// Two subjects whose latencies are each entry's alike, replayed through the verifier with
// checkpoints every 2 genuine tests and 2 impostor entries (worked by hand beside the
// sequential replay's tests).
extern const std::string kSequentialEntries;

// The whole content of a file, empty when there is none.
std::string textOf(const std::filesystem::path& path);

// The path of a file in the source tree.
std::string sourcePath(const std::string& relative);

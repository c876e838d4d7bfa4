#include "EvalFixtures.h"

#include <gtest/gtest.h>

#include <sstream>

#include "CsvReader.h"
#include "ScratchFiles.h"

DataSet dataSetOf(const std::string& csv) {
    DataSet data;
    std::istringstream in(csv);
    const auto error = readEntries(in, "test.csv", data);
    EXPECT_FALSE(error) << error->message();
    return data;
}

ScoreCounts countsOf(std::vector<double> scores) {
    return countScores(scores);
}

std::vector<double> listOf(const ScoreCounts& counts) {
    std::vector<double> scores;
    for (std::size_t i = 0; i < counts.distinct(); ++i) {
        scores.insert(scores.end(), counts.countAt(i), counts.values()[i]);
    }
    return scores;
}

Summary summaryOf(const DataSet& data, const Protocol& protocol, unsigned threads) {
    return summarise(evaluate(data, planSubjects(data, protocol), protocol, threads));
}

// a enrols with a1, a2 (S 5, N 4), b with b1, b2 and c with c1, c2 (S 1, N 1 each).
const std::string kThreeSubjects =
    "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
    "a,1,1,200,200,200,200,200,200,200\n"
    "a,1,2,200,200,200,200,200,200,220\n"
    "a,1,3,200,200,200,200,200,200,200\n"
    "a,1,4,200,200,200,200,200,200,300\n"
    "a,1,5,300,200,200,200,200,200,200\n"
    "b,1,1,300,300,300,300,300,300,300\n"
    "b,1,2,300,300,300,300,300,300,300\n"
    "b,1,3,300,300,300,300,300,300,300\n"
    "b,1,4,300,300,300,300,300,300,310\n"
    "b,1,5,300,300,300,300,300,300,320\n"
    "c,1,1,200,200,200,200,200,200,200\n"
    "c,1,2,200,200,200,200,200,200,200\n"
    "c,1,3,200,200,200,200,200,200,200\n";

// Subject a: 6 entries in sessions 1, 1, 2, 2, 3, 3; b: 5 entries in sessions 1, 1, 1, 2, 3.
const std::string kTwoSubjectsInSessions =
    "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
    "a,1,1,200,200,200,200,200,200,200\n"
    "a,1,2,200,200,200,200,200,200,210\n"
    "a,2,1,200,200,200,200,200,200,220\n"
    "a,2,2,200,200,200,200,200,200,230\n"
    "a,3,1,200,200,200,200,200,200,240\n"
    "a,3,2,200,200,200,200,200,200,250\n"
    "b,1,1,300,300,300,300,300,300,300\n"
    "b,1,2,300,300,300,300,300,300,310\n"
    "b,1,3,300,300,300,300,300,300,320\n"
    "b,2,1,300,300,300,300,300,300,330\n"
    "b,3,1,300,300,300,300,300,300,340\n";

std::string textOf(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string sourcePath(const std::string& relative) {
    return std::string(TALLOWEN_SOURCE_DIR) + "/" + relative;
}

// Each entry types its 7 latencies alike, so that all 7 features of the press-to-press
// times agree and a score is |y - m| / a. With k = 5 and c = 0.15:
// - a enrols with 200 and 400 ms: m = 300, â = 100, a = (200 + 225) / 7 = 60.71 ms.
//   a3 = 300 scores 0: accepted, the template is 200, 400, 300: m = 300, â = 200/3,
//   a = (200 + 225) / 8 = 53.125 ms.
//   a4 = 420 scores 120 / 53.125 = 2.2588 > 1.83: refused, kept out.
//   Checkpoint 1 (after 2 genuine tests): b1 = 310 scores 10 / 53.125 = 0.1882, accepted:
//   it would have been absorbed; b2 = 1000 scores 700 / 53.125 = 13.18, refused.
//   a5 = 350 scores 50 / 53.125 = 0.9412: accepted, 4 entries.
// - b enrols with 310 and 1000: m = 655, â = 345, a = (690 + 491.25) / 7 = 168.75 ms.
//   b3 = 655 scores 0: accepted. One genuine test: no checkpoint, so no impostor test.
const std::string kSequentialEntries =
    "subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7\n"
    "a,1,1,200,200,200,200,200,200,200\n"
    "a,1,2,400,400,400,400,400,400,400\n"
    "a,1,3,300,300,300,300,300,300,300\n"
    "a,1,4,420,420,420,420,420,420,420\n"
    "a,1,5,350,350,350,350,350,350,350\n"
    "b,1,1,310,310,310,310,310,310,310\n"
    "b,1,2,1000,1000,1000,1000,1000,1000,1000\n"
    "b,1,3,655,655,655,655,655,655,655\n";

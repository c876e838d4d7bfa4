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

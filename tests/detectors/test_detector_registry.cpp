// The list of detectors that --detectors takes, and the entries and tests that a detector
// refuses.

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "DetectorData.h"
#include "DetectorRegistry.h"

namespace {

using Names = std::vector<std::string>;

const Names kAll{"euclidean",
                 "euclidean-normed",
                 "manhattan",
                 "manhattan-filtered",
                 "manhattan-scaled",
                 "mahalanobis",
                 "mahalanobis-normed",
                 "nn-mahalanobis",
                 "outlier-count",
                 "svm",
                 "k-means",
                 "nn-standard",
                 "nn-autoassoc",
                 "manhattan-nn-whitened",
                 "manhattan-nn-scaled",
                 "keypad"};

TEST(DetectorList, AllIsEveryDetectorWithTheKeypadLast) {
    EXPECT_EQ(parseDetectorList("all"), kAll);
    EXPECT_EQ(Names(knownDetectorNames().begin(), knownDetectorNames().end()), kAll);
}

TEST(DetectorList, KeepsTheListsOrder) {
    EXPECT_EQ(parseDetectorList("keypad"), Names{"keypad"});
    EXPECT_EQ(parseDetectorList("outlier-count,keypad,euclidean"),
              (Names{"outlier-count", "keypad", "euclidean"}));
}

// The message, whatever was wrong, names every known detector.
std::string refusalOf(const std::string& list) {
    try {
        parseDetectorList(list);
    } catch (const std::invalid_argument& refusal) {
        return refusal.what();
    }
    ADD_FAILURE() << "'" << list << "' was accepted";
    return {};
}

struct RefusedList {
    const char* name;
    const char* list;
    const char* problem;
};

void PrintTo(const RefusedList& c, std::ostream* out) {
    *out << c.name;
}

class RefusedDetectorList : public testing::TestWithParam<RefusedList> {};

TEST_P(RefusedDetectorList, NamesTheProblemAndTheKnownDetectors) {
    const std::string message = refusalOf(GetParam().list);
    EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    EXPECT_NE(message.find("euclidean, euclidean-normed, manhattan, manhattan-filtered, "
                           "manhattan-scaled, mahalanobis, mahalanobis-normed, nn-mahalanobis, "
                           "outlier-count, svm, k-means, nn-standard, nn-autoassoc, "
                           "manhattan-nn-whitened, manhattan-nn-scaled, keypad, or all"),
              std::string::npos)
        << message;
}

INSTANTIATE_TEST_SUITE_P(
    Detectors, RefusedDetectorList,
    testing::Values(RefusedList{"Unknown", "manhattan,cosine", "unknown detector 'cosine'"},
                    RefusedList{"CaseMatters", "Manhattan", "unknown detector 'Manhattan'"},
                    RefusedList{"Blank", "manhattan, keypad", "unknown detector ' keypad'"},
                    RefusedList{"AllInAList", "all,keypad", "unknown detector 'all'"},
                    RefusedList{"Nothing", "", "an empty name in ''"},
                    RefusedList{"TrailingComma", "keypad,", "an empty name in 'keypad,'"},
                    RefusedList{"Twice", "keypad,manhattan,keypad", "'keypad' named twice"}),
    [](const testing::TestParamInfo<RefusedList>& info) { return std::string(info.param.name); });

std::string trainingRefusalOf(const std::string& name, const TrainingEntries& entries) {
    try {
        trainDetector(name, entries);
    } catch (const std::invalid_argument& refusal) {
        return refusal.what();
    }
    ADD_FAILURE() << name << " trained";
    return {};
}

TEST(DetectorTraining, RefusesFewerThanTwoEntriesForEveryDetector) {
    for (const std::string_view name : knownDetectorNames()) {
        if (name == kKeypadDetector) {
            continue;
        }
        const std::string detector(name);
        EXPECT_EQ(trainingRefusalOf(detector, entriesOf({{1, 2, 3}})),
                  detector + " needs at least 2 training entries, not 1");
        EXPECT_EQ(trainingRefusalOf(detector, TrainingEntries(0, 3)),
                  detector + " needs at least 2 training entries, not 0");
    }
}

TEST(DetectorTraining, RefusesNoFeaturesAndNumbersThatAreNotFiniteOrTooLarge) {
    EXPECT_EQ(trainingRefusalOf("manhattan", TrainingEntries(2, 0)),
              "manhattan needs at least one feature");
    EXPECT_EQ(trainingRefusalOf("mahalanobis",
                                entriesOf({{1, 2}, {3, std::numeric_limits<double>::quiet_NaN()}})),
              "mahalanobis: a training feature that is not a finite number");
    EXPECT_EQ(trainingRefusalOf("euclidean-normed", entriesOf({{1, 2}, {3, -1e151}})),
              "euclidean-normed: a training feature beyond 1e150 either way");
    EXPECT_NO_THROW(trainDetector("euclidean-normed", entriesOf({{1, 2}, {3, -kLargestFeature}})));
}

TEST(DetectorTraining, LeavesTheKeypadToTheReplay) {
    EXPECT_EQ(trainingRefusalOf("keypad", entriesOf({{1}, {2}})),
              "no detector to train named 'keypad'");
}

TEST(DetectorScore, RefusesATestOfAnotherLengthOrNotFinite) {
    const auto detector = trainDetector("manhattan", entriesOf({{1, 2}, {3, 4}}));
    EXPECT_THROW(detector->score(vectorOf({1, 2, 3})), std::invalid_argument);
    EXPECT_THROW(detector->score(vectorOf({1, std::numeric_limits<double>::infinity()})),
                 std::invalid_argument);
    EXPECT_THROW(detector->score(vectorOf({1e151, 2})), std::invalid_argument);
    EXPECT_EQ(detector->score(vectorOf({2, 3})), 0.0);
}

}  // namespace

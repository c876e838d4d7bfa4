// The mean, spread and covariance that the detectors train on, where rounding would spoil
// them.

#include <gtest/gtest.h>

#include "DetectorData.h"
#include "TrainingStatistics.h"

namespace {

// Equal values keep their mean exactly and have a spread of exactly 0: a plain mean of three
// 0.1s is 0.10000000000000002, and its deviations some 1e-17.
TEST(TrainingStatistics, EqualValuesHaveTheirValueAsMeanAndNoSpread) {
    const TrainingStatistics statistics =
        trainingStatistics(entriesOf({{0.1, 0.7, 1.1}, {0.1, 0.7, 2.1}, {0.1, 0.7, 3.1}}));
    EXPECT_EQ(statistics.mean(0), 0.1);
    EXPECT_EQ(statistics.mean(1), 0.7);
    EXPECT_EQ(statistics.deviations.leftCols(2), Eigen::MatrixXd::Zero(3, 2));
    EXPECT_EQ(standardDeviations(statistics).head(2), Eigen::VectorXd::Zero(2));
    EXPECT_EQ(covariance(statistics).topRows(2), Eigen::MatrixXd::Zero(2, 3));
}

}  // namespace

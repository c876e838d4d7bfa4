// The pseudo-inverse S+ = W^T W of covariance matrices, singular ones above all: against hand
// values and the four Moore-Penrose conditions.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "DetectorData.h"
#include "Whitening.h"

namespace {

// S S+ S = S, S+ S S+ = S+, and S S+ and S+ S symmetric. The first holds only up to the
// singular values taken as zero, each at most the tolerance times the largest.
void expectMoorePenrose(const Eigen::MatrixXd& s, const Eigen::MatrixXd& inverse) {
    const double scale = std::max(1.0, s.norm() * inverse.norm());
    const double dropped = std::sqrt(static_cast<double>(s.rows())) * kSingularValueTolerance;
    EXPECT_LE((s * inverse * s - s).norm(), (dropped + 1e-12 * scale) * s.norm());
    EXPECT_LE((inverse * s * inverse - inverse).norm(), 1e-12 * scale * inverse.norm());
    EXPECT_LE((s * inverse - (s * inverse).transpose()).norm(), 1e-12 * scale);
    EXPECT_LE((inverse * s - (inverse * s).transpose()).norm(), 1e-12 * scale);
}

struct PseudoInverseCase {
    const char* name;
    Rows covariance;
    Rows inverse;
    Eigen::Index rank;
};

void PrintTo(const PseudoInverseCase& c, std::ostream* out) {
    *out << c.name;
}

class PseudoInverse : public testing::TestWithParam<PseudoInverseCase> {};

TEST_P(PseudoInverse, IsTheHandValueAndMeetsTheMoorePenroseConditions) {
    const PseudoInverseCase& c = GetParam();
    const Eigen::MatrixXd s = entriesOf(c.covariance);
    const Eigen::MatrixXd w = whiteningOf(s);
    EXPECT_EQ(w.rows(), c.rank);
    ASSERT_EQ(w.cols(), s.cols());
    const Eigen::MatrixXd inverse = w.transpose() * w;
    EXPECT_LE((inverse - entriesOf(c.inverse)).norm(), 1e-12 * std::max(1.0, inverse.norm()))
        << inverse;
    expectMoorePenrose(s, inverse);
}

INSTANTIATE_TEST_SUITE_P(
    Whitening, PseudoInverse,
    testing::Values(
        PseudoInverseCase{"Invertible", {{8, 4}, {4, 4}}, {{0.25, -0.25}, {-0.25, 0.5}}, 2},
        // The third feature is the sum of the other two.
        PseudoInverseCase{"SumOfTwoOthers",
                          {{4, 0, 4}, {0, 4, 4}, {4, 4, 8}},
                          {{5.0 / 36, -4.0 / 36, 1.0 / 36},
                           {-4.0 / 36, 5.0 / 36, 1.0 / 36},
                           {1.0 / 36, 1.0 / 36, 2.0 / 36}},
                          2},
        PseudoInverseCase{"ZeroFeature",
                          {{4, 0, 2}, {0, 0, 0}, {2, 0, 2}},
                          {{0.5, 0, -0.5}, {0, 0, 0}, {-0.5, 0, 1}},
                          2},
        PseudoInverseCase{"AllZero", {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, 0},
        // The tolerance is 2^-26 of the largest singular value: 1e-7 is kept, 1e-9 is not.
        PseudoInverseCase{"SmallVarianceKept", {{1, 0}, {0, 1e-7}}, {{1, 0}, {0, 1e7}}, 2},
        PseudoInverseCase{"TinyVarianceDropped", {{1, 0}, {0, 1e-9}}, {{1, 0}, {0, 0}}, 1}),
    [](const testing::TestParamInfo<PseudoInverseCase>& info) {
        return std::string(info.param.name);
    });

// Sums of decimals are not exact in binary, so the covariance of features (a, b, a + b) has a
// third singular value of rounding noise rather than 0; it must be dropped, not inverted.
TEST(Whitening, DropsTheRoundingNoiseOfADependentFeature) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> milliseconds(50, 400);
    Eigen::MatrixXd entries(200, 3);
    for (Eigen::Index i = 0; i < entries.rows(); ++i) {
        entries(i, 0) = milliseconds(random) / 1000.0;
        entries(i, 1) = milliseconds(random) / 1000.0;
        entries(i, 2) = entries(i, 0) + entries(i, 1);
    }
    const Eigen::MatrixXd centred = entries.rowwise() - entries.colwise().mean();
    const Eigen::MatrixXd s = centred.transpose() * centred / 199.0;
    const Eigen::MatrixXd w = whiteningOf(s);
    EXPECT_EQ(w.rows(), 2);
    const Eigen::MatrixXd inverse = w.transpose() * w;
    expectMoorePenrose(s, inverse);
    // (1, 1, -1) is the direction of no variance, and S+ gives it no weight.
    EXPECT_LE((inverse * Eigen::Vector3d(1, 1, -1)).norm(), 1e-9 * inverse.norm());
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Bootstrap.h"
#include "EvalFixtures.h"
#include "OperatingPoints.h"
#include "Roc.h"

namespace {

SubjectScores subject(std::vector<double> genuine, std::vector<double> impostor,
                      std::vector<double> looseGenuine, std::vector<double> looseImpostor) {
    return {countsOf(genuine), countsOf(impostor), countsOf(looseGenuine), countsOf(looseImpostor)};
}

// Strict FRR 2/4, FAR 1/3; loose FRR 1/4, FAR 2/3. Its ROC: -inf 0, 1 | 0.5 0, 3/4 |
// 0.8 1/3, 3/4 | 1 1/3, 1/2 | 1.5 1/3, 1/4 | 2 2/3, 1/4 ... FRR - FAR is last >= 0 at 1 (1/6)
// and -1/12 at 1.5: two thirds of the way along, EER 1/2 - (2/3)(1/4) = 1/3.
SubjectScores worked() {
    return subject({0.5, 1.0, 1.5, 3.0}, {0.8, 2.0, 4.0}, {0.5, 0.9, 1.0, 2.0}, {0.2, 0.8, 3.0});
}

// A: strict FRR 0 of 1, FAR 0 of 1, EER 0; loose FRR 0 of 1, FAR 1 of 1.
SubjectScores subjectA() {
    return subject({0.5}, {2.0}, {0.5}, {0.5});
}

// B: strict FRR 3 of 3, FAR 0 of 1, EER 0; loose FRR 2 of 3, FAR 0 of 1.
SubjectScores subjectB() {
    return subject({3.0, 3.0, 3.0}, {4.0}, {0.9, 3.0, 3.0}, {4.0});
}

struct PooledCase {
    const char* name;
    std::vector<std::size_t> draws;
    PooledMeasures expected;
};

void PrintTo(const PooledCase& c, std::ostream* out) {
    *out << c.name;
}

class Pooled : public testing::TestWithParam<PooledCase> {};

TEST_P(Pooled, CountsASubjectTakenTwiceTwice) {
    const PooledCase& c = GetParam();
    const std::vector<SubjectScores> subjects{subjectA(), subjectB()};
    const PooledMeasures m = pooledMeasures(subjects, c.draws);
    const auto same = [](double actual, double expected, const char* what) {
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << what << " is " << actual << ", not NaN";
        } else {
            EXPECT_DOUBLE_EQ(actual, expected) << what;
        }
    };
    same(m.frr, c.expected.frr, "FRR");
    same(m.far, c.expected.far, "FAR");
    same(m.looseFrr, c.expected.looseFrr, "loose FRR");
    same(m.looseFar, c.expected.looseFar, "loose FAR");
    same(m.eer, c.expected.eer, "EER");
    same(m.eerMean, c.expected.eerMean, "mean EER");
    same(m.frrAtFar1pct, c.expected.frrAtFar1pct, "FRR at FAR 1 %");
    same(m.zeroFarMean, c.expected.zeroFarMean, "mean zero-FAR");
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each subject alone has a zero-FAR of 0 (its genuine scores lie below its impostor score),
// but pooled, FAR = 1 % allows no impostor and so refuses every genuine score from the
// lowest impostor score up.
const PooledCase kPooledCases[] = {
    // A twice and B: FRR (0 + 3) / (2 + 3), loose FRR (0 + 2) / 5, loose FAR (2 + 0) / 3. The
    // scores: genuine 0.5, 0.5, 3, 3, 3 and impostor 2, 2, 4; FRR - FAR is 3/5 at 0.5 and
    // -1/15 at 2, so the EER is 9/10 of the way along, at FAR (9/10)(2/3) = 3/5. Below 2: FRR
    // 3/5.
    {"FirstTakenTwice", {2, 1}, {0.6, 0.0, 0.4, 2.0 / 3, 0.6, 0.0, 0.6, 0.0}},
    // A and B twice: FRR 6/7, loose FRR 4/7, loose FAR 1/3. Genuine 0.5 and six 3s, impostor
    // 2, 4, 4: FRR - FAR is 11/21 at 2 and -1/3 at 3, where FAR stays 1/3. Below 2: FRR 6/7.
    {"SecondTakenTwice", {1, 2}, {6.0 / 7, 0.0, 4.0 / 7, 1.0 / 3, 1.0 / 3, 0.0, 6.0 / 7, 0.0}},
    {"OneAlone", {0, 3}, {1.0, 0.0, 2.0 / 3, 0.0, 0.0, 0.0, 0.0, 0.0}},
    {"NoneTaken", {0, 0}, {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}},
};

INSTANTIATE_TEST_SUITE_P(Subjects, Pooled, testing::ValuesIn(kPooledCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Expected {
    Interval frr, far, looseFrr, looseFar, eer, eerMean;
};

void expectIntervals(const BootstrapIntervals& actual, const Expected& expected) {
    const auto same = [](Interval a, Interval e, const char* what) {
        EXPECT_DOUBLE_EQ(a.lo, e.lo) << what << " low end";
        EXPECT_DOUBLE_EQ(a.hi, e.hi) << what << " high end";
    };
    same(actual.frr, expected.frr, "FRR");
    same(actual.far, expected.far, "FAR");
    same(actual.looseFrr, expected.looseFrr, "loose FRR");
    same(actual.looseFar, expected.looseFar, "loose FAR");
    same(actual.eer, expected.eer, "EER");
    same(actual.eerMean, expected.eerMean, "mean EER");
}

struct BootstrapCase {
    const char* name;
    std::vector<SubjectScores> subjects;
    double level;
    Expected expected;
};

void PrintTo(const BootstrapCase& c, std::ostream* out) {
    *out << c.name;
}

class SubjectsBootstrap : public testing::TestWithParam<BootstrapCase> {};

// Each case's answer holds for any seed, up to chances far below 1e-9; three seeds are tried.
TEST_P(SubjectsBootstrap, GivesTheKnownIntervals) {
    const BootstrapCase& c = GetParam();
    for (const std::uint64_t seed : {1U, 2U, 3U}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectIntervals(subjectsBootstrap(c.subjects, {2000, seed, 2, c.level}), c.expected);
    }
}

// The worked subject's own figures, each with no spread.
const Expected kWorkedAlone{{0.5, 0.5},         {1.0 / 3, 1.0 / 3}, {0.25, 0.25},
                            {2.0 / 3, 2.0 / 3}, {1.0 / 3, 1.0 / 3}, {1.0 / 3, 1.0 / 3}};

// With two subjects A and B, a resample is AA (1/4), AB (1/2) or BB (1/4). So the 95 %
// interval runs from the lowest to the highest of the three values, and the 20 % one (40 % to
// 60 %) is AB's alone where AB's lies between AA's and BB's. AB pools the counts: strict FRR
// 3 of 4 (not the mean of 0 and 1), loose FRR 2 of 4, loose FAR 1 of 2. Its pooled scores,
// genuine 0.5, 3, 3, 3 and impostor 2, 4, have FRR - FAR last >= 0 at 2 (3/4 - 1/2) and -1/2
// at 3: the EER is 1/2, though each subject alone separates its tests (EER 0), so half the
// resamples give 0 and half 1/2, and the 40 % to 60 % interval spans both.
const BootstrapCase kBootstrapCases[] = {
    {"OneSubjectHasNoSpread", {worked()}, 0.95, kWorkedAlone},
    {"IdenticalSubjectsHaveNoSpread", {worked(), worked(), worked()}, 0.95, kWorkedAlone},
    {"TwoSubjectsRunFromOneToTheOther",
     {subjectA(), subjectB()},
     0.95,
     {{0.0, 1.0}, {0.0, 0.0}, {0.0, 2.0 / 3}, {0.0, 1.0}, {0.0, 0.5}, {0.0, 0.0}}},
    {"TwoSubjectsInTheMiddleArePooled",
     {subjectA(), subjectB()},
     0.2,
     {{0.75, 0.75}, {0.0, 0.0}, {0.5, 0.5}, {0.5, 0.5}, {0.0, 0.5}, {0.0, 0.0}}},
    // The second has no genuine test and no EER: resamples of it alone leave the FRR and the mean
    // EER undefined, and with A it adds nothing to them.
    {"ASubjectWithoutGenuineTestsLeavesTheFrrAlone",
     {worked(), subject({}, {0.5}, {}, {0.5})},
     0.95,
     {{0.5, 0.5},
      {1.0 / 3, 1.0},
      {0.25, 0.25},
      {2.0 / 3, 1.0},
      {1.0 / 3, 0.5},
      {1.0 / 3, 1.0 / 3}}},
};

INSTANTIATE_TEST_SUITE_P(Subjects, SubjectsBootstrap, testing::ValuesIn(kBootstrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubjectsBootstrap, IsUndefinedWithoutSubjectsOrResamples) {
    const std::vector<SubjectScores> none;
    const std::vector<SubjectScores> one{worked()};
    for (const BootstrapIntervals& result :
         {subjectsBootstrap(none, {}), subjectsBootstrap(one, {0, 1, 1, 0.95})}) {
        for (const Interval& i :
             {result.frr, result.far, result.looseFrr, result.looseFar, result.eer, result.eerMean,
              result.frrAtFar1pct, result.zeroFarMean}) {
            EXPECT_TRUE(std::isnan(i.lo));
            EXPECT_TRUE(std::isnan(i.hi));
        }
    }
}

// Thirty subjects with scores of their own, some without genuine tests.
std::vector<SubjectScores> randomSubjects() {
    std::mt19937 random(5);
    std::lognormal_distribution<double> score(0.0, 0.8);
    std::uniform_int_distribution<int> size(0, 40);
    std::vector<SubjectScores> subjects;
    for (int s = 0; s < 30; ++s) {
        std::vector<std::vector<double>> lists(4);
        for (auto& list : lists) {
            list.resize(static_cast<std::size_t>(size(random)));
            for (double& x : list) {
                x = std::round(score(random) * 8.0) / 8.0;  // ties, as tick counts give
            }
        }
        subjects.push_back(subject(lists[0], lists[1], lists[2], lists[3]));
    }
    return subjects;
}

std::vector<double> flattened(const BootstrapIntervals& r) {
    return {r.frr.lo,          r.frr.hi,          r.far.lo,         r.far.hi,
            r.looseFrr.lo,     r.looseFrr.hi,     r.looseFar.lo,    r.looseFar.hi,
            r.eer.lo,          r.eer.hi,          r.eerMean.lo,     r.eerMean.hi,
            r.frrAtFar1pct.lo, r.frrAtFar1pct.hi, r.zeroFarMean.lo, r.zeroFarMean.hi};
}

// FAR = 1 % is allowed, not only below it: with one impostor score in 100 below every genuine
// score, the largest threshold whose FAR is at most 1 % is the highest genuine score, where no
// genuine test is refused.
TEST(PooledMeasures, FrrAtFarOnePercentAllowsExactlyOnePercent) {
    std::vector<double> impostor(99, 5.0);
    impostor.insert(impostor.begin(), 0.5);
    const std::vector<SubjectScores> one{subject({1.0, 3.0}, impostor, {}, {})};
    const std::vector<std::size_t> draws{1};
    EXPECT_EQ(pooledMeasures(one, draws).frrAtFar1pct, 0.0);
    EXPECT_EQ(frrAtFar(one[0].genuine, one[0].impostor, 0.01), 0.0);
}

// The means over the drawn subjects: a subject drawn three times counts three times, one not
// drawn not at all.
TEST(PooledMeasures, MeansAreOverTheSubjectsDrawn) {
    const std::vector<SubjectScores> subjects = randomSubjects();
    std::vector<std::size_t> draws(subjects.size(), 1);
    draws[3] = 0;
    draws[7] = 3;
    double eerSum = 0, zeroFarSum = 0;
    std::size_t eers = 0;
    for (std::size_t s = 0; s < subjects.size(); ++s) {
        if (const auto eer = equalErrorRate(subjects[s].genuine, subjects[s].impostor)) {
            eerSum += static_cast<double>(draws[s]) * eer->rate;
            zeroFarSum +=
                static_cast<double>(draws[s]) * zeroFar(subjects[s].genuine, subjects[s].impostor);
            eers += draws[s];
        }
    }
    const PooledMeasures m = pooledMeasures(subjects, draws);
    EXPECT_DOUBLE_EQ(m.eerMean, eerSum / static_cast<double>(eers));
    EXPECT_DOUBLE_EQ(m.zeroFarMean, zeroFarSum / static_cast<double>(eers));
}

TEST(SubjectsBootstrap, GivesTheSameIntervalsForAnyNumberOfThreads) {
    const std::vector<SubjectScores> subjects = randomSubjects();
    const std::vector<double> one = flattened(subjectsBootstrap(subjects, {301, 42, 1, 0.95}));
    for (const std::size_t threads : {2U, 3U, 8U}) {
        EXPECT_EQ(flattened(subjectsBootstrap(subjects, {301, 42, threads, 0.95})), one)
            << threads << " threads";
    }
    // And the seed matters: another one gives other intervals.
    EXPECT_NE(flattened(subjectsBootstrap(subjects, {301, 43, 1, 0.95})), one);
}

// Each thread holds two counts for every distinct score: 200 threads asked for on a machine
// of fewer cores would hold 200 such copies for no gain in time.
TEST(SubjectsBootstrap, TakesNoMoreThreadsThanCores) {
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    EXPECT_EQ(bootstrapThreads(1024), std::min(1024U, cores));
    EXPECT_EQ(bootstrapThreads(1), 1U);
    EXPECT_EQ(bootstrapThreads(0), 1U);
}

// The mean of the subjects' own EERs counts a subject drawn twice twice: the worked subject
// (EER 1/3) twice and A (EER 0) once.
TEST(Pooled, MeanEerWeighsEachSubjectByItsDraws) {
    const std::vector<SubjectScores> subjects{worked(), subjectA()};
    EXPECT_DOUBLE_EQ(pooledMeasures(subjects, std::vector<std::size_t>{2, 1}).eerMean, 2.0 / 9.0);
    EXPECT_DOUBLE_EQ(pooledMeasures(subjects, std::vector<std::size_t>{1, 3}).eerMean, 1.0 / 12.0);
}

// The pooled EER and FRR at FAR = 1 % read off the counts are equalErrorRate and frrAtFar over the
// drawn subjects' scores put together, a subject drawn twice bringing its scores twice, bit for
// bit, ties and infinite scores included.
TEST(Pooled, EqualErrorRateIsTheOneOfTheDrawnScoresTogether) {
    std::vector<SubjectScores> subjects = randomSubjects();
    subjects[3].impostor.append(std::numeric_limits<double>::infinity(), 1);
    std::mt19937 random(9);
    std::uniform_int_distribution<std::size_t> draw(0, 3);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::size_t> draws(subjects.size());
        std::vector<double> genuine;
        std::vector<double> impostor;
        for (std::size_t s = 0; s < subjects.size(); ++s) {
            draws[s] = draw(random);
            for (std::size_t n = 0; n < draws[s]; ++n) {
                const std::vector<double> own = listOf(subjects[s].genuine);
                const std::vector<double> others = listOf(subjects[s].impostor);
                genuine.insert(genuine.end(), own.begin(), own.end());
                impostor.insert(impostor.end(), others.begin(), others.end());
            }
        }
        const ScoreCounts allGenuine = countsOf(genuine);
        const ScoreCounts allImpostor = countsOf(impostor);
        const auto expected = equalErrorRate(allGenuine, allImpostor);
        const PooledMeasures pooled = pooledMeasures(subjects, draws);
        if (expected) {
            EXPECT_EQ(pooled.eer, expected->rate) << "round " << round;
            EXPECT_EQ(pooled.frrAtFar1pct, frrAtFar(allGenuine, allImpostor, 0.01))
                << "round " << round;
        } else {
            EXPECT_TRUE(std::isnan(pooled.eer)) << "round " << round;
        }
    }
}

}  // namespace

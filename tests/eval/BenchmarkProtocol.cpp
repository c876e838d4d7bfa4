// The CMU keystroke benchmark's protocol and equal-error rule, for the detector tests.

#include "BenchmarkProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

struct Row {
    std::string subject;
    int session;
    Eigen::RowVectorXd features;
};

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

double numberOf(const std::string& field) {
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    EXPECT_TRUE(error == std::errc() && end == field.data() + field.size())
        << "not a number: " << field;
    return value;
}

TrainingEntries stacked(const std::vector<Eigen::RowVectorXd>& rows, Eigen::Index features) {
    TrainingEntries entries(static_cast<Eigen::Index>(rows.size()), features);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        entries.row(static_cast<Eigen::Index>(i)) = rows[i];
    }
    return entries;
}

}  // namespace

std::vector<BenchmarkSubject> benchmarkSubjects(const std::filesystem::path& file,
                                                int trainingSessions, int impostorEntries) {
    std::ifstream in(file);
    std::string line;
    EXPECT_TRUE(std::getline(in, line)) << file;
    const std::vector<std::string> header = fieldsOf(line);
    EXPECT_GT(header.size(), 3u);
    const auto features = static_cast<Eigen::Index>(header.size() - 3);

    std::vector<std::string> names;
    std::vector<std::vector<Row>> rowsOf;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = fieldsOf(line);
        EXPECT_EQ(fields.size(), header.size()) << line;
        Row row{fields[0], static_cast<int>(numberOf(fields[1])), Eigen::RowVectorXd(features)};
        for (Eigen::Index j = 0; j < features; ++j) {
            row.features(j) = numberOf(fields[static_cast<std::size_t>(j) + 3]);
        }
        if (names.empty() || names.back() != row.subject) {
            names.push_back(row.subject);
            rowsOf.emplace_back();
        }
        rowsOf.back().push_back(std::move(row));
    }

    std::vector<BenchmarkSubject> subjects;
    for (std::size_t s = 0; s < names.size(); ++s) {
        std::vector<Eigen::RowVectorXd> training, genuine, impostor;
        for (const Row& row : rowsOf[s]) {
            (row.session <= trainingSessions ? training : genuine).push_back(row.features);
        }
        for (std::size_t other = 0; other < names.size(); ++other) {
            int taken = 0;
            for (const Row& row : rowsOf[other]) {
                if (other != s && row.session == 1 && taken++ < impostorEntries) {
                    impostor.push_back(row.features);
                }
            }
        }
        subjects.push_back({names[s], stacked(training, features), stacked(genuine, features),
                            stacked(impostor, features)});
    }
    return subjects;
}

double benchmarkEqualErrorRate(std::vector<double> genuine, std::vector<double> impostor) {
    std::sort(genuine.begin(), genuine.end());
    std::sort(impostor.begin(), impostor.end());
    std::vector<double> thresholds = genuine;
    thresholds.insert(thresholds.end(), impostor.begin(), impostor.end());
    std::sort(thresholds.begin(), thresholds.end());
    thresholds.erase(std::unique(thresholds.begin(), thresholds.end()), thresholds.end());

    // As the threshold rises FRR falls and FAR grows, so FRR - FAR falls: the first point
    // below 0 follows the last one at or above it. Accepting none, FRR - FAR = 1.
    double frrBefore = 1.0;
    double farBefore = 0.0;
    for (const double t : thresholds) {
        const auto accepted = [t](const std::vector<double>& sorted) {
            return static_cast<double>(std::upper_bound(sorted.begin(), sorted.end(), t) -
                                       sorted.begin());
        };
        const double frr = 1.0 - accepted(genuine) / static_cast<double>(genuine.size());
        const double far = accepted(impostor) / static_cast<double>(impostor.size());
        if (frr - far < 0) {
            const double a = (frrBefore - farBefore) / (far - farBefore - frr + frrBefore);
            return frrBefore + a * (frr - frrBefore);
        }
        frrBefore = frr;
        farBefore = far;
    }
    ADD_FAILURE() << "FRR - FAR never fell below 0";
    return 1.0;
}

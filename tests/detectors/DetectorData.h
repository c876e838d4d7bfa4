#pragma once

// Training entries and test vectors for the detector tests, written as nested lists.

#include <vector>

#include "TrainingStatistics.h"

using Rows = std::vector<std::vector<double>>;

// A row an entry; every row of the same length.
TrainingEntries entriesOf(const Rows& rows);
Eigen::VectorXd vectorOf(const std::vector<double>& values);

// Training entries and test vectors for the detector tests, from nested lists.

#include "DetectorData.h"

TrainingEntries entriesOf(const Rows& rows) {
    TrainingEntries entries(static_cast<Eigen::Index>(rows.size()),
                            rows.empty() ? 0 : static_cast<Eigen::Index>(rows.front().size()));
    for (Eigen::Index i = 0; i < entries.rows(); ++i) {
        entries.row(i) = vectorOf(rows[static_cast<std::size_t>(i)]).transpose();
    }
    return entries;
}

Eigen::VectorXd vectorOf(const std::vector<double>& values) {
    return Eigen::Map<const Eigen::VectorXd>(values.data(),
                                             static_cast<Eigen::Index>(values.size()));
}

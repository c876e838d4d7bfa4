// The pseudo-inverse of a covariance matrix, as a whitening from Eigen's SVD.

#include "Whitening.h"

#include <Eigen/SVD>

Eigen::MatrixXd whiteningOf(const Eigen::MatrixXd& covariance) {
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(covariance, Eigen::ComputeFullU);
    const Eigen::VectorXd& sigma = svd.singularValues();  // in decreasing order
    const double cutoff = sigma.size() == 0 ? 0.0 : kSingularValueTolerance * sigma(0);
    Eigen::Index rank = 0;
    while (rank < sigma.size() && sigma(rank) > cutoff) {
        ++rank;
    }
    return sigma.head(rank).cwiseSqrt().cwiseInverse().asDiagonal() *
           svd.matrixU().leftCols(rank).transpose();
}

#pragma once

// The norming of the "normed" detectors: a distance of a test y from the training mean m
// divided by |y| |m|.

#include <Eigen/Core>

// Where |y| |m| is 0, the score is 0 if the distance is 0 and +infinity otherwise, the
// farthest there is.
double normedDistance(double distance, const Eigen::Ref<const Eigen::VectorXd>& test,
                      const Eigen::VectorXd& mean);

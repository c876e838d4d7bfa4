#pragma once

// The norming of the "normed" detectors: a squared distance d^2 of a test y from the training
// mean m divided by |y| |m|.

// From the distance d itself and the two norms, as (d / |y|) (d / |m|): with norms that Eigen
// scales (stableNorm), features of 1e-200, whose squares are 0, and of 1e200, whose squares are
// infinite, still give their quotient. Where |y| |m| is 0, the score is 0 if d is 0 and
// +infinity otherwise, the farthest there is.
double normedSquare(double distance, double testNorm, double meanNorm);

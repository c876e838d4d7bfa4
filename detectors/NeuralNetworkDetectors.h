#pragma once

// The two neural networks of the CMU keystroke benchmark (R's AMORE): each has one hidden
// layer of logistic neurons, 1 / (1 + exp(-a)), and learns from the training entries one at a
// time, in their order, for 500 epochs, by gradient descent on half the squared error.
//
// One step, for an entry x with target t: the hidden values h = f(W1 x + b1), the output
// o = W2 h + b2 (or f of it); the output's error d2 = o - t (times o (1 - o) for a logistic
// output), the hidden error d1 = (W2^T d2) * h * (1 - h), both from the weights before the
// step; then each weight matrix and bias vector V with gradient G (d2 h^T, d2, d1 x^T, d1)
// changes by D = momentum D' - rate G, D' being its change of the step before (0 at the start).
//
// Random starts are uniform in [-r, r) with r = sqrt(3 / W), W being the count of all the
// network's weights and biases, drawn from splitmix64 started at the seed: the hidden
// neurons' rows of W1 and then b1, then W2's rows and then b2, each row in input order.

#include <cstdint>
#include <memory>

#include "Detector.h"
#include "TrainingStatistics.h"

// nn-autoassoc: p inputs, p hidden, p linear outputs, every weight and bias drawn at random;
// rate 1e-4, momentum 3e-4, target the input itself. The score is |y - net(y)|, the Euclidean
// length of what the network fails to reproduce.
std::unique_ptr<TrainedDetector> trainAutoAssociativeNetwork(const TrainingEntries& entries,
                                                             std::uint64_t seed);

// nn-standard: p inputs, round(2p / 3) hidden (at least 1), one logistic output; every weight
// 0.1, only the biases drawn at random (b1, then b2); rate 1e-4, no momentum, target 1. The
// score is 1 - net(y). With equal positive weights, the output grows with the sum of the
// features, the total typing time: slower impostors score as more genuine.
std::unique_ptr<TrainedDetector> trainStandardNetwork(const TrainingEntries& entries,
                                                      std::uint64_t seed);

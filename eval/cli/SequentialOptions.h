#pragma once

// The command line's options of the verifier's replay (--protocol sequential) and of the
// labelled updates (--retrain), read apart from the others.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <string>
#include <vector>

#include "DetectorEvaluation.h"
#include "Protocol.h"
#include "SequentialReplay.h"

struct SequentialOptions {
    VerifierSettings verifier;
    std::size_t checkpoint = kDefaultCheckpoint;
    // --thresholds A:B:STEP: A, A + STEP, ... up to B; empty without.
    std::vector<double> thresholds;
};

struct SequentialOptionNames {
    QCommandLineOption checkpoint;
    QCommandLineOption verifier;
    QCommandLineOption threshold;
    QCommandLineOption thresholds;
    QCommandLineOption retrain;
};

SequentialOptionNames addSequentialOptions(QCommandLineParser& parser);

// The options as given, checked against the protocol that they need; an error's text, empty
// when they are right.
std::string readSequentialOptions(const QCommandLineParser& parser,
                                  const SequentialOptionNames& names, const Protocol& protocol,
                                  SequentialOptions& sequential, DetectorOptions& detectors);

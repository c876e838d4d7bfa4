#pragma once

#include <QByteArray>
#include <QString>

#include "CurvePlot.h"
#include "EnrolmentSweep.h"

// The enrolment's learning curve: the mean FRR and FAR at the stored levels against the
// position of the enrolling pair, as SVG or PNG bytes. Needs a QApplication.
QByteArray drawSweepPlot(const SweepSummary& sweep, const QString& title, PlotFormat format);

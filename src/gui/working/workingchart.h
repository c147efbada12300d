#pragma once
// The chart of a working: for every size of the chosen cable type, its voltage drop at the
// recommended runs against the permitted drop, and its rating against the current per run,
// with the recommended size and the current capacity's choice picked out.

#include "core/working/working.h"

#include <QChart>
#include <QString>

namespace cablecalc {

// A new chart (the caller owns it) with one category per size, smallest first.
QChart* createWorkingChart(const Working& working);

// The chart's legend as one HTML paragraph that breaks only between entries. Qt's own
// legend keeps to one row and cuts long names short, so the window and the PDF draw this.
QString workingLegendHtml(const Working& working);

}  // namespace cablecalc

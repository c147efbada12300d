#pragma once
// The value axes of the working's chart, one rule for the window, the PDF and the HTML page.

#include "core/working/working.h"

namespace cablecalc {

struct ChartAxis {
    double top = 1;   // the axis runs from 0 to top
    double step = 1;  // a round distance between ticks
};

// From 0 to a round top at or above `highest`, in about five round steps.
ChartAxis roundAxis(double highest);
// The drops of the smallest sizes can be a hundred times the permitted drop: the axis keeps the
// permitted drop and the recommendation in view, up to three times the limit; taller bars are cut.
ChartAxis dropAxis(const Working& w);
// The ratings and the current per run.
ChartAxis currentAxis(const Working& w);
// The largest drop of any size at the recommended runs.
double highestDrop(const Working& w);

}  // namespace cablecalc

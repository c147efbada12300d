/*
 * Picks round value axes for the chart. roundAxis turns a highest value into a step from the 1, 2,
 * 2.5, 5 series and a top that is a whole number of steps. dropAxis and currentAxis choose that
 * highest value from the working.
 */
#include "core/working/chartaxes.h"

#include <algorithm>
#include <cmath>

namespace cablecalc {
namespace {

// A round step for about five ticks up to `top`.
double tickStep(double top) {
    const double raw = top / 5;
    // For highest 37, raw is 7.4 and decade is 1. No multiplier up to 5 reaches 7.4, so the step
    // is 10.
    const double decade = std::pow(10, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (raw <= m * decade) return m * decade;
    return 10 * decade;
}

}  // namespace

ChartAxis roundAxis(double highest) {
    if (!(highest > 0) || !std::isfinite(highest)) highest = 1;
    ChartAxis a;
    a.step = tickStep(highest);
    // The 1e-9 stops a highest that already sits on a tick from moving a step up through rounding:
    // 50 with step 10 stays 50, not 60.
    a.top = std::ceil(highest / a.step - 1e-9) * a.step;
    if (a.top <= 0) a.top = a.step;
    return a;
}

double highestDrop(const Working& w) {
    double highest = 0;
    for (const ChartRow& row : w.chart) highest = std::max(highest, row.dropAtRecommendedRuns);
    return highest;
}

ChartAxis dropAxis(const Working& w) {
    return roundAxis(
        std::max({std::min(highestDrop(w), 3 * w.allowedDrop), 1.25 * w.allowedDrop, 1.1 * w.recommendedDrop}));
}

ChartAxis currentAxis(const Working& w) {
    double highest = w.capacityPerRun;
    for (const ChartRow& row : w.chart) highest = std::max(highest, row.rating);
    return roundAxis(1.1 * highest);
}

}  // namespace cablecalc

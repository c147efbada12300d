#include "core/engine/selection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace cablecalc {
namespace {

constexpr std::int64_t MaxRuns = std::numeric_limits<std::int32_t>::max();

// Drop of position p when each run carries current i, formed in the order written.
double dropAt(const CableTable& t, int p, double i, double cosPhi, double sinPhi, double dropFactor,
              double distance) {
    const double z = t.Resistance[p] * cosPhi + t.Reactance[p] * sinPhi;
    return i * dropFactor * distance * 0.001 * z;
}

// Smallest run count k >= 1 for which `fits(k)` holds, given that `fits` is monotone
// (false up to some count, true from there on). This is the count the one-run-at-a-time
// loop ends on, found by doubling and bisection so any input answers at once.
template <typename Fits>
std::int64_t smallestRuns(Fits fits) {
    if (fits(1)) return 1;
    std::int64_t low = 1;  // known not to fit
    std::int64_t high = 2;
    while (!fits(high)) {
        if (high >= MaxRuns) throw TooManyRuns{};
        low = high;
        high = std::min(high * 2, MaxRuns);
    }
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        (fits(mid) ? high : low) = mid;
    }
    return high;
}

}  // namespace

void SelectCrossSection(const CableTable& Table, double LoadCurrent, double CosPhi, double Derating,
                        double DropFactor, double Distance, double AllowedDrop, Selection& out) {
    const int count = Table.Count;
    const double s = std::sqrt(1 - CosPhi * CosPhi);

    // Step 1: current capacity. The upward search finds a size exactly when the
    // per-run current is below the highest rating of the table.
    double highestRating = Table.Ampacity[1];
    for (int p = 2; p <= count; ++p) highestRating = std::max(highestRating, Table.Ampacity[p]);
    const double derated = LoadCurrent / Derating;
    const std::int64_t capacityRuns =
        smallestRuns([&](std::int64_t k) { return derated / static_cast<double>(k) < highestRating; });
    const double perRun = derated / static_cast<double>(capacityRuns);
    int c = 1;
    while (!(perRun < Table.Ampacity[c])) ++c;

    // Step 2: runs of the largest size for the permitted drop.
    auto perRunLoad = [&](std::int64_t k) { return LoadCurrent / static_cast<double>(k); };
    const std::int64_t dropRuns = smallestRuns([&](std::int64_t k) {
        return !(dropAt(Table, count, perRunLoad(k), CosPhi, s, DropFactor, Distance) > AllowedDrop);
    });

    // Step 3: walk down while the smaller size still meets the limit.
    const double i = perRunLoad(dropRuns);
    int v = count;
    double drop = dropAt(Table, count, i, CosPhi, s, DropFactor, Distance);
    for (int p = count - 1; p >= 1; --p) {
        const double u = dropAt(Table, p, i, CosPhi, s, DropFactor, Distance);
        if (u > AllowedDrop) break;
        v = p;
        drop = u;
    }

    out.CapacitySize = Table.SizeName[c];
    out.CapacityCount = static_cast<std::int32_t>(capacityRuns);

    // Step 4: the recommendation is never smaller than the current-capacity choice.
    if (dropRuns < capacityRuns || (dropRuns == capacityRuns && c >= v)) {
        out.DropSize = out.CapacitySize;
        out.DropCount = out.CapacityCount;
        out.VoltageDrop = dropAt(Table, c, perRunLoad(capacityRuns), CosPhi, s, DropFactor, Distance);
        out.CapacityAdopted = true;
    } else {
        out.DropSize = Table.SizeName[v];
        out.DropCount = static_cast<std::int32_t>(dropRuns);
        out.VoltageDrop = drop;
        out.CapacityAdopted = false;
    }
}

}  // namespace cablecalc

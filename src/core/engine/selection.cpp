/*
 * Sizes a cable from one loaded table in two ways and reconciles them. By current capacity, it
 * finds the fewest parallel runs, then the smallest position whose rating exceeds the derated
 * current per run. By voltage drop, it finds the fewest runs with which the largest size meets the
 * permitted drop, then the smallest size that still meets it at those runs. smallestRuns finds
 * both run counts and runDrop forms every drop. reconcile prefers more runs, then the larger size,
 * and select writes the outcome to Selection, recording into SelectionTrace only in its traced
 * instantiation.
 */
#include "core/engine/selection.h"

#include "core/engine/runsearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cablecalc {
namespace {

// The recommendation is never smaller than the current-capacity choice: compared by runs,
// then by size.
Reconciliation reconcile(std::int64_t capacityRuns, int capacityPosition, std::int64_t dropRuns, int dropPosition) {
    // Example: capacity at 2 runs and position 15 against drop at 3 runs and position 10 gives
    // DropMoreRuns, so the recommendation takes three runs; equal runs and equal positions keep
    // the capacity choice.
    if (dropRuns < capacityRuns) return Reconciliation::CapacityMoreRuns;
    if (dropRuns > capacityRuns) return Reconciliation::DropMoreRuns;
    if (capacityPosition >= dropPosition) return Reconciliation::CapacitySameRunsLarger;
    return Reconciliation::DropSameRunsLarger;
}

// The selection, with the trace's recording compiled in only where one is asked for, so
// that an untraced call does exactly the work it always did.
template <bool Traced>
void select(const CableTable& Table, double LoadCurrent, double CosPhi, double Derating, double DropFactor,
            double Distance, double AllowedDrop, Selection& out, SelectionTrace* trace) {
    const int count = Table.Count;
    // For CosPhi 0.8, s is 0.6; it weights the reactance in runDrop.
    const double s = std::sqrt(1 - CosPhi * CosPhi);
    // The drop uses the load current as it is, while step 1 divides the derated current, so a
    // derating below 1 raises only the capacity demand.
    auto perRunLoad = [&](std::int64_t k) { return LoadCurrent / static_cast<double>(k); };
    auto drop = [&](int p, double i) { return runDrop(Table, p, i, CosPhi, s, DropFactor, Distance); };

    // Step 1: current capacity. The upward search finds a size exactly when the
    // per-run current is below the highest rating of the table.
    double highestRating = Table.Ampacity[1];
    // The maximum over every position rather than the last one, so the search does not rely on
    // ratings rising with size.
    for (int p = 2; p <= count; ++p) highestRating = std::max(highestRating, Table.Ampacity[p]);
    const double derated = LoadCurrent / Derating;
    auto capacityPerRun = [&](std::int64_t k) { return derated / static_cast<double>(k); };
    auto someSizeCarries = [&](std::int64_t k) { return capacityPerRun(k) < highestRating; };
    // Monotone because the per-run current falls as runs grow. Example: 800 A at derating 0.8 is
    // 1000 A; against CuFlat in air, highest 680 A, one run fails and two give 500 A, so
    // capacityRuns is 2.
    const std::int64_t capacityRuns = smallestRuns(someSizeCarries);
    const double perRun = capacityPerRun(capacityRuns);
    // A rating equal to the per-run current does not carry it. Because perRun is below
    // highestRating, the loop below stops within 1 to count; in the example it stops at position
    // 15, rated 590 A.
    auto carries = [&](int p) { return perRun < Table.Ampacity[p]; };
    int c = 1;
    while (!carries(c)) ++c;

    // Step 2: runs of the largest size for the permitted drop.
    auto largestDrop = [&](std::int64_t k) { return drop(count, perRunLoad(k)); };
    // A drop equal to the limit meets it; written as a negation, a NaN drop also counts as
    // meeting.
    auto withinLimit = [&](double u) { return !(u > AllowedDrop); };
    auto largestMeets = [&](std::int64_t k) { return withinLimit(largestDrop(k)); };
    // Monotone while the drop falls with the per-run current. When no count up to MaxRuns meets
    // the limit, this throws TooManyRuns.
    const std::int64_t dropRuns = smallestRuns(largestMeets);

    // Step 3: walk down while the smaller size still meets the limit.
    const double i = perRunLoad(dropRuns);
    int v = count;
    // The largest size at dropRuns meets the limit by how dropRuns was found, so v starts there
    // and the walk's first entry is recorded as meeting.
    double vDrop = largestDrop(dropRuns);
    if constexpr (Traced) trace->walk.assign(1, {count, vDrop, true});
    // Stops at the first smaller size that fails, so v is the smallest of an unbroken descending
    // stretch of sizes meeting the limit, all at dropRuns.
    for (int p = count - 1; p >= 1; --p) {
        const double u = drop(p, i);
        const bool meets = withinLimit(u);
        if constexpr (Traced) trace->walk.push_back({p, u, meets});
        if (!meets) break;
        v = p;
        vDrop = u;
    }

    out.CapacitySize = Table.SizeName[c];
    out.CapacityCount = static_cast<std::int32_t>(capacityRuns);

    // Step 4: the reconciliation.
    const Reconciliation why = reconcile(capacityRuns, c, dropRuns, v);
    out.CapacityAdopted = why == Reconciliation::CapacityMoreRuns || why == Reconciliation::CapacitySameRunsLarger;
    if (out.CapacityAdopted) {
        out.DropSize = out.CapacitySize;
        out.DropCount = out.CapacityCount;
        // The capacity choice's own drop at its own run count, since vDrop belongs to position v
        // at dropRuns.
        out.VoltageDrop = drop(c, perRunLoad(capacityRuns));
    } else {
        out.DropSize = Table.SizeName[v];
        out.DropCount = static_cast<std::int32_t>(dropRuns);
        out.VoltageDrop = vDrop;
    }

    if constexpr (Traced) {
        trace->sinPhi = s;
        trace->derated = derated;
        trace->highestRating = highestRating;
        trace->capacityPerRun = perRun;
        trace->capacityPerRunAtFewerRuns.reset();
        if (capacityRuns > 1) trace->capacityPerRunAtFewerRuns = capacityPerRun(capacityRuns - 1);
        trace->capacityPosition = c;
        trace->dropRuns = static_cast<std::int32_t>(dropRuns);
        trace->dropPerRun = i;
        trace->largestAtFewerRuns.reset();
        if (dropRuns > 1)
            trace->largestAtFewerRuns = PositionDrop{count, largestDrop(dropRuns - 1), largestMeets(dropRuns - 1)};
        trace->dropPosition = v;
        trace->dropPositionDrop = vDrop;
        trace->reconciliation = why;
        trace->recommendedPosition = out.CapacityAdopted ? c : v;
        const double recommendedPerRun = perRunLoad(out.DropCount);
        const auto positions = static_cast<std::size_t>(count) + 1;
        // Sized count + 1 so that index p matches table positions; drops are taken at the
        // recommended runs, while carries applies step 1's perRun.
        trace->dropsAtRecommendedRuns.assign(positions, 0.0);
        trace->meetsAtRecommendedRuns.assign(positions, false);
        trace->carriesPerRun.assign(positions, false);
        for (int p = 1; p <= count; ++p) {
            const auto k = static_cast<std::size_t>(p);
            trace->dropsAtRecommendedRuns[k] = drop(p, recommendedPerRun);
            trace->meetsAtRecommendedRuns[k] = withinLimit(trace->dropsAtRecommendedRuns[k]);
            trace->carriesPerRun[k] = carries(p);
        }
    }
}

}  // namespace

// Example: 100 A per run, k 1.732, 200 m, R 0.18 and X 0.196 ohm/km at cos 0.8 and sin 0.6 give z
// = 0.2616 and a drop of about 9.06 V.
double runDrop(const CableTable& t, int p, double i, double cosPhi, double sinPhi, double dropFactor, double distance) {
    const double z = t.Resistance[p] * cosPhi + t.Reactance[p] * sinPhi;
    return i * dropFactor * distance * 0.001 * z;
}

void SelectCrossSection(const CableTable& Table, double LoadCurrent, double CosPhi, double Derating, double DropFactor,
                        double Distance, double AllowedDrop, Selection& out, SelectionTrace* trace) {
    // Only the instantiation matching the pointer runs, so a null trace does no recording work.
    if (trace)
        select<true>(Table, LoadCurrent, CosPhi, Derating, DropFactor, Distance, AllowedDrop, out, trace);
    else
        select<false>(Table, LoadCurrent, CosPhi, Derating, DropFactor, Distance, AllowedDrop, out, nullptr);
}

}  // namespace cablecalc

// The working from what a supply calculation used and its selection recorded (positions
// become sizes and ratings), and what the checks read of it.

#include "core/working/working.h"

namespace cablecalc {

// Copies the trail's inputs, selection trace and result into the working. Table positions are
// turned into size names and ratings through the trail's cable table, which must not be null
// because it is dereferenced without a test. Every optional and list field is reset before it is
// filled, so a reused working keeps no entries from an earlier calculation.
void recordWorking(Working& w, const SupplyTrail& trail) {
    const SupplyInput& in = trail.input;
    const SelectionTrace& trace = trail.selection;
    const SupplyResult& out = trail.result;
    const CableTable& table = *trail.table;
    w.calc = trail.calc;
    w.power = in.Power;
    w.cosPhi = in.CosPhi;
    w.gf = in.GF;
    w.tf = in.TF;
    w.distance = in.Distance;
    w.voltage = in.Voltage;
    w.dropPercent = in.DropPercent;

    w.threePhase = trail.threePhase;
    w.phaseFactor = trail.phaseFactor;
    w.dropFactor = trail.dropFactor;
    w.sinPhi = trace.sinPhi;
    w.current = out.Current;
    w.derating = trail.derating;
    w.deratedCurrent = trace.derated;
    w.allowedDrop = out.AllowedDrop;

    const int c = trace.capacityPosition;
    w.capacityRuns = out.CapacityRuns;
    w.capacityPerRun = trace.capacityPerRun;
    w.capacitySize = table.SizeName[c];
    w.capacityRating = table.Ampacity[c];
    w.smallerSize.reset();
    w.smallerRating = 0;
    // Table positions run from 1, as the chart loop below shows, so a next smaller size exists
    // only above position 1. At c = 1 the sheet states instead that the chosen size is the
    // smallest.
    if (c > 1) {
        w.smallerSize = table.SizeName[c - 1];
        w.smallerRating = table.Ampacity[c - 1];
    }
    w.highestRating = trace.highestRating;
    w.capacityPerRunAtFewerRuns = trace.capacityPerRunAtFewerRuns;

    // Each recorded position becomes its size name, carrying its drop and limit verdict unchanged.
    auto sizeDrop = [&](const PositionDrop& d) { return SizeDrop{table.SizeName[d.position], d.drop, d.withinLimit}; };
    w.dropRuns = trace.dropRuns;
    w.dropPerRun = trace.dropPerRun;
    w.largestAtFewerRuns.reset();
    if (trace.largestAtFewerRuns) w.largestAtFewerRuns = sizeDrop(*trace.largestAtFewerRuns);
    w.walk.clear();
    for (const PositionDrop& d : trace.walk) w.walk.push_back(sizeDrop(d));
    w.dropSize = table.SizeName[trace.dropPosition];
    w.dropSizeDrop = trace.dropPositionDrop;

    w.reconciliation = trace.reconciliation;
    w.capacityAdopted = out.CapacityAdopted;
    w.recommendedSize = out.DropSize;
    w.recommendedRuns = out.DropRuns;
    w.recommendedDrop = out.Drop;
    w.recommendedDropPercent = out.DropPercent;

    w.cableRule = trail.cableRule;
    w.cableRuleReason = trail.cableRuleReason;
    w.capacityCables = out.CapacityCount;
    w.recommendedCables = out.DropCount;

    w.chart.clear();
    // Adds one chart row per size of the table. The drops, verdicts and carries arrays are read at
    // the same position p, and flags mark the capacity choice (c) and the recommended position.
    for (int p = 1; p <= table.Count; ++p) {
        const auto k = static_cast<std::size_t>(p);
        w.chart.push_back({table.SizeName[p], table.Ampacity[p], trace.capacityPerRun, trace.dropsAtRecommendedRuns[k],
                           trace.meetsAtRecommendedRuns[k], trace.carriesPerRun[k], p == c,
                           p == trace.recommendedPosition});
    }
}

// Every field is taken from the working, and the header says the result is valid only while w
// lives, so it must not be kept beyond it.
CheckedSizing checkedSizing(const Working& w) {
    return {w.calc,
            w.gf,
            w.tf,
            w.current,
            w.deratedCurrent,
            w.voltage,
            w.dropPercent,
            w.allowedDrop,
            w.recommendedSize,
            w.recommendedRuns,
            w.recommendedDrop,
            w.recommendedDropPercent,
            w.chart};
}

}  // namespace cablecalc

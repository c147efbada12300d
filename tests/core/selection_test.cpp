// Cross-section selection: worked examples, equality edges, reconciliation, and the
// exact run-count search against the one-run-at-a-time loop it replaces.

#include "core/engine/selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace cablecalc;

namespace {

// Hands an empty CableTable to the loader together with the laying code and returns what the
// loader filled in. The tests pass only 0 and 1 as laying codes.
CableTable table(CableLoader load, std::uint8_t laying) {
    CableTable t;
    load(laying, t);
    return t;
}

// Wraps the out-parameter form of SelectCrossSection, with no trace, so that each test can compare
// one returned Selection.
Selection select(const CableTable& t, double load, double cosPhi, double derating, double dropFactor, double distance,
                 double allowed) {
    Selection s;
    SelectCrossSection(t, load, cosPhi, derating, dropFactor, distance, allowed, s);
    return s;
}

// The selection as the step-by-step loops describe it, for comparison.
Selection referenceLoop(const CableTable& t, double load, double cosPhi, double derating, double dropFactor,
                        double distance, double allowed) {
    // s is sin phi derived from cos phi. With cosPhi = 1 it is 0, so the reactance term drops out
    // of every drop.
    const double s = std::sqrt(1 - cosPhi * cosPhi);
    // u(p, i) is the drop for table position p when each run carries current i: i x dropFactor x
    // distance x 0.001 x (R cos phi + X sin phi).
    auto u = [&](int p, double i) {
        return i * dropFactor * distance * 0.001 * (t.Resistance[p] * cosPhi + t.Reactance[p] * s);
    };
    Selection out;
    int capCount = 1;
    // Capacity works on the derated current, load / derating, while the drop below works on the
    // raw load current. The last case in Cases depends on this split.
    const double d = load / derating;
    double i = d;
    int p = 1;
    for (;;) {
        // A rating equal to the current rejects the size, so a size is kept only when its rating
        // is strictly above i. Past the last position, a run is added and the search restarts at
        // position 1 with the current split. For example, 1300 A against a highest rating of 620 A
        // fails at 1300 and at 650 A per run, then fits at 433.3 A with 3 runs.
        if (i >= t.Ampacity[p]) {
            if (p == t.Count) {
                ++capCount;
                i = d / capCount;
                p = 1;
            } else {
                ++p;
            }
            continue;
        }
        break;
    }
    const int c = p;
    int dropCount = 1;
    // Finds the fewest runs of the largest size whose drop is within the limit. A drop equal to
    // the limit passes, because only a drop strictly above it adds a run.
    i = load;
    double drop = u(t.Count, i);
    while (drop > allowed) {
        ++dropCount;
        i = load / dropCount;
        drop = u(t.Count, i);
    }
    int v = t.Count;
    double vDrop = drop;
    // Walks down from the largest size at the same per-run current while each size still meets the
    // limit, and stops at the first size that fails. v ends on the smallest size reached.
    for (int q = t.Count; q >= 1 && u(q, i) <= allowed; --q) {
        v = q;
        vDrop = u(q, i);
    }
    out.CapacitySize = t.SizeName[c];
    out.CapacityCount = capCount;
    // The capacity choice wins when it needs more runs, or the same number of runs and a position
    // at least as large as v. Its drop is then recomputed at load / capCount. For example, the
    // worked example has capacity 1 run of 1x35mm2 and drop 3 runs of 1x185mm2: 3 > 1, so the drop
    // choice stands with 10.625 V.
    if (dropCount < capCount || (dropCount == capCount && c >= v)) {
        out.DropSize = t.SizeName[c];
        out.DropCount = capCount;
        out.VoltageDrop = u(c, load / capCount);
    } else {
        out.DropSize = t.SizeName[v];
        out.DropCount = dropCount;
        out.VoltageDrop = vDrop;
    }
    return out;
}

// One row: the loader, laying code and inputs to select, then the five fields the Selection must
// hold.
struct SelectionCase {
    const char* what;
    CableLoader load;
    std::uint8_t laying;
    double loadCurrent, cosPhi, derating, dropFactor, distance, allowed;
    const char* capSize;
    int capCount;
    const char* dropSize;
    int dropCount;
    double voltageDrop;
};

// For example, in the sixth row 700 A needs 2 runs for capacity, while 1 run of the largest size
// meets 11 V. Since 2 > 1, the capacity choice of 1x120mm2 stands, and its drop of 12.6 V lies
// above the limit.
const SelectionCase Cases[] = {
    {"worked example", LoadCuFlat, 0, 180.4272517321016, 0.8, 1, 1.732, 500, 12, "1x35mm2", 1, "1x185mm2", 3, 10.625},
    {"rating equal to the current rejects the size", LoadCuTrefoil, 0, 110, 1, 1, 1.732, 0, 1, "1x25mm2", 1, "1x25mm2",
     1, 0},
    {"runs added and the search restarts at position 1", LoadCuFlat, 0, 1300, 1, 1, 1.732, 0, 1, "1x185mm2", 3,
     "1x185mm2", 3, 0},
    {"every size meets the drop: capacity choice adopted", LoadCuTrefoil, 0, 18.04272517321016, 0.8, 1, 1.732, 10, 20,
     "1x1.5mm2", 1, "1x1.5mm2", 1, 3.5575},
    {"same in air", LoadCuTrefoil, 1, 18.04272517321016, 0.8, 1, 1.732, 10, 20, "1x1.5mm2", 1, "1x1.5mm2", 1, 3.5575},
    {"capacity needs more runs: adopted, drop above the limit", LoadCuFlat, 0, 700, 1, 1, 2, 100, 11, "1x120mm2", 2,
     "1x120mm2", 2, 12.6},
    {"derated current drives capacity only", LoadCuFlat, 0, 100, 1, 0.5, 2, 0, 1, "1x50mm2", 1, "1x50mm2", 1, 0},
};

}  // namespace

TEST(SelectCrossSection, CasesFromTheTables) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.what);
        const Selection s =
            select(table(c.load, c.laying), c.loadCurrent, c.cosPhi, c.derating, c.dropFactor, c.distance, c.allowed);
        EXPECT_EQ(s.CapacitySize, c.capSize);
        EXPECT_EQ(s.CapacityCount, c.capCount);
        EXPECT_EQ(s.DropSize, c.dropSize);
        EXPECT_EQ(s.DropCount, c.dropCount);
        // The expected drops are written to full precision, so only rounding-level differences are
        // tolerated.
        EXPECT_NEAR(s.VoltageDrop, c.voltageDrop, 1e-12);
    }
}

// Each limit is set to the exact drop of a given size at one run of 50 A. A drop equal to the
// limit is not above it, so it is accepted. The exact equality of VoltageDrop holds only if
// SelectCrossSection multiplies in the same order as these lines.
TEST(SelectCrossSection, ADropEqualToTheLimitIsAccepted) {
    const CableTable t = table(LoadCuFlat, 0);
    // Choose the limit as the exact drop of one run of the largest size, then of position 10.
    const double i = 50;
    const double atLargest = i * 2 * 100 * 0.001 * (t.Resistance[16] * 1 + t.Reactance[16] * 0);
    Selection s = select(t, i, 1, 1, 2, 100, atLargest);
    EXPECT_EQ(s.DropCount, 1);
    const double at10 = i * 2 * 100 * 0.001 * (t.Resistance[10] * 1 + t.Reactance[10] * 0);
    s = select(t, i, 1, 1, 2, 100, at10);
    EXPECT_EQ(s.DropCount, 1);
    EXPECT_EQ(s.DropSize, t.SizeName[10]);
    EXPECT_EQ(s.VoltageDrop, at10);
}

TEST(SelectCrossSection, DirectCurrentUsesResistanceOnly) {
    // 150 A picks "1x25mm2" (155 A), whose reactance 0.242 must not enter the drop.
    const CableTable t = table(LoadCuFlat, 0);
    // A distance of 1000 gives 1000 x 0.001 = 1.0 in the expected drop, and cos phi = 1 makes sin
    // phi 0.
    const Selection s = select(t, 150, 1, 1, 2, 1000, 1000);
    EXPECT_EQ(s.DropSize, "1x25mm2");
    EXPECT_DOUBLE_EQ(s.VoltageDrop, 150 * 2 * 1.0 * 0.847);
}

// The seed is fixed, so a failing n repeats from run to run. The drop factor is 2.0 when n % 3 is
// 0 and 1.732 otherwise. Because 6 is even, n % 6 fixes n % 2, so each loader always gets the same
// laying code. The drop is compared for exact equality, not within a tolerance.
TEST(SelectCrossSection, ExactSearchMatchesTheStepByStepLoop) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> current(0.1, 20000), cosPhi(0.05, 1), derate(0.09, 1.5), distance(0, 3000),
        allowed(0.05, 30);
    const CableLoader loaders[] = {LoadCuFlat, LoadAlFlat, LoadCuTrefoil, LoadAlTrefoil, LoadCu35Core, LoadAl35Core};
    for (int n = 0; n < 3000; ++n) {
        const CableTable t = table(loaders[n % 6], static_cast<std::uint8_t>(n % 2));
        const double args[] = {current(rng),        cosPhi(rng),   derate(rng),
                               n % 3 ? 1.732 : 2.0, distance(rng), allowed(rng)};
        const Selection got = select(t, args[0], args[1], args[2], args[3], args[4], args[5]);
        const Selection want = referenceLoop(t, args[0], args[1], args[2], args[3], args[4], args[5]);
        ASSERT_EQ(got.CapacitySize, want.CapacitySize) << n;
        ASSERT_EQ(got.CapacityCount, want.CapacityCount) << n;
        ASSERT_EQ(got.DropSize, want.DropSize) << n;
        ASSERT_EQ(got.DropCount, want.DropCount) << n;
        ASSERT_EQ(got.VoltageDrop, want.VoltageDrop) << n;

        // Recording a trace changes nothing of the result.
        Selection traced;
        SelectionTrace trace;
        SelectCrossSection(t, args[0], args[1], args[2], args[3], args[4], args[5], traced, &trace);
        ASSERT_EQ(traced.DropSize, got.DropSize) << n;
        ASSERT_EQ(traced.DropCount, got.DropCount) << n;
        ASSERT_EQ(traced.VoltageDrop, got.VoltageDrop) << n;
        // The trace's drop list, read at the recommended position, must hold the same drop that
        // the result reports.
        ASSERT_EQ(trace.dropsAtRecommendedRuns[static_cast<std::size_t>(trace.recommendedPosition)], got.VoltageDrop)
            << n;
    }
}

// Each input needs a run count beyond 32 bits: a huge current, a huge distance against a tiny
// limit, or an infinite current. With an infinite current the per-run current never falls below
// any rating, so the count can only be refused, never stepped to.
TEST(SelectCrossSection, CountsBeyondThirtyTwoBitsAreReportedAtOnce) {
    const CableTable t = table(LoadCuFlat, 0);
    Selection s;
    EXPECT_THROW(SelectCrossSection(t, 1e15, 1, 1, 2, 1, 1, s), TooManyRuns);       // capacity
    EXPECT_THROW(SelectCrossSection(t, 100, 1, 1, 2, 1e12, 1e-9, s), TooManyRuns);  // drop
    EXPECT_THROW(SelectCrossSection(t, INFINITY, 1, 1, 2, 1, 1, s), TooManyRuns);
}

// 46e9 / 460 is exactly 1e8. Since a rating equal to the current is rejected, 1e8 runs fail and
// 100000001 is the least count that fits. The two checks after the count confirm that it is the
// least one.
TEST(SelectCrossSection, LargeButRepresentableCountsAreExact) {
    const CableTable t = table(LoadCu35Core, 0);
    Selection s;
    // 460 A per run at most: 46e9 A needs just over 1e8 runs.
    SelectCrossSection(t, 46e9, 1, 1, 1.732, 0, 1, s);
    EXPECT_EQ(s.CapacityCount, 100000001);
    EXPECT_LT(46e9 / s.CapacityCount, 460.0);
    EXPECT_GE(46e9 / (s.CapacityCount - 1), 460.0);
}

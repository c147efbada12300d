// Supply calculations: the worked examples, cable counts per run, division by zero.

#include "core/engine/supply.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cablecalc;

namespace {

// capCount and dropCount are cable counts, not runs. For example, one three-phase single-core run
// gives 4 cables.
struct SupplyCase {
    SupplyCalc calc;
    bool inAir;
    double power, cosPhi, gf, tf, distance, voltage, drop;
    double current;
    int capCount;
    const char* capSize;
    int dropCount;
    const char* dropSize;
    double dropPercent;
};

// The second row is the selection worked example: 3 runs of 1x185mm2 are 11 cables, and 10.625 V
// out of 400 V is 2.65625 %.
const SupplyCase Examples[] = {
    {SupplyCalc::ThreePhaseCuFlat, false, 100, 0.8, 1, 1, 100, 400, 5, 180.4273, 4, "1x35mm2", 4, "1x35mm2", 4.9125},
    {SupplyCalc::ThreePhaseCuFlat, false, 100, 0.8, 1, 1, 500, 400, 3, 180.4273, 4, "1x35mm2", 11, "1x185mm2", 2.65625},
    {SupplyCalc::ThreePhaseCu35Core, true, 300, 0.85, 0.8, 1, 250, 400, 3, 509.4417, 2, "3x150/70mm2", 3, "3x185/95mm2",
     2.6238},
    {SupplyCalc::TwoWireCu, false, 5, 0.9, 1, 1, 100, 230, 3, 24.1546, 2, "1x1.5mm2", 2, "1x16mm2", 2.7656},
    {SupplyCalc::TwoWireAl, true, 2, 1, 1, 1, 50, 110, 2, 18.1818, 2, "1x35mm2", 2, "1x35mm2", 1.7058},
    {SupplyCalc::ThreePhaseCuFlat, false, 1000, 0.8, 1, 1, 100, 400, 5, 1804.2725, 11, "1x300mm2", 11, "1x300mm2",
     4.15625},
};

// Copies a row's inputs into SupplyInput. The calculation kind is passed to runSupplyCalc
// separately.
SupplyInput input(const SupplyCase& c) {
    SupplyInput in;
    in.InAir = c.inAir;
    in.Power = c.power;
    in.CosPhi = c.cosPhi;
    in.GF = c.gf;
    in.TF = c.tf;
    in.Distance = c.distance;
    in.Voltage = c.voltage;
    in.DropPercent = c.drop;
    return in;
}

}  // namespace

TEST(SupplyCalc, WorkedExamples) {
    for (std::size_t n = 0; n < std::size(Examples); ++n) {
        SCOPED_TRACE(n);
        const SupplyCase& c = Examples[n];
        const SupplyResult r = runSupplyCalc(c.calc, input(c));
        // The tolerance of 5e-5 matches expected values rounded to four decimals.
        EXPECT_NEAR(r.Current, c.current, 5e-5);
        EXPECT_EQ(r.CapacityCount, c.capCount);
        EXPECT_EQ(r.CapacitySize, c.capSize);
        EXPECT_EQ(r.DropCount, c.dropCount);
        EXPECT_EQ(r.DropSize, c.dropSize);
        EXPECT_NEAR(r.DropPercent, c.dropPercent, 5e-5);
    }
}

// Exact equality holds only while runSupplyCalc keeps the order of operations that yields these
// last digits.
TEST(SupplyCalc, LastDigitsFollowTheOrderOfOperations) {
    const SupplyResult r = runSupplyCalc(SupplyCalc::ThreePhaseCuFlat, input(Examples[1]));
    EXPECT_EQ(r.Current, 180.4272517321016);
    EXPECT_EQ(r.DropPercent, 2.65625);
}

// 1 kW over 1 m needs one run for every kind. That run shows 4 cables for three-phase single-core,
// 1 for 3.5-core and 2 for two-wire.
TEST(SupplyCalc, OneRunShowsTheCablesOfItsKind) {
    SupplyInput in = input(Examples[0]);
    in.Power = 1;
    in.Distance = 1;
    const std::pair<SupplyCalc, int> kinds[] = {
        {SupplyCalc::ThreePhaseCuFlat, 4},    {SupplyCalc::ThreePhaseAlFlat, 4},   {SupplyCalc::ThreePhaseCuTrefoil, 4},
        {SupplyCalc::ThreePhaseAlTrefoil, 4}, {SupplyCalc::ThreePhaseCu35Core, 1}, {SupplyCalc::ThreePhaseAl35Core, 1},
        {SupplyCalc::TwoWireCu, 2},           {SupplyCalc::TwoWireAl, 2},
    };
    for (const auto& [calc, cables] : kinds) {
        const SupplyResult r = runSupplyCalc(calc, in);
        EXPECT_EQ(r.CapacityRuns, 1);
        EXPECT_EQ(r.CapacityCount, cables) << static_cast<int>(calc);
    }
}

// The counts follow 3n + ceil(n/2): 3 runs give 9 + 2 = 11 cables. The power is set so that the
// current is 10 A above (runs - 1) x 620 A, so one run fewer would leave more than 620 A per run.
TEST(SupplyCalc, SingleCoreThreePhaseAddsACableForEveryTwoRuns) {
    // 620 A per run in ground: k runs are needed just above (k-1) x 620 A derated.
    const int expected[] = {4, 7, 11, 14, 18, 21};
    for (int runs = 1; runs <= 6; ++runs) {
        SupplyInput in;
        in.InAir = false;
        in.CosPhi = 1;
        in.GF = in.TF = 1;
        in.Voltage = 400;
        in.DropPercent = 5;
        in.Distance = 0;
        in.Power = (620.0 * (runs - 1) + 10) * 400 * 1.732 / 1000;
        const SupplyResult r = runSupplyCalc(SupplyCalc::ThreePhaseCuFlat, in);
        EXPECT_EQ(r.CapacityRuns, runs);
        EXPECT_EQ(r.CapacityCount, expected[runs - 1]);
    }
}

// A zero voltage or a zero cos phi must raise DivisionByZero rather than return a result.
TEST(SupplyCalc, ZeroDenominatorRaisesBeforeAnyOutput) {
    SupplyInput in = input(Examples[0]);
    in.Voltage = 0;
    EXPECT_THROW(runSupplyCalc(SupplyCalc::ThreePhaseCuFlat, in), DivisionByZero);
    in = input(Examples[3]);
    in.CosPhi = 0;
    EXPECT_THROW(runSupplyCalc(SupplyCalc::TwoWireCu, in), DivisionByZero);
}

// A count above 1e9 still fits in 32 bits as one cable per run. The flat layout's 3n + ceil(n/2)
// for the same n exceeds 2147483647, so it is refused.
TEST(SupplyCalc, CableCountsBeyondThirtyTwoBitsAreRefused) {
    SupplyInput in = input(Examples[0]);
    in.Voltage = 1e-9;  // an enormous current: hundreds of millions of runs
    in.Power = 99999;
    EXPECT_THROW(runSupplyCalc(SupplyCalc::ThreePhaseCuFlat, in), TooManyCables);
    // The same runs as 3.5-core cable fit when 3n + ceil(n/2) would not.
    in.Distance = 0;
    in.Voltage = 0.00012;
    const SupplyResult multi = runSupplyCalc(SupplyCalc::ThreePhaseCu35Core, in);
    EXPECT_GT(multi.CapacityCount, 1000000000);
    EXPECT_THROW(runSupplyCalc(SupplyCalc::ThreePhaseCuFlat, in), TooManyCables);
}

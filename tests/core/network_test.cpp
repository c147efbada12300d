// The installation from the source down: source and cable impedances, fault levels, the
// earth-fault loop and its checks, the cumulative drop, and the rows the tree refuses.
// Expected figures are worked out here from the formulas, with the cable table's R and X typed
// as published.

#include "core/network/network.h"
#include "core/network/protection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

using namespace cablecalc;

namespace {

using Z = std::complex<double>;
// Tests computeNetwork and the protection formulas next to it, with each expected figure rebuilt
// here from the formulas. Builder functions make transformer, utility, circuit and feeder rows.
// atRx, cable20, cableLoop and ikA turn R/X ratios, tabulated cable R and X, and voltage factors
// into impedances and currents. threeLevels is a three-board schedule given out of supply order,
// and workedThreeLevels holds its hand-worked impedances. These are summed down the path at 20 °C
// for Ik3, and as the hot phase-and-PE loop for Ik1. Later tests vary one circuit under a 10 kA
// utility through oneCircuit, and the refusal tests match each error message word for word.
const double Root3 = std::sqrt(3.0);

// Sr defaults to 400 kVA, with uk 6 % and uR 0.5 %. The HV-side fields are left unset, so the
// source's own defaults for them apply.
NetworkRow transformer(const char* name, const char* supplies, double srKva = 400) {
    NetworkRow r;
    r.name = name;
    r.kind = RowKind::Transformer;
    r.supplies = supplies;
    r.voltage = 400;
    r.source.transformer.srKva = srKva;
    r.source.transformer.ukPct = 6;
    r.source.transformer.urPct = 0.5;
    return r;
}

// The utility is described only by its three-phase fault level in kA at the board it supplies.
NetworkRow utility(const char* name, const char* supplies, double ik3Ka) {
    NetworkRow r;
    r.name = name;
    r.kind = RowKind::Utility;
    r.supplies = supplies;
    r.voltage = 400;
    r.source.utility.ik3Ka = ik3Ka;
    return r;
}

// A sized cable with no protective device. SizedCable takes the calc, the size, the runs, a 10
// that this file never varies, and the row's own drop in %.
NetworkRow circuit(const char* name, const char* fedFrom, SupplyCalc calc, const char* size, double length,
                   std::int32_t runs = 1, double dropPercent = 1) {
    NetworkRow r;
    r.name = name;
    r.fedFrom = fedFrom;
    r.voltage = 400;
    r.length = length;
    r.cable = SizedCable{calc, size, runs, 10, dropPercent};
    return r;
}

// The supplies name is what lets rows further down give this feeder's board as their fed_from.
NetworkRow feeder(const char* name, const char* fedFrom, const char* supplies, SupplyCalc calc, const char* size,
                  double length, std::int32_t runs = 1, double dropPercent = 1) {
    NetworkRow r = circuit(name, fedFrom, calc, size, length, runs, dropPercent);
    r.supplies = supplies;
    return r;
}

// The impedance of a magnitude at R/X rx.
Z atRx(double magnitude, double rx) {
    // Since |Z| = x·sqrt(1 + rx²), dividing the magnitude by that root gives X, and R is rx times
    // X. For magnitude 1 and rx 0.1 that gives X ≈ 0.995 and R ≈ 0.0995.
    const double x = magnitude / std::sqrt(1 + rx * rx);
    return {rx * x, x};
}

// A cable of tabulated R (at 70 °C) and X, ohm/km, at 20 °C over its length and runs.
Z cable20(double r, double x, double metres, int runs = 1) { return Z(r / 1.2, x) * (metres / 1000 / runs); }
// Its phase and PE (mm2 per run, copper) at the end-of-fault temperature, X of the phase only.
Z cableLoop(double r, double x, double peMm2, double theta, double metres, int runs = 1) {
    // Resistance rises by 0.004 per °C above 20 °C, giving a factor of 1.56 at 160 °C and 1.92 at
    // 250 °C.
    const double hot = 1 + 0.004 * (theta - 20);
    // The tabulated phase R is divided by 1.2 to bring it back to 20 °C, and the copper PE adds
    // 17.241 over its mm2 per km. Both resistances are then scaled hot, X stays the phase's alone,
    // and the length in km is shared among the runs.
    return Z((r / 1.2 + 17.241 / peMm2) * hot, x) * (metres / 1000 / runs);
}

// Gives amps for volts and ohms; the tests divide the result by 1e3 to compare it with kA.
double ikA(double c, double u, Z z) { return c * u / std::abs(z); }

std::vector<NetworkResult> computed(const std::vector<NetworkRow>& rows) { return computeNetwork(rows); }

}  // namespace

// This is the reference case: 400 kVA at 400 V, fed from 10 kV at 100 MVA. Its busbar Ik3 must
// come to 9.749917 kA within 5e-7, with the source reported by status Source.
TEST(NetworkSource, ReferenceTransformerGivesItsPublishedBusbarFault) {
    NetworkRow t = transformer("T1", "MSB");
    t.source.transformer.urHvKv = 10;
    t.source.transformer.hvSkMva = 100;
    const auto r = computed({t});
    ASSERT_EQ(r[0].status, NetworkStatus::Source);
    EXPECT_NEAR(r[0].ik3Ka, 9.749917, 5e-7);
    EXPECT_EQ(r[0].path, "T1 > MSB");
    // What leads there: Sr 400 kVA at 400 V is 0.4 ohm; uk 6 % of it, uR 0.5 %.
    const TransformerFigures& f = r[0].sourceImpedance->t;
    // 0.06 × 400² / 400e3 = 0.024 ohm, and uR gives 0.005 × 0.4 = 0.002 ohm.
    EXPECT_NEAR(f.zt, 0.024, 1e-12);
    EXPECT_NEAR(f.rt, 0.002, 1e-12);
    // KT is 0.95 × cmax divided by (1 + 0.6 × XT / base), here with cmax 1.05, a base of 0.4 ohm
    // and XT from ZT and RT.
    EXPECT_NEAR(f.kt, 0.95 * 1.05 / (1 + 0.6 * std::sqrt(0.024 * 0.024 - 0.002 * 0.002) / 0.4), 1e-12);
}

TEST(NetworkSource, TransformerDataDefaultsAndAlternatives) {
    // Load losses giving the same resistance as uR, the HV voltages defaulting to each other and
    // to 10 kV, the HV fault level to 500 MVA: each the same busbar fault as the data written out.
    NetworkRow full = transformer("T", "B");
    full.source.transformer.urHvKv = 10;
    full.source.transformer.hvUnKv = 10;
    full.source.transformer.hvSkMva = 500;
    full.source.transformer.urLvV = 400;
    // This reference figure uses every HV and LV value written out, which should equal the
    // defaults.
    const double expected = computed({full})[0].ik3Ka;

    NetworkRow losses = transformer("T", "B");
    losses.source.transformer.urPct.reset();
    // RT = Pk U² / Sr² = 2000 × 160000 / 1.6e11 = 0.002 ohm, the same as uR 0.5 %.
    losses.source.transformer.pkW = 2000;  // 0.5 % of 400 kVA
    NetworkRow hvUnOnly = transformer("T", "B");
    hvUnOnly.source.transformer.hvUnKv = 10;
    NetworkRow urHvOnly = transformer("T", "B");
    urHvOnly.source.transformer.urHvKv = 10;
    // Each row leaves out or replaces one item of the data. The bare builder must also match, so
    // the defaults are 10 kV and 500 MVA.
    for (const NetworkRow& row : {losses, hvUnOnly, urHvOnly, transformer("T", "B")})
        EXPECT_NEAR(computed({row})[0].ik3Ka, expected, 1e-9);

    // Worked out: 10 kV 500 MVA referred by 400/10000; two units halve ZT, not the network's.
    const double ratio = 400.0 / 10000;
    // ZQ = 1.1 × (10 kV)² / 500 MVA = 0.22 ohm on the HV side. Multiplied by (400/10000)² =
    // 0.0016, that is 0.000352 ohm at R/X 0.1.
    const Z zq = atRx(1.1 * 1e8 / 500e6 * ratio * ratio, 0.1);
    const double xt = std::sqrt(0.024 * 0.024 - 0.002 * 0.002);
    const double kt = 0.95 * 1.05 / (1 + 0.6 * xt / 0.4);
    // Ik3 is 1.05 × U0 / |ZQ + KT ZT| with U0 = 400/√3, and is divided by 1e3 to give kA.
    EXPECT_NEAR(expected, ikA(1.05, 400 / Root3, zq + kt * Z(0.002, xt)) / 1e3, 1e-9);
    NetworkRow two = transformer("T", "B");
    two.source.transformer.units = 2;
    // Two units in parallel halve only the KT-corrected ZT; the upstream ZQ stays whole.
    EXPECT_NEAR(computed({two})[0].ik3Ka, ikA(1.05, 400 / Root3, zq + kt * Z(0.002, xt) / 2.0) / 1e3, 1e-9);

    // A separate HV value for each voltage: the network is referred with the rated ratio.
    NetworkRow ratioRow = transformer("T", "B");
    ratioRow.source.transformer.urHvKv = 11;
    ratioRow.source.transformer.hvUnKv = 10;
    const double r11 = 400.0 / 11000;
    // With urHv 11 kV and hvUn 10 kV, the network is referred with 400/11000, the ratio of the
    // rated voltages.
    EXPECT_NEAR(computed({ratioRow})[0].ik3Ka,
                ikA(1.05, 400 / Root3, atRx(1.1 * 1e8 / 500e6 * r11 * r11, 0.1) + kt * Z(0.002, xt)) / 1e3, 1e-9);
}

TEST(NetworkSource, TransformerMinimumLoopAtTheBusbar) {
    NetworkRow t = transformer("T", "B");
    t.source.transformer.hvSkMinMva = 250;
    const auto r = computed({t});
    const double ratio = 400.0 / 10000;
    // The minimum uses c 1.0 and the given minimum HV level of 250 MVA.
    const Z zqMin = atRx(1.0 * 1e8 / 250e6 * ratio * ratio, 0.1);
    const Z zt(0.002, std::sqrt(0.024 * 0.024 - 0.002 * 0.002));
    // The loop takes two thirds of ZQmin and adds ZT without KT. Ik1 then uses cmin 0.95.
    const Z loop = 2.0 / 3.0 * zqMin + zt;
    EXPECT_NEAR(r[0].zsOhm, std::abs(loop), 1e-12);
    EXPECT_NEAR(r[0].ik1Ka, ikA(0.95, 400 / Root3, loop) / 1e3, 1e-9);
}

TEST(NetworkSource, UtilityOriginKeepsItsGivenFaultsAtEitherTolerance) {
    // A utility's given Ik3 and Ik1 minimum come back unchanged. The tolerance moves only cmax and
    // cmin, to 1.05/0.95 at six per cent and 1.10/0.90 at ten.
    for (const LvTolerance tolerance : {LvTolerance::Six, LvTolerance::Ten}) {
        NetworkRow u = utility("U", "MSB", 16);
        u.source.lvTolerance = tolerance;
        u.source.utility.ik1MinKa = 4;
        const auto r = computed({u});
        EXPECT_NEAR(r[0].ik3Ka, 16, 1e-12);
        EXPECT_NEAR(r[0].ik1Ka, 4, 1e-12);
        EXPECT_EQ(r[0].cmax, tolerance == LvTolerance::Six ? 1.05 : 1.10);
        EXPECT_EQ(r[0].cmin, tolerance == LvTolerance::Six ? 0.95 : 0.90);
    }
    // From the fault level: Sk / (sqrt 3 Un).
    NetworkRow sk = utility("U", "MSB", 0);
    sk.source.utility.ik3Ka.reset();
    sk.source.utility.skMva = 10;
    // 10 MVA / (√3 × 400 V) is about 14.43 kA.
    EXPECT_NEAR(computed({sk})[0].ik3Ka, 10e3 / (Root3 * 400), 1e-9);
    // The loop from the minimum three-phase when no phase-to-earth minimum is given, else the maximum.
    NetworkRow min3 = utility("U", "MSB", 16);
    min3.source.utility.ik3MinKa = 9;
    // Ik1 takes the 9 kA three-phase minimum when that is given, and the 16 kA maximum when
    // neither minimum is.
    EXPECT_NEAR(computed({min3})[0].ik1Ka, 9, 1e-12);
    EXPECT_NEAR(computed({utility("U", "MSB", 16)})[0].ik1Ka, 16, 1e-12);
    // R/X as given: the peak factor of the origin's own impedance.
    NetworkRow rx = utility("U", "MSB", 16);
    rx.source.utility.rx = 0.3;
    const auto r = computed({rx});
    // kappa = 1.02 + 0.98·e^(−3 R/X). At rx 0.3 that is e^−0.9 ≈ 0.407, so kappa ≈ 1.418.
    EXPECT_NEAR(r[0].kappa, 1.02 + 0.98 * std::exp(-0.9), 1e-12);
    EXPECT_NEAR(r[0].ipKa, r[0].kappa * std::sqrt(2.0) * 16, 1e-9);
}

// Each source lacks one item: U its fault level, T both uR and Pk, and T3 Sr. T4 has uR 7 %, above
// uk 6 %. The last row, L, is fed through the refused U.
TEST(NetworkSource, ASourceWithoutItsFaultDataIsRefusedWithWhatItLacks) {
    NetworkRow bare = utility("U", "MSB", 0);
    bare.source.utility.ik3Ka.reset();
    NetworkRow noUk = transformer("T", "B2");
    noUk.source.transformer.ukPct.reset();
    noUk.source.transformer.urPct.reset();
    NetworkRow noSr = transformer("T3", "B3");
    noSr.source.transformer.srKva.reset();
    NetworkRow lossy = transformer("T4", "B4");
    lossy.source.transformer.urPct = 7;
    const auto r =
        computed({bare, noUk, noSr, lossy, circuit("L", "MSB", SupplyCalc::ThreePhaseCuFlat, "1x95mm2", 20)});
    const char* expected[] = {
        "no fault data for source U: give origin_ik3_ka or sk_mva",
        "no fault data for source T: give uk_pct and pk_w or ur_pct",
        "no fault data for source T3: give sr_kva",
        "no fault data for source T4: the load losses give a resistance not below the impedance of uk_pct",
        "fed through U, which is refused: no fault data for source U: give origin_ik3_ka or sk_mva",
    };
    // The expected texts follow the order of the rows passed to computed.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(r[i].status, NetworkStatus::Refused) << i;
        EXPECT_EQ(r[i].error, expected[i]);
    }
}

// The PE equals the phase up to 16 mm2 and is 16 mm2 up to 35. Above that it is half the phase,
// taken up to the next size listed, so 150 and 185 both give 95.
TEST(NetworkFormulas, DefaultProtectiveConductorAcrossItsBands) {
    const struct {
        double phase, pe;
    } cases[] = {{1.5, 1.5}, {16, 16},  {25, 16},  {35, 16},  {50, 25},   {70, 35},
                 {95, 50},   {120, 70}, {150, 95}, {185, 95}, {240, 120}, {300, 150}};
    for (const auto& c : cases) EXPECT_EQ(defaultPeSize(c.phase), c.pe) << c.phase;
}

// The time is 0.4 s for a final circuit and 5 s otherwise; 32 A counts as final by rating, 32.5 A
// does not. A breaker's Ia is 5, 10 or 20 times In for curves B, C and D, so 80, 160 or 320 A at
// 16 A.
TEST(NetworkFormulas, TrippingCurrentsAndTimes) {
    EXPECT_EQ(disconnectionTime(true), 0.4);
    EXPECT_EQ(disconnectionTime(false), 5);
    EXPECT_TRUE(finalByRating(32));
    EXPECT_FALSE(finalByRating(32.5));
    EXPECT_EQ(breakerTrippingCurrent(BreakerCurve::B, 16), 80);
    EXPECT_EQ(breakerTrippingCurrent(BreakerCurve::C, 16), 160);
    EXPECT_EQ(breakerTrippingCurrent(BreakerCurve::D, 16), 320);

    // nullopt marks cases with no tabulated figure: 100 A at 0.4 s, 35 A and 16.5 A, which are not
    // listed ratings, and 315 A, past the table.
    const struct {
        double rating, time;
        std::optional<double> ia;
    } fuses[] = {
        {2, 0.4, 16},
        {2, 5, 9.2},
        {32, 0.4, 265},
        {32, 5, 150},
        {80, 0.4, 960},
        {50, 5, 260},
        {80, 5, 440},
        {100, 5, 580},
        {250, 5, 1650},
        {100, 0.4, std::nullopt},
        {35, 5, std::nullopt},
        {315, 5, std::nullopt},
        {16.5, 0.4, std::nullopt},
    };
    for (const auto& f : fuses) EXPECT_EQ(fuseTrippingCurrent(f.rating, f.time), f.ia) << f.rating << " A " << f.time;
}

TEST(NetworkFormulas, ProtectiveConductorK) {
    const struct {
        Conductor conductor;
        bool inCable;
        double pvc, xlpe;
    } cases[] = {
        {Conductor::Copper, false, 143, 176},
        {Conductor::Copper, true, 115, 143},
        {Conductor::Aluminium, false, 95, 116},
        {Conductor::Aluminium, true, 76, 94},
    };
    // The k value depends on the conductor, on whether the PE is inside the cable or separate, and
    // on the insulation.
    for (const auto& c : cases) {
        EXPECT_EQ(peK(c.conductor, Insulation::Pvc, c.inCable), c.pvc);
        EXPECT_EQ(peK(c.conductor, Insulation::Xlpe, c.inCable), c.xlpe);
    }
}

// The base limit is 3 % for lighting or 5 % for other loads on type A, and 6 % or 8 % on type B.
// Beyond 100 m of path it grows by 0.005 % per metre, up to 0.5 %. So 150 m on A/other gives 5.25,
// while 200 m and 400 m on B/lighting both give 6.5.
TEST(NetworkFormulas, CumulativeDropLimitByTypeLoadAndPath) {
    const struct {
        SupplyType type;
        LoadKind load;
        double path, limit;
    } cases[] = {
        {SupplyType::A, LoadKind::Lighting, 100, 3},   {SupplyType::A, LoadKind::Other, 100, 5},
        {SupplyType::B, LoadKind::Lighting, 100, 6},   {SupplyType::B, LoadKind::Other, 100, 8},
        {SupplyType::A, LoadKind::Other, 150, 5.25},   {SupplyType::B, LoadKind::Lighting, 200, 6.5},
        {SupplyType::B, LoadKind::Lighting, 400, 6.5}, {SupplyType::A, LoadKind::Lighting, 20, 3},
    };
    for (const auto& c : cases) EXPECT_NEAR(cumulativeDropLimit(c.type, c.load, c.path), c.limit, 1e-12) << c.path;
}

// The peak factor runs from 2 for a pure reactance down to 1.02 for a pure resistance.
// longestLength finds L where |a + L·b| reaches the limit: for |3j + L| = 5, L = 4. Z(4,4) is
// already above 5, so no length fits.
TEST(NetworkFormulas, PeakFactorAndLongestLength) {
    EXPECT_NEAR(peakFactor(Z(0, 1)), 2.0, 1e-15);
    EXPECT_NEAR(peakFactor(Z(1, 1)), 1.02 + 0.98 * std::exp(-3.0), 1e-15);
    EXPECT_EQ(peakFactor(Z(1, 0)), 1.02);
    EXPECT_NEAR(*longestLength(Z(0, 0), Z(0.3, 0.4), 5), 10, 1e-12);
    EXPECT_NEAR(*longestLength(Z(3, 0), Z(1, 0), 5), 2, 1e-12);
    EXPECT_NEAR(*longestLength(Z(0, 3), Z(1, 0), 5), 4, 1e-12);
    EXPECT_EQ(longestLength(Z(4, 4), Z(1, 0), 5), std::nullopt);
}

namespace {

// Transformer 1000 kVA 20/0.4 kV (uk 6 %, Pk 10.5 kW, 500 MVA upstream) > MSB
//   > F1, 2 runs of 1x240mm2 Cu trefoil, 50 m, insulation not given > DB1
//   > F2, 3x50/25mm2 Cu, 80 m, XLPE > DB2
//   > L1, 4x2.5mm2 Cu, 30 m, PVC, 16 A breaker curve C.
std::vector<NetworkRow> threeLevels() {
    NetworkRow t = transformer("T1", "MSB", 1000);
    // With uR cleared, the resistance has to come from the 10.5 kW load losses.
    t.source.transformer.urPct.reset();
    t.source.transformer.pkW = 10500;
    t.source.transformer.urHvKv = 20;
    NetworkRow f1 = feeder("F1", "MSB", "DB1", SupplyCalc::ThreePhaseCuTrefoil, "1x240mm2", 50, 2, 0.5);
    // The blanks around DB1 are there to show that names are matched without them.
    NetworkRow f2 = feeder("F2", " DB1 ", "DB2", SupplyCalc::ThreePhaseCu35Core, "3x50/25mm2", 80, 1, 1.2);
    f2.insulation = Insulation::Xlpe;
    NetworkRow l1 = circuit("L1", "DB2", SupplyCalc::ThreePhaseCu35Core, "4x2.5mm2", 30, 1, 2.1);
    l1.insulation = Insulation::Pvc;
    l1.deviceRating = 16;
    l1.deviceKind = DeviceKind::Breaker;
    // Indices are L1 0, F2 1, T1 2 and F1 3, which the tests' enums must repeat.
    return {l1, f2, t, f1};  // the order of a schedule is no order of supply
}

// Each impedance belongs to a single element; the tests add them down the path themselves.
struct Worked {
    Z source, f1, f2, l1;                  // maximum, at 20 °C
    Z sourceLoop, f1Loop, f2Loop, l1Loop;  // minimum, hot, phase and PE
};

Worked workedThreeLevels() {
    Worked w;
    const double ratio = 400.0 / 20000;
    // ZQmax uses c 1.1, ZQmin c 1.0, both for 20 kV at 500 MVA referred by (400/20000)².
    const Z zqMax = atRx(1.1 * 20e3 * 20e3 / 500e6 * ratio * ratio, 0.1);
    const Z zqMin = atRx(1.0 * 20e3 * 20e3 / 500e6 * ratio * ratio, 0.1);
    // 400² / 1 MVA is 0.16 ohm.
    const double base = 400.0 * 400 / 1e6;  // UrLV2 / Sr
    // ZT = 0.06 × 0.16 = 0.0096 ohm, and RT = Pk U²/Sr² = 0.00168 ohm.
    const double zt = 0.06 * base, rt = 10500 * 400.0 * 400 / 1e12;
    const double xt = std::sqrt(zt * zt - rt * rt);
    const double kt = 0.95 * 1.05 / (1 + 0.6 * xt / base);
    w.source = zqMax + kt * Z(rt, xt);
    w.sourceLoop = 2.0 / 3.0 * zqMin + Z(rt, xt);
    // 1x240mm2 trefoil 0.0914/0.082, PE 120 mm2 separate; 3x50/25mm2 0.463/0.082, PE 25;
    // 4x2.5mm2 8.71/0.11, PE 2.5. 250 °C without insulation and for XLPE, 160 °C for PVC.
    w.f1 = cable20(0.0914, 0.082, 50, 2);
    w.f2 = cable20(0.463, 0.082, 80);
    w.l1 = cable20(8.71, 0.11, 30);
    // F1 and F2 use 250 °C, F1 having no insulation given and F2 being XLPE; L1 is PVC and uses
    // 160 °C.
    w.f1Loop = cableLoop(0.0914, 0.082, 120, 250, 50, 2);
    w.f2Loop = cableLoop(0.463, 0.082, 25, 250, 80);
    w.l1Loop = cableLoop(8.71, 0.11, 2.5, 160, 30);
    return w;
}

}  // namespace

TEST(NetworkTree, ThreeLevelsAgainstFiguresWorkedOutByHand) {
    const auto r = computed(threeLevels());
    const Worked w = workedThreeLevels();
    const double u0 = 400 / Root3;
    // These enum values repeat threeLevels' order, not the order of supply.
    enum { L1, F2, T1, F1 };
    const struct {
        int row;
        const char* path;
        Z zMax, zs;
        double pe;
    } points[] = {
        {T1, "T1 > MSB", w.source, w.sourceLoop, 0},
        {F1, "T1 > MSB > F1", w.source + w.f1, w.sourceLoop + w.f1Loop, 120},
        {F2, "T1 > MSB > DB1 > F2", w.source + w.f1 + w.f2, w.sourceLoop + w.f1Loop + w.f2Loop, 25},
        {L1, "T1 > MSB > DB1 > DB2 > L1", w.source + w.f1 + w.f2 + w.l1, w.sourceLoop + w.f1Loop + w.f2Loop + w.l1Loop,
         2.5},
    };
    for (const auto& p : points) {
        const NetworkResult& n = r[static_cast<std::size_t>(p.row)];
        SCOPED_TRACE(p.path);
        ASSERT_NE(n.status, NetworkStatus::Refused) << n.error;
        EXPECT_EQ(n.path, p.path);
        EXPECT_NEAR(n.ik3Ka, ikA(1.05, u0, p.zMax) / 1e3, 1e-9);
        // The peak factor is taken from the R/X of the summed maximum impedance at each point.
        const double kappa = 1.02 + 0.98 * std::exp(-3 * p.zMax.real() / p.zMax.imag());
        EXPECT_NEAR(n.ipKa, kappa * std::sqrt(2.0) * n.ik3Ka, 1e-9);
        EXPECT_NEAR(n.zsOhm, std::abs(p.zs), 1e-12);
        EXPECT_NEAR(n.ik1Ka, ikA(0.95, u0, p.zs) / 1e3, 1e-9);
        EXPECT_EQ(n.peUsedMm2, p.pe);
    }
    // Each cable's origin is its board; the withstand check takes the maximum there.
    EXPECT_NEAR(r[L1].originIkMaxKa, r[F2].ik3Ka, 1e-12);
    EXPECT_EQ(r[L1].withstandFaultSource, FaultSource::Network);
    EXPECT_NEAR(*r[L1].withstandFaultKa, r[F2].ik3Ka, 1e-12);
    // parent and source are indices into the rows as passed in, not positions along the path.
    EXPECT_EQ(r[L1].parent, F2);
    EXPECT_EQ(r[L1].source, T1);

    // 16 A curve C: Ia 160 A within 0.4 s (a final circuit), met by the loop's Ik1.
    const Disconnection& d = r[L1].disconnection;
    EXPECT_EQ(verdictText(d.check), "passes");
    EXPECT_TRUE(d.finalCircuit);
    EXPECT_EQ(d.time, 0.4);
    EXPECT_EQ(d.ia, 160);
    // The longest length that passes brings Ik1 down to Ia exactly.
    ASSERT_TRUE(d.longestLength);
    // Putting the longest length into L1's loop must bring Ik1 back to 160 A within 1e-6.
    const Z atLongest = w.sourceLoop + w.f1Loop + w.f2Loop + cableLoop(8.71, 0.11, 2.5, 160, *d.longestLength);
    EXPECT_NEAR(ikA(0.95, u0, atLongest), 160, 1e-6);
    EXPECT_GT(*d.longestLength, 30);

    // Drops of 0.5, 1.2 and 2.1 % over 160 m of a private supply: 8 % and 0.3 % for 60 m.
    EXPECT_NEAR(r[L1].dropTotalPct, 3.8, 1e-12);
    EXPECT_NEAR(r[L1].dropTotalLimitPct, 8.3, 1e-12);
    EXPECT_EQ(verdictText(r[L1].cumulativeDrop.check), "passes");
    EXPECT_NEAR(r[F1].dropTotalPct, 0.5, 1e-12);
    // Without device_ka or a fault time, these checks say what to give rather than a verdict.
    EXPECT_EQ(verdictText(r[L1].breakingCapacity.check), "not asked: give device_ka");
    EXPECT_EQ(verdictText(r[L1].peWithstand.check), "not asked: give the fault clearing time t");
    EXPECT_EQ(verdictText(r[T1].disconnection.check), "");
}

TEST(NetworkTree, TheTenPerCentToleranceRaisesTheMaximumAndLowersTheMinimum) {
    std::vector<NetworkRow> rows = threeLevels();
    // rows[2] is T1, the source.
    rows[2].source.lvTolerance = LvTolerance::Ten;
    const auto six = computed(threeLevels());
    const auto ten = computed(rows);
    const Worked w = workedThreeLevels();
    // KT takes cmax too, so the source's impedance is worked out again.
    const double base = 0.16, zt = 0.06 * base, rt = 10500 * 0.16 / 1e6, xt = std::sqrt(zt * zt - rt * rt);
    const double ratio = 400.0 / 20000;
    const Z source =
        atRx(1.1 * 20e3 * 20e3 / 500e6 * ratio * ratio, 0.1) + 0.95 * 1.10 / (1 + 0.6 * xt / base) * Z(rt, xt);
    EXPECT_NEAR(ten[0].ik3Ka, ikA(1.10, 400 / Root3, source + w.f1 + w.f2 + w.l1) / 1e3, 1e-9);
    // The loop uses c 1.0 and no KT, so only cmin changes Ik1, by 0.90/0.95.
    EXPECT_NEAR(ten[0].ik1Ka, six[0].ik1Ka * 0.90 / 0.95, 1e-12);
}

TEST(NetworkTree, SinglePhaseRowAtU0OfItsThreePhaseBoard) {
    NetworkRow one = circuit("S1", "MSB", SupplyCalc::TwoWireCu, "1x4mm2", 25);
    one.supply = SupplyKind::SinglePhase;
    one.voltage = 230;
    NetworkRow off = one;
    off.name = "S2";
    off.voltage = 227;  // 1.7 % below U0
    NetworkRow edge = one;
    edge.name = "S3";
    // S3 sits 0.9 % below U0 and is computed, while 227 V, 1.7 % below, is refused.
    edge.voltage = 400 / Root3 * 0.991;
    const auto r = computed({utility("U", "MSB", 10), one, off, edge});
    // Phase out and neutral back: twice the cable, the board's three-phase impedance once.
    const Z board = atRx(1.05 * 400 / (Root3 * 10e3), 0.1);
    // The current goes out on the phase and back on the neutral, so the cable counts twice. X is
    // zero in this calc's figures.
    const Z end = board + 2.0 * cable20(5.35, 0, 25);
    ASSERT_EQ(r[1].status, NetworkStatus::Computed) << r[1].error;
    EXPECT_FALSE(r[1].threePhase);
    EXPECT_NEAR(r[1].ik3Ka, ikA(1.05, 230, end) / 1e3, 1e-9);
    // No insulation is given, so the PE of 4 mm2 is taken at 250 °C.
    const Z loop = atRx(0.95 * (400 / Root3) / 10e3, 0.1) + cableLoop(5.35, 0, 4, 250, 25);
    EXPECT_NEAR(r[1].ik1Ka, ikA(0.95, 230, loop) / 1e3, 1e-9);
    EXPECT_EQ(r[2].status, NetworkStatus::Refused);
    EXPECT_EQ(r[2].error,
              "voltage 227 V on board MSB of 400 V: a single-phase row takes its U0, 230.9 V, and only a "
              "transformer changes the voltage");
    EXPECT_EQ(r[3].status, NetworkStatus::Computed) << r[3].error;
}

TEST(NetworkTree, DcAndTtItSayWhatIsNotComputed) {
    NetworkRow dc = circuit("D1", "MSB", SupplyCalc::TwoWireCu, "1x10mm2", 10);
    dc.supply = SupplyKind::Dc;
    dc.voltage = 110;
    dc.peMm2 = 6;
    NetworkRow tt = utility("U2", "B2", 10);
    tt.source.earthing = Earthing::Tt;
    NetworkRow it = utility("U3", "B3", 10);
    it.source.earthing = Earthing::It;
    NetworkRow ttRow = circuit("L2", "B2", SupplyCalc::ThreePhaseCuFlat, "1x16mm2", 40);
    ttRow.deviceRating = 16;
    ttRow.deviceKind = DeviceKind::Fuse;
    ttRow.deviceKa = 50;
    const auto r = computed({utility("U", "MSB", 10), dc, tt, it, ttRow});

    EXPECT_EQ(r[1].status, NetworkStatus::Computed);
    EXPECT_EQ(r[1].faultNote, "not computed for DC");
    EXPECT_EQ(r[1].path, "U > MSB > D1");
    for (const NetworkCheck* c :
         {&r[1].disconnection.check, &r[1].peWithstand.check, &r[1].breakingCapacity.check, &r[1].cumulativeDrop.check})
        EXPECT_EQ(verdictText(*c), "not computed for DC");
    EXPECT_FALSE(r[1].withstandFaultKa);
    EXPECT_EQ(r[1].peUsedMm2, 6) << "the protective conductor is still the one given";

    // The sources U2 and U3 carry the TT/IT note as well as the circuit under U2.
    for (const int i : {2, 3, 4}) EXPECT_EQ(r[static_cast<std::size_t>(i)].loopNote, "not computed for TT/IT") << i;
    EXPECT_EQ(verdictText(r[4].disconnection.check), "not computed for TT/IT");
    EXPECT_EQ(verdictText(r[4].peWithstand.check), "not computed for TT/IT");
    EXPECT_EQ(r[4].ik1Ka, 0);
    // The maximum is still computed, and what rests on it.
    EXPECT_NEAR(r[4].ik3Ka,
                ikA(1.05, 400 / Root3, atRx(1.05 * 400 / (Root3 * 10e3), 0.1) + cable20(1.34, 0.254, 40)) / 1e3, 1e-9);
    EXPECT_EQ(verdictText(r[4].breakingCapacity.check), "passes");
}

namespace {

// U (10 kA) > MSB > one circuit, with what a test sets on the circuit.
template <typename Set>
NetworkResult oneCircuit(Set set) {
    // Every variation starts from 100 m of 4x10mm2 on MSB, and the function returns the circuit's
    // result, index 1.
    NetworkRow l = circuit("L", "MSB", SupplyCalc::ThreePhaseCu35Core, "4x10mm2", 100);
    set(l);
    return computed({utility("U", "MSB", 10), l})[1];
}

}  // namespace

TEST(NetworkChecks, DisconnectionTimesAndTrippingCurrents) {
    // Fuses: 32 A is final (0.4 s), 40 A is not (5 s); 100 A made final has no 0.4 s figure.
    const struct {
        double rating;
        std::optional<bool> final;
        double time;
        double ia;  // 0: not tabulated
    } cases[] = {
        {32, std::nullopt, 0.4, 265}, {40, std::nullopt, 5, 190}, {100, true, 0.4, 0},
        {100, std::nullopt, 5, 580},  {32, false, 5, 150},        {35, std::nullopt, 5, 0},
    };
    for (const auto& c : cases) {
        const NetworkResult n = oneCircuit([&](NetworkRow& l) {
            l.deviceRating = c.rating;
            l.deviceKind = DeviceKind::Fuse;
            l.final = c.final;
        });
        SCOPED_TRACE(c.rating);
        // Here an ia of 0 marks the cases expected to be not tabulated.
        if (c.ia == 0) {
            EXPECT_EQ(verdictText(n.disconnection.check), "not tabulated: give ia_a");
            continue;
        }
        EXPECT_EQ(n.disconnection.time, c.time);
        EXPECT_EQ(n.disconnection.ia, c.ia);
    }
    // Breaker curves, C when not given.
    const struct {
        std::optional<BreakerCurve> curve;
        double ia;
    } breakers[] = {{BreakerCurve::B, 100}, {BreakerCurve::D, 400}, {std::nullopt, 200}};
    for (const auto& b : breakers) {
        const NetworkResult n = oneCircuit([&](NetworkRow& l) {
            l.deviceRating = 20;
            l.deviceKind = DeviceKind::Breaker;
            l.curve = b.curve;
        });
        EXPECT_EQ(n.disconnection.ia, b.ia);
    }
}

TEST(NetworkChecks, DisconnectionPassesWhenIk1ReachesIa) {
    const double ik1 = oneCircuit([](NetworkRow&) {}).ik1Ka * 1e3;
    const struct {
        double ia;
        const char* verdict;
    } cases[] = {{ik1 * 0.999, "passes"}, {ik1, "passes"}, {ik1 * 1.001, "fails"}};
    for (const auto& c : cases) {
        const NetworkResult n = oneCircuit([&](NetworkRow& l) {
            l.iaA = c.ia;
            l.final = true;
        });
        EXPECT_TRUE(n.disconnection.iaGiven);
        EXPECT_EQ(verdictText(n.disconnection.check), c.verdict) << c.ia;
        ASSERT_TRUE(n.disconnection.longestLength);
        // The longest length reaches the actual 100 m exactly when the check passes.
        EXPECT_EQ(*n.disconnection.longestLength >= 100 - 1e-6, std::string(c.verdict) == "passes");
    }
    // A given Ia beyond even the board's loop: no length passes.
    const NetworkResult none = oneCircuit([](NetworkRow& l) {
        l.iaA = 1e6;
        l.final = false;
    });
    EXPECT_EQ(none.disconnection.longestLength, std::nullopt);
    // What is missing, said.
    EXPECT_EQ(verdictText(oneCircuit([](NetworkRow&) {}).disconnection.check),
              "not asked: give the device rating In and the device kind");
    EXPECT_EQ(verdictText(oneCircuit([](NetworkRow& l) { l.iaA = 100; }).disconnection.check),
              "not asked: give the device rating In");
}

TEST(NetworkChecks, ProtectiveConductorWithstandOnBothSides) {
    // 4x10mm2: its PE a 10 mm2 core, k 115 PVC; 1x10mm2 single-core: a separate PE, k 143.
    const double ik1 = oneCircuit([](NetworkRow& l) { l.insulation = Insulation::Pvc; }).ik1Ka * 1e3;
    // At t = k² S² / Ik1², with k 115 and S 10 mm2, the let-through equals what the PE withstands.
    const double limitTime = 115.0 * 115 * 100 / (ik1 * ik1);
    for (const double factor : {0.999, 1.001}) {
        const NetworkResult n = oneCircuit([&](NetworkRow& l) {
            l.insulation = Insulation::Pvc;
            l.faultTime = limitTime * factor;
        });
        EXPECT_EQ(n.peWithstand.k, 115);
        EXPECT_EQ(verdictText(n.peWithstand.check), factor < 1 ? "passes" : "fails");
        // The minimum section is Ik1 √t / k, which here works out to 10 √factor.
        EXPECT_NEAR(n.peWithstand.minimumCrossSection, 10 * std::sqrt(factor), 1e-9);
    }
    const NetworkResult separate = oneCircuit([](NetworkRow& l) {
        l.insulation = Insulation::Xlpe;
        l.faultTime = 0.1;
        l.peInCable = false;
        l.peMm2 = 6;
        l.cable->runs = 2;
    });
    EXPECT_EQ(separate.peWithstand.k, 176);
    // A separate PE of 6 mm2 on each of 2 runs gives 12 mm2 for the check, while 6 mm2 is reported
    // as the PE used, with k 176 for XLPE.
    EXPECT_EQ(separate.peWithstand.crossSection, 12);
    EXPECT_EQ(separate.peUsedMm2, 6);
    // A fault time alone is not enough; the check asks for the insulation.
    EXPECT_EQ(verdictText(oneCircuit([](NetworkRow& l) { l.faultTime = 1; }).peWithstand.check),
              "not asked: give the insulation");
}

TEST(NetworkChecks, BreakingCapacityAndTheWithstandFaultSource) {
    const double board = 10;  // the utility's own Ik3 at MSB
    for (const double ka : {board * 0.999, board, board * 1.001}) {
        const NetworkResult n = oneCircuit([&](NetworkRow& l) { l.deviceKa = ka; });
        EXPECT_NEAR(n.breakingCapacity.faultKa, board, 1e-12);
        // 9.99 kA fails against the board's 10 kA, while 10 and 10.01 pass.
        EXPECT_EQ(verdictText(n.breakingCapacity.check), ka < board * 0.9995 ? "fails" : "passes") << ka;
    }
    // A fault level typed on the row takes the place of the network's figure for the withstand
    // check.
    const NetworkResult typed = oneCircuit([](NetworkRow& l) { l.faultKa = 25; });
    EXPECT_EQ(typed.withstandFaultSource, FaultSource::Typed);
    EXPECT_EQ(typed.withstandFaultKa, 25);
    const NetworkResult network = oneCircuit([](NetworkRow&) {});
    EXPECT_EQ(network.withstandFaultSource, FaultSource::Network);
    EXPECT_NEAR(*network.withstandFaultKa, 10, 1e-12);
}

// The circuit is 100 m long, so the public supply limits of 5 % and 3 % apply without any length
// increase.
TEST(NetworkChecks, CumulativeDropAgainstThePublicSupplysLimits) {
    // A public supply (a utility's default): 5 % other, 3 % lighting, over 100 m of path.
    const struct {
        LoadKind load;
        double drop;
        const char* verdict;
    } cases[] = {{LoadKind::Other, 5, "passes"},
                 {LoadKind::Other, 5.01, "fails"},
                 {LoadKind::Lighting, 3, "passes"},
                 {LoadKind::Lighting, 3.01, "fails"}};
    for (const auto& c : cases) {
        const NetworkResult n = oneCircuit([&](NetworkRow& l) {
            l.loadKind = c.load;
            l.cable->dropPercent = c.drop;
        });
        EXPECT_EQ(verdictText(n.cumulativeDrop.check), c.verdict) << c.drop;
    }
}

TEST(NetworkRefusals, EachNamesItsProblemAndTheRestIsComputed) {
    const auto cu = SupplyCalc::ThreePhaseCuFlat;
    NetworkRow low = circuit("V", "MSB", cu, "1x95mm2", 10);
    low.voltage = 230;
    NetworkRow unsized = circuit("N", "MSB", cu, "1x95mm2", 10);
    unsized.cable.reset();
    // A second source named U refuses both rows named U. U9 is refused for having a fed_from at
    // all.
    NetworkRow source2 = utility("U", "OTHER", 12);
    NetworkRow fedSource = utility("U9", "B9", 12);
    fedSource.fedFrom = "MSB";
    const std::vector<NetworkRow> rows = {
        utility("U", "MSB", 10),
        circuit("A", "NOWHERE", cu, "1x95mm2", 10),
        feeder("B1", "MSB", "DB", cu, "1x95mm2", 10),
        feeder("B2", "MSB", "DB", cu, "1x95mm2", 10),
        circuit("C", "DB", cu, "1x95mm2", 10),
        feeder("X", "BY", "BX", cu, "1x95mm2", 10),
        feeder("Y", "BX", "BY", cu, "1x95mm2", 10),
        circuit("W", "BY", cu, "1x95mm2", 10),
        low,
        unsized,
        circuit("S", "MSB", cu, "1x95mm2", 10),
        feeder("F", "", "LOOSE", cu, "1x95mm2", 10),
        circuit("G", "LOOSE", cu, "1x95mm2", 10),
        feeder("K", "K", "K", cu, "1x95mm2", 10),
    };
    std::vector<NetworkRow> withTwin = rows;
    withTwin.push_back(source2);
    withTwin.push_back(fedSource);
    const auto r = computed(withTwin);
    const struct {
        std::size_t row;
        NetworkStatus status;
        const char* error;
    } cases[] = {
        {0, NetworkStatus::Refused, "two sources named U"},
        {1, NetworkStatus::Refused, "unknown fed_from: NOWHERE"},
        {2, NetworkStatus::Refused, "board DB is supplied by 2 rows: B1, B2"},
        {3, NetworkStatus::Refused, "board DB is supplied by 2 rows: B1, B2"},
        {4, NetworkStatus::Refused, "fed from DB: board DB is supplied by 2 rows: B1, B2"},
        {5, NetworkStatus::Refused, "in a loop of feeds: Y > X"},
        {6, NetworkStatus::Refused, "in a loop of feeds: Y > X"},
        {7, NetworkStatus::Refused, "fed through Y, which is refused: in a loop of feeds: Y > X"},
        {11, NetworkStatus::Outside, ""},
        {12, NetworkStatus::Refused, "no source above LOOSE: its row F has no fed_from"},
        {13, NetworkStatus::Refused, "in a loop of feeds: K"},
        {14, NetworkStatus::Refused, "two sources named U"},
        {15, NetworkStatus::Refused, "a source is fed from nothing: leave its fed_from empty"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r[c.row].status, c.status) << c.row;
        EXPECT_EQ(r[c.row].error, c.error) << c.row;
    }

    // Without the twin source, the rest of the same schedule computes.
    const auto fine = computed(rows);
    EXPECT_EQ(fine[0].status, NetworkStatus::Source);
    EXPECT_EQ(fine[10].status, NetworkStatus::Computed);
    EXPECT_EQ(fine[8].error, "voltage 230 V on board MSB of 400 V: only a transformer changes the voltage");
    EXPECT_EQ(fine[9].error, "the cable is not sized");
    EXPECT_EQ(fine[4].status, NetworkStatus::Refused);
}

TEST(NetworkRefusals, ALoopNamesEveryRowInIt) {
    const auto cu = SupplyCalc::ThreePhaseCuFlat;
    const auto r = computed({
        feeder("P", "R", "Q", cu, "1x95mm2", 10),
        feeder("Q2", "Q", "R2", cu, "1x95mm2", 10),
        feeder("R", "R2", "R", cu, "1x95mm2", 10),
        circuit("Tail", "Q", cu, "1x95mm2", 10),
    });
    // Each row in the loop carries the same chain of names, and Tail, fed from Q, is refused
    // through P.
    for (const std::size_t i : {0u, 1u, 2u}) EXPECT_EQ(r[i].error, "in a loop of feeds: Q2 > R > P") << i;
    EXPECT_EQ(r[3].error, "fed through P, which is refused: in a loop of feeds: Q2 > R > P");
}

TEST(NetworkRefusals, ANameIsComparedWithoutItsBlanksAndARowWithoutFedFromStaysOutside) {
    NetworkRow l = circuit(" L ", "  U  ", SupplyCalc::ThreePhaseCuFlat, "1x95mm2", 10);
    NetworkRow alone = circuit("Alone", "", SupplyCalc::ThreePhaseCuFlat, "1x95mm2", 10);
    // The blanks around " U", "MSB " and "  U  " are ignored when names are compared. Alone, with
    // an empty fed_from, gets status Outside and an empty path.
    const auto r = computed({utility(" U", "MSB ", 10), l, alone});
    EXPECT_EQ(r[1].status, NetworkStatus::Computed) << r[1].error;
    EXPECT_EQ(r[1].path, "U > MSB > L");
    EXPECT_EQ(r[2].status, NetworkStatus::Outside);
    EXPECT_EQ(r[2].path, "");
}

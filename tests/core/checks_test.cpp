// The advisory checks: withstand, overload protection and the drop, as the working records them.

#include "core/checks/checks.h"
#include "core/calculate.h"
#include "core/numtext.h"
#include "core/working/working.h"
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cablecalc;

namespace {

using testsupport::Calculated;

// Every case here is one the command accepts.
Calculated calculated(const MainFields& f) {
    Calculated c = testsupport::calculated(f);
    // A case the command rejected would still be handed back, so the calling test runs on and its
    // own expectations report beside the outcome's text written here.
    EXPECT_EQ(c.outcome.kind, OutcomeKind::Success) << c.outcome.text;
    return c;
}

// The worked example (3 runs of 1x185mm2, Cu, in ground, Ib 180.43 A) with check inputs.
MainFields workedExample(CheckFields checks, int cable = 0) {
    // Starts from the worked example's inputs and changes only the cable choice and the check
    // fields, so the runs and sizes the tests expect are the worked example's for that cable.
    MainFields f = testsupport::workedExampleInputs();
    f.ListBox1 = cable;
    f.checks = std::move(checks);
    return f;
}

// The case a new user met: 2 runs of 3x95/50mm2 at 4.33 % against 4 %.
MainFields currentGoverns() {
    // Here the sizing is governed by the current, and the drop then exceeds the permitted 4 %;
    // several tests below lean on that failing drop.
    return testsupport::fieldsOf({0, 0, 5, "160", "0.85", "0.75", "0.94", "200", "400", "4"});
}

// Check inputs and expected sheet texts are written with this same formatter, so a number in an
// expectation carries the sheet's digits.
std::string text(double value) { return formatGeneral(value); }

// The sheet with every run of blanks and line breaks as one blank: what it says, however wrapped.
std::string flowing(const std::string& sheet) {
    std::string out;
    for (const char ch : sheet) {
        const char c = ch == '\n' ? ' ' : ch;
        // Line breaks become blanks first, so a break beside a blank merges too: a, a line break,
        // two blanks and b give "a b". Tabs are kept as they are, and a leading blank stays
        // because only the last character already written is looked at.
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    }
    return out;
}

}  // namespace

TEST(Checks, KTableAndTheConductorOfASize) {
    const struct {
        Conductor conductor;
        Insulation insulation;
        double size, k;
    } cases[] = {
        {Conductor::Copper, Insulation::Pvc, 300, 115},   {Conductor::Copper, Insulation::Pvc, 400, 103},
        {Conductor::Copper, Insulation::Xlpe, 1.5, 143},  {Conductor::Copper, Insulation::Xlpe, 400, 143},
        {Conductor::Aluminium, Insulation::Pvc, 300, 76}, {Conductor::Aluminium, Insulation::Pvc, 300.5, 68},
        {Conductor::Aluminium, Insulation::Xlpe, 35, 94}, {Conductor::Aluminium, Insulation::Xlpe, 500, 94},
    };
    // The PVC rows pin where k drops: copper is 115 at 300 mm2 and 103 at 400, aluminium 76 at
    // exactly 300 and 68 just above, so 300 itself takes the value of the smaller sizes. XLPE
    // gives one value at both ends of the sizes tried.
    for (const auto& c : cases) EXPECT_EQ(adiabaticK(c.conductor, c.insulation, c.size), c.k) << c.size;

    // The phase size is the figure after the core count; a second figure after the slash is not
    // it, and text with no size gives 0.
    EXPECT_EQ(phaseCrossSection("3x95/50mm2"), 95);
    EXPECT_EQ(phaseCrossSection("1x185mm2"), 185);
    EXPECT_EQ(phaseCrossSection("4x1.5mm2"), 1.5);
    EXPECT_EQ(phaseCrossSection("3x240/120mm2"), 240);
    EXPECT_EQ(phaseCrossSection("cable"), 0);
    EXPECT_EQ(conductorOf(SupplyCalc::TwoWireAl), Conductor::Aluminium);
    EXPECT_EQ(conductorOf(SupplyCalc::ThreePhaseCu35Core), Conductor::Copper);
}

TEST(Checks, WithstandOnBothSidesOfTheLimitForEachConductorAndInsulation) {
    // The worked example's inputs; each cable type's recommendation and k as published.
    const struct {
        // The cable is the index put in ListBox1; runs and conductor are what the worked example
        // recommends for that cable.
        int cable;
        const char* insulation;
        double k, conductor;
        std::int32_t runs;
        const char* larger;  // the next size, which passes just above the limit; "" none
    } cases[] = {
        {0, "pvc", 115, 185, 3, "1x240mm2"}, {0, "xlpe", 143, 185, 3, "1x240mm2"},    {1, "pvc", 76, 300, 2, ""},
        {1, "xlpe", 94, 300, 2, ""},         {4, "pvc", 115, 185, 2, "3x240/120mm2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.insulation) + " cable " + std::to_string(c.cable));
        // S counts every run: cable 0 gives 185 x 3 = 555 mm2, so its PVC limit is 115^2 x 555^2 =
        // 4073630625 A2s.
        const double s = c.conductor * c.runs;  // the fault shares every run's conductor
        const double limit = c.k * c.k * s * s;
        // Three energies: the limit itself, which passes since equality is allowed; the largest
        // double below limit x 1.000001, still above the limit, which fails; and half the limit,
        // which passes.
        for (const double energy : {limit, std::nextafter(limit * 1.000001, 0.0), limit * 0.5}) {
            // Only the insulation and the let-through energy are given, so the withstand is asked
            // straight from I2t, the energy going in as text as a user would type it.
            const Working w = calculated(workedExample({c.insulation, "", "", text(energy), "", ""}, c.cable)).working;
            const WithstandCheck& check = w.checks.withstand;
            ASSERT_TRUE(check.asked) << check.missing;
            EXPECT_EQ(w.recommendedRuns, c.runs);
            EXPECT_EQ(check.conductorSize, c.conductor);
            EXPECT_EQ(check.crossSection, s);
            EXPECT_EQ(check.k, c.k);
            // Minimum S is sqrt(I2t) / k; at the limit it comes back to S, e.g. sqrt(4073630625) /
            // 115 = 555.
            EXPECT_DOUBLE_EQ(check.minimumCrossSection, std::sqrt(energy) / c.k);
            EXPECT_EQ(check.passed, energy <= limit) << text(energy);
            // A passing check names no larger size; a failing one names the next size where there
            // is one, and the 300 mm2 aluminium cases have none.
            if (energy <= limit)
                EXPECT_FALSE(check.passingSize);
            else if (*c.larger)
                EXPECT_EQ(check.passingSize, std::string(c.larger));
            else
                EXPECT_FALSE(check.passingSize);
        }
    }
}

TEST(Checks, WithstandFromFaultCurrentAndTime) {
    // 3 runs of 1x185mm2 copper PVC: k2 S2 = 115^2 x 555^2 = 4073630625 A2s, Ik up to 63.82 kA for 1 s.
    const WithstandCheck holds = calculated(workedExample({"pvc", "20", "0.5", "", "", ""})).working.checks.withstand;
    ASSERT_TRUE(holds.asked);
    // I2t = (Ik x 1000)^2 x t: 20 kA for 0.5 s is 20000^2 x 0.5 = 200000000 A2s, well under the
    // withstand.
    EXPECT_EQ(holds.energy, 20000.0 * 20000.0 * 0.5);
    EXPECT_EQ(holds.withstandEnergy, 4073630625.0);
    EXPECT_TRUE(holds.passed);
    // One run of the size alone would not withstand 1E9 A2s (452.6E6); the three together do.
    EXPECT_TRUE(calculated(workedExample({"pvc", "", "", "1000000000", "", ""})).working.checks.withstand.passed);

    // 64 kA for 1 s gives 4096000000 A2s, just over 4073630625, so 3 runs of 1x185mm2 fail and the
    // next size up passes.
    const WithstandCheck fails = calculated(workedExample({"pvc", "64", "1", "", "", ""})).working.checks.withstand;
    EXPECT_FALSE(fails.passed);
    EXPECT_EQ(fails.passingSize, "1x240mm2");
    // 200 kA for 5 s is 200000000000 A2s; no size of this cable passes it at 3 runs, so none is
    // named.
    const WithstandCheck none = calculated(workedExample({"pvc", "200", "5", "", "", ""})).working.checks.withstand;
    EXPECT_FALSE(none.passed);
    EXPECT_FALSE(none.passingSize);
}

TEST(Checks, OverloadInequalitiesAtAndAroundEachBoundary) {
    // Ib = 180.427251732102 A; 1x185mm2 in ground 470 A x 1 x 1 x 3 runs: Iz = 1410 A.
    const double ib = 100000 / (400 * 0.8 * 1.732);
    const struct {
        const char* kind;
        double in;
        // The three conditions: Ib <= In, In <= Iz, and the trip current I2 = factor x In <= 1.45
        // x Iz.
        bool loadWithin, deviceWithin, tripWithin;
        const char* passing;  // "" none
    } cases[] = {
        {"breaker", ib, true, true, true, ""},
        {"breaker", std::nextafter(ib, 0.0) - 1e-9, false, true, true, ""},
        {"breaker", 1410, true, true, true, ""},
        {"breaker", 1410.01, true, false, false, "1x240mm2"},
        {"breaker", 1621, true, false, false, "1x300mm2"},
        {"breaker", 1861, true, false, false, ""},
        {"fuse", 1277.8125, true, true, true, ""},  // 1.6 x In = 1.45 x Iz
        {"fuse", 1277.82, true, true, false, "1x240mm2"},
        {"fuse", 1410, true, true, false, "1x240mm2"},
        {"fuse", 1411, true, false, false, "1x240mm2"},
        {"fuse", 100, false, true, true, ""},
    };
    // For a breaker the factor is 1.45, so 1.45 x In <= 1.45 x Iz is In <= Iz and the largest
    // protected is Iz, 1410 A. For these fuses the factor is 1.6 and the largest is 1.45 x 1410 /
    // 1.6 = 1277.8125 A, so 1277.82 fails only the trip condition (2044.512 > 2044.5) while 1411
    // fails both.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + text(c.in));
        // Only the device rating and kind are given, so the withstand is not asked and the
        // overload alone is judged.
        const Working w = calculated(workedExample({"", "", "", "", text(c.in), c.kind})).working;
        const OverloadCheck& o = w.checks.overload;
        ASSERT_TRUE(o.asked) << o.missing;
        EXPECT_EQ(o.capacity, 1410);
        EXPECT_DOUBLE_EQ(o.loadCurrent, ib);
        EXPECT_EQ(o.tripFactor, std::string(c.kind) == "fuse" ? 1.6 : 1.45);
        EXPECT_EQ(o.largestProtected, std::string(c.kind) == "fuse" ? 1277.8125 : 1410);
        EXPECT_EQ(o.loadWithinDevice, c.loadWithin);
        EXPECT_EQ(o.deviceWithinCapacity, c.deviceWithin);
        EXPECT_EQ(o.tripWithinLimit, c.tripWithin);
        EXPECT_EQ(o.passed, c.loadWithin && c.deviceWithin && c.tripWithin);
        EXPECT_EQ(o.passingSize.value_or(""), c.passing);
        // With the withstand not asked and the worked example's drop passing, the overload is the
        // only check that can fail, so there are no failed names exactly when it passes.
        EXPECT_EQ(w.checks.failedNames().empty(), o.passed);
    }
}

TEST(Checks, GgFuseFusingCurrentFollowsItsRatingBand) {
    // 2 kW at 230 V single phase, 10 m in air, GF 0.5: 1 run of 1x2.5mm2, Iz = 26 x 0.5 = 13 A.
    MainFields f = testsupport::fieldsOf({1, 1, 0, "2", "1", "0.5", "1", "10", "230", "3"});
    const struct {
        double in, factor;
        const char* band;  // how the sheet names it, "" for none
    } cases[] = {
        {4, 2.1, ", In up to 4 A"},
        {4.000001, 1.9, ", In above 4 A and below 16 A"},
        {9.92, 1.9, ", In above 4 A and below 16 A"},
        {10, 1.9, ", In above 4 A and below 16 A"},
        {15.999999, 1.9, ", In above 4 A and below 16 A"},
        {16, 1.6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text(c.in));
        f.checks = {"", "", "", "", text(c.in), "fuse"};
        const Working w = calculated(f).working;
        const OverloadCheck& o = w.checks.overload;
        ASSERT_TRUE(o.asked) << o.missing;
        EXPECT_EQ(o.capacity, 13);
        // The factor falls by band: 2.1 up to 4 A, 1.9 above 4 and below 16 A, 1.6 from 16 A,
        // where the sheet names no band.
        EXPECT_EQ(o.tripFactor, c.factor);
        EXPECT_EQ(o.tripCurrent, c.factor * c.in);
        // The limit is 1.45 x Iz = 1.45 x 13 = 18.85 A: 10 A gives 19 A and fails, 9.92 A gives
        // 18.848 A and passes.
        EXPECT_EQ(o.tripWithinLimit, c.factor * c.in <= 18.85);
        // The largest protected is in the band of 1.9: 1.45 x 13 / 1.9.
        EXPECT_DOUBLE_EQ(o.largestProtected, 18.85 / 1.9);
        // The line is looked for after flowing, so however the sheet wraps it the match holds.
        EXPECT_NE(flowing(composeSheet(w, ""))
                      .find("I2 = " + text(c.factor) + " x In = " + text(c.factor) + " x " + text(c.in) + " = " +
                            text(c.factor * c.in) + " A (gG fuse" + c.band + ")"),
                  std::string::npos);
    }
    // The fuse that passed at 16 A <= 18.85 A: 19 A > 18.85 A.
    f.checks = {"", "", "", "", "10", "fuse"};
    const Checks tenAmps = calculated(f).working.checks;
    EXPECT_FALSE(tenAmps.overload.passed);
    EXPECT_EQ(tenAmps.overload.tripCurrent, 19);
    f.checks.deviceRating = "9.92";
    EXPECT_TRUE(calculated(f).working.checks.overload.passed);
}

TEST(Checks, OverloadCapacityIsTheDeratedRatingOfEveryRun) {
    // 2 runs of 3x95/50mm2 Al in ground, 211 A, GF 0.75, TF 0.94.
    MainFields f = currentGoverns();
    f.checks = {"", "", "", "", "250", "breaker"};
    const OverloadCheck o = calculated(f).working.checks.overload;
    // Iz multiplies the rating, both factors and the runs: 211 x 0.75 x 0.94 x 2 = 297.51 A. The
    // 250 A device is below that, yet the load current is above 250 A.
    EXPECT_DOUBLE_EQ(o.capacity, 211 * 0.75 * 0.94 * 2);
    EXPECT_FALSE(o.loadWithinDevice);  // Ib 271.7 A
    EXPECT_FALSE(o.passed);
    EXPECT_FALSE(o.passingSize);  // no cable mends a device below the load
}

TEST(Checks, DropAboveThePermittedFailsAndNamesWhatMeetsBoth) {
    const Calculated c = calculated(currentGoverns());
    // The results give the runs and the size apart; joined they read as the recommendation.
    EXPECT_EQ(c.outcome.results.vnum1 + " x " + c.outcome.results.vcross1, "2 x 3x95/50mm2");
    const DropCheck& d = c.working.checks.drop;
    EXPECT_FALSE(d.passed);
    EXPECT_NEAR(d.dropPercent, 4.33, 0.005);
    EXPECT_EQ(d.permittedPercent, 4);
    EXPECT_EQ(d.passingSize, "3x120/70mm2");
    EXPECT_NEAR(d.passingDropPercent, 3.52, 0.005);
    // The withstand and overload are not asked here, so the drop is the only failure.
    EXPECT_EQ(c.working.checks.failedNames(), std::vector<std::string>{"voltage drop above the permitted"});
    ASSERT_FALSE(c.working.notes.empty());
    // The first note must not speak of fewer or smaller cables; it names the size that meets both
    // limits at the same 2 runs.
    EXPECT_EQ(c.working.notes.front().find("fewer or smaller"), std::string::npos);
    EXPECT_NE(c.working.notes.front().find("2 runs of 3x120/70mm2 would meet both the current and the drop, at "),
              std::string::npos)
        << c.working.notes.front();
    ASSERT_EQ(c.working.checks.failureSummary().size(), 1u);
    EXPECT_EQ(c.working.checks.failureSummary().front().check, CheckId::Drop);

    // The worked example's drop, 2.65625 % against 3 %, passes, so no size is named.
    const Working passes = calculated(workedExample({})).working;
    EXPECT_TRUE(passes.checks.drop.passed);
    EXPECT_EQ(passes.checks.drop.dropPercent, 2.65625);
    EXPECT_FALSE(passes.checks.drop.passingSize);
    EXPECT_TRUE(passes.checks.failedNames().empty());
}

TEST(Checks, MissingInputsMeanNotAsked) {
    const struct {
        CheckFields fields;
        bool withstand, overload;
        const char* missing;  // in the first check not asked
    } cases[] = {
        {{}, false, false, "the insulation, the fault current Ik and the fault clearing time t or the let-through"},
        {{"", "10", "1", "", "", ""}, false, false, "the insulation"},
        {{"pvc", "", "1", "", "", ""}, false, false, "the fault current Ik"},
        {{"pvc", "10", "", "", "", ""}, false, false, "the fault clearing time t or the let-through energy I2t"},
        {{"pvc", "", "", "1000", "", ""}, true, false, "the device rating In and the device kind"},
        {{"pvc", "10", "1", "", "200", ""}, true, false, "the device kind"},
        {{"", "", "", "", "", "fuse"}, false, false, "the insulation"},
        {{"", "", "", "", "200", "fuse"}, false, true, "the insulation"},
    };
    for (const auto& c : cases) {
        const Checks checks = calculated(workedExample(c.fields)).working.checks;
        EXPECT_EQ(checks.withstand.asked, c.withstand);
        EXPECT_EQ(checks.overload.asked, c.overload);
        // The first check not asked gives the text: the withstand's, unless the withstand was
        // asked, and then the overload's.
        const std::string& missing = !checks.withstand.asked ? checks.withstand.missing : checks.overload.missing;
        // rfind at position 0 is a starts-with test, so each expected text need only be the start
        // of the message.
        EXPECT_EQ(missing.rfind(c.missing, 0), 0u) << missing;
        // Where the withstand is asked here, its energy (1000 A2s, or 10 kA for 1 s) is far below
        // the 4073630625 A2s the worked example's runs withstand, so it must pass.
        EXPECT_FALSE(checks.withstand.asked && checks.withstand.passed == false);
        // Missing inputs are not input problems; only a value given and not taken is one.
        EXPECT_TRUE(checks.inputProblems.empty());
    }
}

// Some of a check's inputs but not all: not asked, and never read as passed; each place says what to give.
TEST(Checks, IncompleteInputsSayWhatToGive) {
    const struct {
        CheckFields fields;
        std::vector<std::string> cells;  // as the checks column names them
        const char* sheet;               // the sheet's line of the first check named
    } cases[] = {
        {{"pvc", "200", "", "", "", ""},
         {"short-circuit withstand not asked: give the fault clearing time t or the let-through energy I2t"},
         "Not asked: give the fault clearing time t or the let-through energy I2t."},
        {{"xlpe", "", "", "", "", ""},
         {"short-circuit withstand not asked: give the fault current Ik and the fault clearing time t or the "
          "let-through energy I2t"},
         "Not asked: give the fault current Ik and the fault clearing time t or the let-through energy I2t."},
        {{"", "10", "1", "", "", ""},
         {"short-circuit withstand not asked: give the insulation"},
         "Not asked: give the insulation."},
        {{"", "", "", "", "200", ""},
         {"overload protection not asked: give the device kind"},
         "Not asked: give the device kind."},
        {{"pvc", "", "", "", "", "fuse"},
         {"short-circuit withstand not asked: give the fault current Ik and the fault clearing time t or the "
          "let-through energy I2t",
          "overload protection not asked: give the device rating In"},
         "Not asked: give the fault current Ik"},
        // Nothing given: not asked, with nothing to say.
        {{}, {}, "Not asked: needs the insulation, the fault current Ik and"},
    };
    for (const auto& c : cases) {
        const Working w = calculated(workedExample(c.fields)).working;
        SCOPED_TRACE(c.sheet);
        // A check with some of its inputs is incomplete; one with none is simply not asked, which
        // is why the last case has no cells.
        EXPECT_EQ(w.checks.incompleteNames(), c.cells);
        EXPECT_EQ(w.checks.anyIncomplete(), !c.cells.empty());
        EXPECT_FALSE(w.checks.withstand.asked && w.checks.overload.asked);
        // Incomplete inputs leave a check unasked, never failed.
        EXPECT_FALSE(w.checks.anyFailed());
        EXPECT_NE(flowing(composeSheet(w, "")).find(c.sheet), std::string::npos) << composeSheet(w, "");
        EXPECT_EQ(w.checks.incompleteSummary().size(), c.cells.size());
    }
    // With both checks incomplete, the summary lists the withstand before the overload, each
    // sentence capitalised and ended with a full stop, unlike the column's cells.
    const Checks both = calculated(workedExample({"pvc", "200", "", "", "", "fuse"})).working.checks;
    const std::vector<CheckNote> summary = both.incompleteSummary();
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[0].check, CheckId::Withstand);
    EXPECT_EQ(summary[0].text,
              "Short-circuit withstand not asked: give the fault clearing time t or the let-through energy I2t.");
    EXPECT_EQ(summary[1].check, CheckId::Overload);
    EXPECT_EQ(summary[1].text, "Overload protection not asked: give the device rating In.");
}

// Each failure carries its check, whatever its words.
TEST(Checks, EachFailureNamesItsCheck) {
    MainFields f = currentGoverns();
    // Ik 64 kA for 5 s against 2 x 95 mm2, a 5000 A breaker against about 298 A, and the case's
    // own high drop make all three checks fail, so the summary's order can be read: withstand,
    // overload, drop.
    f.checks = {"pvc", "64", "5", "", "5000", "breaker"};
    const Checks checks = calculated(f).working.checks;
    std::vector<CheckId> failed;
    for (const CheckNote& note : checks.failureSummary()) failed.push_back(note.check);
    EXPECT_EQ(failed, (std::vector<CheckId>{CheckId::Withstand, CheckId::Overload, CheckId::Drop}));
    EXPECT_EQ(checks.failedNames(), (std::vector<std::string>{"short-circuit withstand", "overload protection",
                                                              "voltage drop above the permitted"}));
}

TEST(Checks, BadInputsNameTheInputAndItsRangeAndTheSizingStillRuns) {
    const Calculated plain = calculated(workedExample({}));
    const struct {
        CheckFields fields;
        const char* problem;
    } cases[] = {
        {{"rubber", "", "", "", "", ""}, "Insulation must be pvc or xlpe."},
        {{"", "abc", "", "", "", ""}, "Fault current Ik must be a number from 0.001 to 200 kA."},
        {{"", "250", "", "", "", ""}, "Fault current Ik must be a number from 0.001 to 200 kA."},
        {{"", "", "6", "", "", ""}, "Fault clearing time t must be a number from 0.01 to 5 s."},
        {{"", "", "0.005", "", "", ""}, "Fault clearing time t must be a number from 0.01 to 5 s."},
        {{"", "", "-1", "", "", ""}, "Fault clearing time t must be a number from 0.01 to 5 s."},
        {{"", "", "", "1E6", "", ""},
         "Let-through energy I2t must be a number from 1 to 1000000000000 A2s, written in full: an exponent (1E6) "
         "is not taken."},
        {{"", "", "2.5e-1", "", "", ""},
         "Fault clearing time t must be a number from 0.01 to 5 s, written in full: an exponent (2.5e-1) is not "
         "taken."},
        {{"", "", "", "e5", "", ""}, "Let-through energy I2t must be a number from 1 to 1000000000000 A2s."},
        {{"", "", "", "", "0", ""}, "Device rating In must be a number from 0.1 to 100000 A."},
        {{"", "", "", "", "", "mcb"}, "Device kind must be breaker or fuse."},
        {{"pvc", "10", "1", "1000", "", ""},
         "Give either the fault clearing time t or the let-through energy I2t, not both."},
    };
    // An exponent after digits gets the range and a clause naming it; e5, with no digits before
    // it, gets the range alone. The last case gives both t and I2t and is refused though every
    // other withstand input is there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // A bad check input still lets the command succeed, through calculated, and leaves the
        // sizing as it is with no checks given.
        const Calculated bad = calculated(workedExample(c.fields));
        EXPECT_EQ(bad.working.checks.inputProblems, std::vector<std::string>{c.problem});
        EXPECT_FALSE(bad.working.checks.withstand.asked);
        EXPECT_FALSE(bad.working.checks.overload.asked);
        EXPECT_EQ(bad.outcome.results.vcross1, plain.outcome.results.vcross1);
        EXPECT_EQ(bad.outcome.results.DU2, plain.outcome.results.DU2);
        EXPECT_NE(flowing(composeSheet(bad.working, "")).find(std::string("Input not taken: ") + c.problem),
                  std::string::npos);
    }
}

// Each number's range as the checks dialog states it: up to fifteen significant digits, no
// exponent below them.
TEST(Checks, RangeTextsOfTheNumbers) {
    const struct {
        std::string CheckFields::*field;
        const char* text;
    } cases[] = {
        {&CheckFields::faultCurrent, "0.001 to 200 kA"},
        {&CheckFields::faultTime, "0.01 to 5 s"},
        {&CheckFields::letThrough, "1 to 1000000000000 A2s"},
        {&CheckFields::deviceRating, "0.1 to 100000 A"},
    };
    // Each field is named by a pointer to member; checkInput describes that input and rangeText
    // words its range, the bounds in full with no exponent.
    for (const auto& c : cases) EXPECT_EQ(rangeText(*checkInput(c.field).range), c.text);
}

// Blanks around an input are no part of it, and a choice may be given by the title the windows
// show or in any letter case: such inputs are read, and tidied, as the plain ones.
TEST(Checks, BlanksAroundInputsAndTitlesOfChoicesReadAsThePlainInputs) {
    // The plain forms, asking both checks, set the results every variant below must match.
    const CheckFields plain{"pvc", "64", "1", "", "1500", "breaker"};
    const Checks expected = calculated(workedExample(plain)).working.checks;
    ASSERT_TRUE(expected.withstand.asked && expected.overload.asked);
    const CheckFields given[] = {
        {" pvc", " 64", "1\t", "", " 1500", "breaker "},
        {"PVC (70 °C)", "64 ", "\t1", "  ", "1500\r\n", "Circuit breaker"},
        {"PVC", "64", "1", "", "1500", "BREAKER"},
    };
    for (const CheckFields& fields : given) {
        SCOPED_TRACE(fields.insulation + "|" + fields.faultCurrent + "|" + fields.deviceRating);
        const Checks checks = calculated(workedExample(fields)).working.checks;
        // The message is streamed only when the expectation fails, that is when a problem is there
        // to show.
        EXPECT_TRUE(checks.inputProblems.empty()) << checks.inputProblems.front();
        EXPECT_TRUE(checks.withstand.asked);
        EXPECT_TRUE(checks.overload.asked);
        EXPECT_EQ(checks.failedNames(), expected.failedNames());
        // The device rating read with its blanks or its line ending must be the plain one.
        EXPECT_EQ(checks.overload.deviceRating, expected.overload.deviceRating);
        CheckFields tidied = fields;
        tidyCheckFields(tidied);
        // Tidying trims blanks and turns titles and upper-case choices into the plain lower-case
        // words, so each tidied variant equals the plain fields whole, a blank-only I2t becoming
        // empty.
        EXPECT_EQ(tidied, plain);
    }
    CheckFields unknown{" rubber ", "", "", "", "", ""};
    tidyCheckFields(unknown);
    EXPECT_EQ(unknown.insulation, "rubber");  // kept, for the problem to name
}

TEST(Checks, NeverChangeTheSizing) {
    MainFields with = workedExample({"xlpe", "100", "5", "", "100", "fuse"});
    const Calculated checked = calculated(with);
    // Both the withstand and the 100 A fuse, below Ib, fail here, so the comparison shows failing
    // checks leave the sizing alone.
    ASSERT_FALSE(checked.working.checks.failedNames().empty());
    // The reference is the worked example with no check fields at all.
    const CalcOutcome plain = calculate(testsupport::workedExampleInputs());
    EXPECT_EQ(checked.outcome.results.current, plain.results.current);
    EXPECT_EQ(checked.outcome.results.tcross1, plain.results.tcross1);
    EXPECT_EQ(checked.outcome.results.vcross1, plain.results.vcross1);
    EXPECT_EQ(checked.outcome.results.vnum1, plain.results.vnum1);
    EXPECT_EQ(checked.outcome.results.DU2, plain.results.DU2);
}

TEST(Checks, SheetSectionShowsEachCheck) {
    const Working w = calculated(workedExample({"pvc", "64", "1", "", "1500", "breaker"})).working;
    const std::string sheet = flowing(composeSheet(w, ""));
    // After flowing, an overload table row reads as one run of text: its condition, its numbers
    // and its verdict cell.
    for (const char* shown :
         {"Checks ------ Advisory", "I2t = (Ik x 1000)^2 x t = (64 x 1000)^2 x 1 = 4096000000 A2s",
          "k = 115 (copper, PVC, 185 mm2)", "S = 185 mm2 x 3 = 555 mm2", "k^2 x S^2 = 115^2 x 555^2 = 4073630625 A2s",
          "Verdict: fails, 4096000000 A2s > 4073630625 A2s. 3 runs of 1x240mm2 would pass.",
          "Iz = rating x GF x TF x n = 470 x 1 x 1 x 3 = 1410 A", "In <= Iz 1500 A > 1410 A fails",
          "The largest device rating this cable protects: 1410 A.",
          "Verdict: fails. 3 runs of 1x240mm2 would be protected.", "Verdict: passes, 2.65625 % <= 3 %."})
        EXPECT_NE(sheet.find(shown), std::string::npos) << shown << "\n" << sheet;
}

// Every word of the checks as the sheet and the summary give them: one run or several, each
// verdict either way.
TEST(Checks, TextsNameTheRunsAndBothVerdicts) {
    // 1 run of 1x1.5mm2 (2 kW, 230 V, 10 m in air, GF 0.5), against the worked example's 3 runs.
    MainFields oneRun = testsupport::fieldsOf({1, 1, 0, "2", "1", "0.5", "1", "10", "230", "3"});
    // A 16 A breaker against the 13 A this run carries fails the overload, and 200 kA for 5 s
    // fails the withstand at any size.
    oneRun.checks = {"pvc", "200", "5", "", "16", "breaker"};
    MainFields twoRuns = currentGoverns();
    // No device is given, so the overload is not asked and the summary holds only the withstand
    // and the drop.
    twoRuns.checks = {"pvc", "200", "5", "", "", ""};
    // The needed section is sqrt(I2t) / k: sqrt(200000^2 x 5) = 447213.6, over 115 for copper PVC
    // gives 3888.81 mm2, and over 76 for aluminium PVC 5884.39 mm2.
    const struct {
        const char* what;
        MainFields fields;
        std::vector<const char*> sheet;  // found whole in the sheet
        const char* absent;
        std::vector<std::string> summary;
    } cases[] = {
        {"one run: no size withstands, a larger one is protected",
         oneRun,
         {"S = 1.5 mm2 x 1 = 1.5 mm2", "No size of this cable type passes at 1 run.",
          "Verdict: fails. 1 run of 1x2.5mm2 would be protected."},
         "shares the",
         {"Short-circuit withstand fails: the fault needs 3888.81387391268 mm2, the runs have 1.5 mm2; no size of this "
          "cable "
          "type withstands it at 1 run.",
          "Overload protection fails: the cable protects a device of at most 13 A, not 16 A; 1 run of 1x2.5mm2 "
          "would be protected."}},
        {"two runs: no size withstands",
         twoRuns,
         {"The fault current shares the 2 runs, so S counts every run's phase conductor.",
          "No size of this cable type passes at 2 runs."},
         "would pass",
         {"Short-circuit withstand fails: the fault needs 5884.38941447313 mm2, the runs have 190 mm2; no size of "
          "this cable type withstands it at 2 runs.",
          "Voltage drop above the permitted: 4.32720314057039 % against 4 %; 2 runs of 3x120/70mm2 would meet both "
          "the current and the drop, at 3.52100569718636 %."}},
        {"three runs: withstand passes",
         workedExample({"pvc", "20", "0.5", "", "", ""}),
         {"S = 185 mm2 x 3 = 555 mm2", "The fault current shares the 3 runs, so S counts every run's phase conductor.",
          "Verdict: passes, 200000000 A2s <= 4073630625 A2s."},
         "Verdict: fails",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Working w = calculated(c.fields).working;
        const std::string sheet = flowing(composeSheet(w, ""));
        for (const char* shown : c.sheet) EXPECT_NE(sheet.find(shown), std::string::npos) << shown << "\n" << sheet;
        // Each case also names a phrase the sheet must lack: the sharing sentence at one run, a
        // passing size where none passes, a failing verdict where the withstand passes.
        EXPECT_EQ(sheet.find(c.absent), std::string::npos) << c.absent;
        std::vector<std::string> summary;
        for (const CheckNote& note : w.checks.failureSummary()) summary.push_back(note.text);
        EXPECT_EQ(summary, c.summary);
    }
}

// In the sheet's checks, the overload table's first row is its header and no other row is one;
// the formulas, each with its numbers, are marked as such and nothing else is.
TEST(Checks, HeaderAndFormulaRowsAreMarked) {
    const Working w = calculated(workedExample({"pvc", "64", "1", "", "1500", "breaker"})).working;
    std::vector<std::vector<std::string>> headers;
    std::vector<std::string> formulas;  // what each computes
    for (const SheetRow& row : checksSection(w).rows) {
        if (row.header) headers.push_back(row.cells);
        // A formula row's name is the text before its first " = ", so "k = 115 (copper, PVC, 185
        // mm2)" gives k.
        if (row.formula) formulas.push_back(row.cells.front().substr(0, row.cells.front().find(" = ")));
    }
    // The one header row has three cells, the last of them empty.
    EXPECT_EQ(headers, (std::vector<std::vector<std::string>>{{"Condition", "Numbers", ""}}));
    // The formulas come in the sheet's order: the withstand's first, then the overload's I2 and
    // Iz.
    EXPECT_EQ(formulas, (std::vector<std::string>{"I2t", "k", "S", "k^2 x S^2", "Minimum S", "I2", "Iz"}));
}

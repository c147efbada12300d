// The Calculate command over the main window's fields: check order, messages, errors,
// the supply calculation chosen, and what each outcome leaves in the fields.

#include "core/calculate.h"
#include "core/error.h"
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cablecalc;

namespace {

// Each test starts from the worked example's fields, with the project name "Pump house".
MainFields workedExample() { return testsupport::workedExampleInputs("Pump house"); }

// One bad input: how the fields are changed, and which outcome kind and text are expected. A null
// text means only the kind is checked.
struct Rejection {
    const char* what;
    std::function<void(MainFields&)> change;
    OutcomeKind kind;
    // A null `text` skips the text comparison.
    const char* text;
};

// Several entries fix which check wins when two fields are bad. Text in T.F. is caught before the
// G.F. range, and the G.F. range before the T.F. range. An empty power errors before any range
// check. Range messages come before the conversion of an empty distance.
const Rejection Rejections[] = {
    {"letters in power", [](MainFields& f) { f.power = "abc"; }, OutcomeKind::Message,
     "Invalid Floating Point in Power field"},
    {"sign in pf", [](MainFields& f) { f.pf1 = "-1"; }, OutcomeKind::Message, "Invalid Floating Point in P.F. field"},
    {"letters in tf", [](MainFields& f) { f.tf1 = "x"; }, OutcomeKind::Message, "Invalid Floating Point in T.F. field"},
    {"comma in gf", [](MainFields& f) { f.gf1 = "0,5"; }, OutcomeKind::Message, "Invalid Floating Point in G.F. field"},
    {"blank in distance", [](MainFields& f) { f.dist1 = " 5"; }, OutcomeKind::Message,
     "Invalid Floating Point in Distance field"},
    {"two points in voltage", [](MainFields& f) { f.voltage1 = "4.0.0"; }, OutcomeKind::Message,
     "Invalid Floating Point in Voltage field"},
    {"exponent in drop", [](MainFields& f) { f.DU1 = "1e0"; }, OutcomeKind::Message,
     "Invalid Floating Point in Voltage Drop field"},
    {"tf text checked before gf range", [](MainFields& f) { f.tf1 = "ab", f.gf1 = "2"; }, OutcomeKind::Message,
     "Invalid Floating Point in T.F. field"},
    {"gf range before tf range", [](MainFields& f) { f.tf1 = "2", f.gf1 = "2"; }, OutcomeKind::Message, "Invalid G.F."},
    {"power below range", [](MainFields& f) { f.power = "0.0000001"; }, OutcomeKind::Message, "Invalid Power"},
    {"lone point power is 0", [](MainFields& f) { f.power = "."; }, OutcomeKind::Message, "Invalid Power"},
    {"power above range", [](MainFields& f) { f.power = "100000"; }, OutcomeKind::Message, "Invalid Power"},
    {"pf above 1", [](MainFields& f) { f.pf1 = "2"; }, OutcomeKind::Message, "Invalid Cos(PHI)"},
    {"tf below 0.3", [](MainFields& f) { f.tf1 = "0.2"; }, OutcomeKind::Message, "Invalid T.F."},
    {"voltage above 600", [](MainFields& f) { f.voltage1 = "601"; }, OutcomeKind::Message, "Invalid Voltage"},
    {"drop below 0.1", [](MainFields& f) { f.DU1 = "0.09"; }, OutcomeKind::Message, "Invalid Voltage Drop"},
    {"drop above 5", [](MainFields& f) { f.DU1 = "5.1"; }, OutcomeKind::Message, "Invalid Voltage Drop"},
    {"empty power: conversion error before ranges", [](MainFields& f) { f.power = "", f.pf1 = "9"; },
     OutcomeKind::Error, "'' is not a valid floating point value"},
    {"empty distance: error only after every range", [](MainFields& f) { f.dist1 = ""; }, OutcomeKind::Error,
     "'' is not a valid floating point value"},
    {"range messages come before the empty distance", [](MainFields& f) { f.dist1 = "", f.DU1 = "9"; },
     OutcomeKind::Message, "Invalid Voltage Drop"},
    {"zero voltage divides by zero", [](MainFields& f) { f.voltage1 = "0"; }, OutcomeKind::Error,
     "Floating point division by zero"},
    {"zero pf on AC divides by zero", [](MainFields& f) { f.pf1 = "0"; }, OutcomeKind::Error,
     "Floating point division by zero"},
    {"no cable chosen", [](MainFields& f) { f.ListBox1 = -1; }, OutcomeKind::Message, "Choose a Cable from list"},
    {"cable 2 under single phase", [](MainFields& f) { f.Supply = 1, f.ListBox1 = 2; }, OutcomeKind::Message,
     "Choose a Cable from list"},
    {"cable 6 under three phase", [](MainFields& f) { f.ListBox1 = 6; }, OutcomeKind::Message,
     "Choose a Cable from list"},
    {"no supply", [](MainFields& f) { f.Supply = -1; }, OutcomeKind::Message, "Choose a Supply"},
    {"supply beyond DC", [](MainFields& f) { f.Supply = 3; }, OutcomeKind::Message, "Choose a Supply"},
    {"too many cables", [](MainFields& f) { f.power = "99999", f.voltage1 = "0.000000001", f.dist1 = "0"; },
     OutcomeKind::Message, "Too many parallel cables required"},
    {"text past 255 characters is converted whole", [](MainFields& f) { f.dist1 = std::string(255, '1') + "x"; },
     OutcomeKind::Error, nullptr},
};

}  // namespace

// Each rejection, message or error, must leave the result fields unchanged.
TEST(Calculate, RejectionsLeaveTheResultsAsTheyWere) {
    for (const auto& r : Rejections) {
        SCOPED_TRACE(r.what);
        MainFields f = workedExample();
        // The result fields are seeded with values that a run could not produce, so any write to
        // them shows.
        f.current = "old";
        f.tnum1 = "9";
        r.change(f);
        // The copy is taken after the change, so `pf1` is compared with the changed text and not
        // the worked example's.
        const MainFields before = f;
        const CalcOutcome out = runCalculate(f);
        EXPECT_EQ(out.kind, r.kind);
        if (r.text) {
            EXPECT_EQ(out.text, r.text);
        }
        EXPECT_EQ(f.current, "old");
        EXPECT_EQ(f.tnum1, "9");
        // `pf1` is checked because the command can overwrite it, as the direct-current test below
        // shows.
        EXPECT_EQ(f.pf1, before.pf1);
    }
}

// The result fields hold the load current, each choice's cable count and size, and the drop
// percentage.
TEST(Calculate, WorkedExampleFillsTheSixResultFields) {
    MainFields f = workedExample();
    const CalcOutcome out = runCalculate(f);
    ASSERT_EQ(out.kind, OutcomeKind::Success);
    EXPECT_EQ(f.current, "180.427251732102");
    // The cable count is 4 for 1 run (3 + ceil(1/2)), and 11 for 3 runs.
    EXPECT_EQ(f.tnum1, "4");
    EXPECT_EQ(f.tcross1, "1x35mm2");
    EXPECT_EQ(f.vnum1, "11");
    EXPECT_EQ(f.vcross1, "1x185mm2");
    EXPECT_EQ(f.DU2, "2.65625");
    // The capacity choice was not adopted: the voltage-drop choice, with 3 runs, stood over 1 run.
    EXPECT_FALSE(out.numbers.CapacityAdopted);
    EXPECT_EQ(out.numbers.DropRuns, 3);
}

// Supply 0 accepts cables 0 to 5, and supplies 1 and 2 accept cables 0 and 1 only, as the
// rejections show. Multicore choices give a cable count of 1, supplies 1 and 2 a count of 2.
TEST(Calculate, ChoosesTheSupplyCalculationByListPosition) {
    const struct {
        int supply, cable;
        const char* capSize;
        const char* capCount;
    } cases[] = {
        {0, 0, "1x35mm2", "4"},    {0, 1, "1x70mm2", "4"},    {0, 2, "1x50mm2", "4"}, {0, 3, "1x70mm2", "4"},
        {0, 4, "3x50/25mm2", "1"}, {0, 5, "3x95/50mm2", "1"}, {1, 0, "1x95mm2", "2"}, {1, 1, "1x150mm2", "2"},
        {2, 0, "1x70mm2", "2"},    {2, 1, "1x120mm2", "2"},
    };
    // Each case changes only the supply and the cable on the worked example.
    for (const auto& c : cases) {
        MainFields f = workedExample();
        f.Supply = c.supply;
        f.ListBox1 = c.cable;
        ASSERT_EQ(runCalculate(f).kind, OutcomeKind::Success);
        EXPECT_EQ(f.tcross1, c.capSize) << c.supply << "/" << c.cable;
        EXPECT_EQ(f.tnum1, c.capCount) << c.supply << "/" << c.cable;
    }
}

// With supply 2, direct current, the power factor field is overwritten with "1".
TEST(Calculate, DirectCurrentSetsPowerFactorToOne) {
    MainFields f = workedExample();
    f.Supply = 2;
    f.pf1 = "0.5";
    ASSERT_EQ(runCalculate(f).kind, OutcomeKind::Success);
    // The field now holds "1" in place of "0.5".
    EXPECT_EQ(f.pf1, "1");

    // Also when the command then stops for want of a cable or at the division.
    for (const auto& change : std::initializer_list<std::function<void(MainFields&)>>{
             [](MainFields& g) { g.ListBox1 = -1; }, [](MainFields& g) { g.voltage1 = "0"; }}) {
        // The overwrite must already have happened when the command stops for a missing cable or
        // at the division by zero.
        MainFields g = workedExample();
        g.Supply = 2;
        g.pf1 = "0.5";
        change(g);
        EXPECT_NE(runCalculate(g).kind, OutcomeKind::Success);
        EXPECT_EQ(g.pf1, "1");
    }

    // A power factor out of range stops the command before that.
    MainFields h = workedExample();
    h.Supply = 2;
    h.pf1 = "2";
    EXPECT_EQ(runCalculate(h).text, "Invalid Cos(PHI)");
    EXPECT_EQ(h.pf1, "2");
}

// Laying 0 is in ground. Both -1 and 1 choose the in-air ratings and give the same size.
TEST(Calculate, LayingOtherThanZeroIsInAir) {
    MainFields ground = workedExample();
    MainFields none = workedExample();
    MainFields air = workedExample();
    // -1 must choose the same in-air size as 1.
    none.location = -1;
    air.location = 1;
    runCalculate(ground);
    runCalculate(none);
    runCalculate(air);
    EXPECT_EQ(none.tcross1, air.tcross1);
    EXPECT_EQ(ground.tcross1, "1x35mm2");
    EXPECT_EQ(air.tcross1, "1x50mm2");  // 170 A in air is too little for 180.4 A
}

// Every listed bound is inclusive and must calculate successfully.
TEST(Calculate, BoundsAreAdmitted) {
    const struct {
        // A pointer to member lets one loop set a different field in each case.
        std::string MainFields::*field;
        const char* value;
    } bounds[] = {
        {&MainFields::power, "0.000001"}, {&MainFields::power, "99999"},  {&MainFields::pf1, "1"},
        {&MainFields::gf1, "0.3"},        {&MainFields::gf1, "1"},        {&MainFields::tf1, "0.3"},
        {&MainFields::tf1, "1.5"},        {&MainFields::voltage1, "600"}, {&MainFields::DU1, "0.1"},
        {&MainFields::DU1, "5"},
    };
    for (const auto& b : bounds) {
        MainFields f = workedExample();
        // Only the named field is set to its bound; the rest stay the worked example's.
        f.*b.field = b.value;
        EXPECT_EQ(runCalculate(f).kind, OutcomeKind::Success) << b.value;
    }
}

// A lone "." converts to a distance of 0, which makes every drop 0.
TEST(Calculate, LonePointDistanceMakesEveryDropZero) {
    MainFields f = workedExample();
    f.dist1 = ".";
    ASSERT_EQ(runCalculate(f).kind, OutcomeKind::Success);
    EXPECT_EQ(f.DU2, "0");
    // With no drop, the voltage-drop choice takes the same size as the capacity choice.
    EXPECT_EQ(f.vcross1, f.tcross1);
}

// A full stop is appended only when the text lacks one.
TEST(Error, BoxTextEndsWithAFullStop) {
    EXPECT_EQ(errorBoxText("Floating point division by zero"), "Floating point division by zero.");
    EXPECT_EQ(errorBoxText("File not found."), "File not found.");
    // Empty text becomes a lone full stop.
    EXPECT_EQ(errorBoxText(""), ".");
}

// The size to install beside the recommendation: on both sides of each check's limit, none
// where no cable mends the failure, as a schedule row's cells and in the sheet; and the
// quantities of a small schedule, summed here by hand.

#include "core/numtext.h"
#include "core/schedule/quantities.h"
#include "core/schedule/rowsizer.h"
#include "core/working/installsize.h"
#include "core/working/working.h"
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace cablecalc;

namespace {

std::string text(double value) { return formatGeneral(value); }

// The worked example, 3 runs of 1x185mm2 (11 cables) of single-core copper laid flat in ground,
// Ib 180.43 A, with check inputs.
Working workedExample(CheckFields checks) {
    MainFields f = testsupport::workedExampleInputs();
    f.checks = std::move(checks);
    const testsupport::Calculated c = testsupport::calculated(f);
    EXPECT_EQ(c.outcome.kind, OutcomeKind::Success) << c.outcome.text;
    EXPECT_EQ(c.working.recommendedSize, "1x185mm2");  // the recommendation never moves
    EXPECT_EQ(c.working.recommendedRuns, 3);
    return c.working;
}

struct Expected {
    InstallKind kind;
    const char* size;
    std::int32_t runs, cables;
};

void expectInstall(const InstallSize& got, const Expected& want) {
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.runs, want.runs);
    EXPECT_EQ(got.cables, want.cables);
    EXPECT_EQ(got.none.empty(), want.kind != InstallKind::None);
}

// 3 runs of 1x185mm2 PVC: k2 S2 = 115^2 x 555^2. 1x240mm2 at 3 runs withstands 115^2 x 720^2,
// 1x300mm2 115^2 x 900^2; past that 4 runs of 1x240mm2 (960 mm2) are the fewest runs, smallest size.
TEST(InstallSize, WithstandOnBothSidesOfTheRecommendationsLimit) {
    const double limit = 115.0 * 115 * 555 * 555;
    const double at300 = 115.0 * 115 * 900 * 900;
    const struct {
        double energy;
        Expected install;
    } cases[] = {
        {limit, {InstallKind::Recommended, "1x185mm2", 3, 11}},
        {std::nextafter(limit * 1.000001, 0.0), {InstallKind::Larger, "1x240mm2", 3, 11}},
        {at300, {InstallKind::Larger, "1x300mm2", 3, 11}},
        // 3 x 4 + 4 / 2 = 14 cables for 4 runs.
        {at300 * 1.01, {InstallKind::Larger, "1x240mm2", 4, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text(c.energy));
        const Working w = workedExample({"pvc", "", "", text(c.energy), "", ""});
        expectInstall(w.install, c.install);
    }
    // From the fault current and time: 64 kA for 1 s is 4.096E9 A2s, just over the limit.
    expectInstall(workedExample({"pvc", "64", "1", "", "", ""}).install, {InstallKind::Larger, "1x240mm2", 3, 11});
    expectInstall(workedExample({"pvc", "63.8", "1", "", "", ""}).install,
                  {InstallKind::Recommended, "1x185mm2", 3, 11});
}

// Iz = 470 A x 3 = 1410 A for 1x185mm2 in ground; 1x240mm2 1620 A, 1x300mm2 1860 A; at 4 runs
// 1x185mm2 gives 1880 A. A fuse from 16 A has I2 = 1.6 In against 1.45 Iz.
TEST(InstallSize, OverloadOnBothSidesOfTheDevicesLimit) {
    const struct {
        const char* kind;
        double rating;
        Expected install;
    } cases[] = {
        {"breaker", 1410, {InstallKind::Recommended, "1x185mm2", 3, 11}},
        {"breaker", 1410.01, {InstallKind::Larger, "1x240mm2", 3, 11}},
        {"breaker", 1860, {InstallKind::Larger, "1x300mm2", 3, 11}},
        {"breaker", 1861, {InstallKind::Larger, "1x185mm2", 4, 14}},
        {"fuse", 1277.8125, {InstallKind::Recommended, "1x185mm2", 3, 11}},
        {"fuse", 1277.82, {InstallKind::Larger, "1x240mm2", 3, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + text(c.rating));
        expectInstall(workedExample({"", "", "", "", text(c.rating), c.kind}).install, c.install);
    }
}

// Every asked check at once: 5E9 A2s needs 3 runs of 1x240mm2 (615 mm2), a 1700 A breaker
// 1x300mm2 (1860 A); the larger of the two passes both.
TEST(InstallSize, PassesEveryAskedCheckAtOnce) {
    expectInstall(workedExample({"pvc", "", "", "5000000000", "1700", "breaker"}).install,
                  {InstallKind::Larger, "1x300mm2", 3, 11});
}

// A device below the load current fails whatever the cable: there is no size to install.
TEST(InstallSize, NoneWhereNoCableMendsTheFailure) {
    const Working w = workedExample({"", "", "", "", "100", "breaker"});
    expectInstall(w.install, {InstallKind::None, "", 0, 0});
    EXPECT_EQ(w.install.none, DeviceBelowLoadText);
    const std::string sheet = composeSheet(w, "");
    EXPECT_NE(sheet.find("\nSize to install\n---------------\n"
                         "  The recommendation, 3 runs of 1x185mm2, fails: overload protection.\n"
                         "  To install: none: the device rating is below the load current, which no\n"
                         "  cable size mends.\n"),
              std::string::npos)
        << sheet;
}

// DC, 700 A over 100 m of two-wire copper in ground: the current capacity's 2 runs of 1x120mm2
// drop 12.6 V. Within a permitted 12.8 V they are installed; against 11 V, 1x150mm2 drops
// 350 x 2 x 0.1 x 0.147 = 10.29 V; against 10.2 V that is too much and 1x185mm2 drops 8.19 V.
TEST(InstallSize, DropOnBothSidesOfThePermittedDrop) {
    const struct {
        const char* permitted;  // %, of 400 V
        Expected install;
    } cases[] = {
        {"3.2", {InstallKind::Recommended, "1x120mm2", 2, 4}},
        {"2.75", {InstallKind::Larger, "1x150mm2", 2, 4}},
        {"2.55", {InstallKind::Larger, "1x185mm2", 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permitted);
        const MainFields f = testsupport::fieldsOf({2, 0, 0, "280", "1", "1", "1", "100", "400", c.permitted});
        const testsupport::Calculated calc = testsupport::calculated(f);
        ASSERT_EQ(calc.outcome.kind, OutcomeKind::Success);
        EXPECT_EQ(calc.working.recommendedSize, "1x120mm2");
        expectInstall(calc.working.install, c.install);
    }
}

// The sheet names the size to install only where it differs: a passing row's sheet has no such
// part, a failing one says what fails and what to install, with runs added where they are.
TEST(InstallSize, TheSheetNamesItOnlyWhereItDiffers) {
    EXPECT_EQ(composeSheet(workedExample({}), "").find("Size to install"), std::string::npos);
    EXPECT_EQ(composeSheet(workedExample({"", "", "", "", "1410", "breaker"}), "").find("Size to install"),
              std::string::npos);

    const std::string more = composeSheet(workedExample({"", "", "", "", "1861", "breaker"}), "");
    EXPECT_NE(more.find("\nSize to install\n---------------\n"
                        "  The recommendation, 3 runs of 1x185mm2, fails: overload protection.\n"
                        "  No larger size passes every check at 3 runs, so runs are added.\n"
                        "  To install: 4 runs of 1x185mm2, 14 cables, the smallest that carries the\n"
                        "  current, meets the permitted drop and passes every asked check.\n"),
              std::string::npos)
        << more;
    const std::string both = composeSheet(workedExample({"pvc", "", "", "5000000000", "1700", "breaker"}), "");
    EXPECT_NE(both.find("fails: short-circuit withstand,\n  overload protection.\n"
                        "  To install: 3 runs of 1x300mm2, 11 cables,"),
              std::string::npos)
        << both;
}

const std::vector<std::string_view> Header{"project",  "power",      "pf",          "gf",       "tf",
                                           "distance", "voltage",    "drop",        "supply",   "laying",
                                           "cable",    "insulation", "let_through", "device_a", "device_kind"};

// A schedule row's runs and install cells, and how it says the two differ.
TEST(InstallSize, ScheduleRowCells) {
    const ScheduleLayout layout(Header);
    ScheduleRowSizer sizer(layout);
    const struct {
        const char* what;
        std::vector<std::string_view> row;
        const char *runs, *installRuns, *installCables, *installSize, *note, *recommendation, *install;
    } cases[] = {
        {"one run of two-wire cable",
         {"Fan", "5", "0.9", "1", "1", "40", "230", "3", "ac1", "air", "0", "", "", "", ""},
         "1",
         "1",
         "2",
         "1x6mm2",
         "",
         "1 run of 1x6mm2, 2 cables",
         "1 run of 1x6mm2, 2 cables"},
        {"one run of one 3.5-core cable",
         {"Lamp", "10", "0.8", "1", "1", "10", "400", "3", "0", "0", "4", "", "", "", ""},
         "1",
         "1",
         "1",
         "4x1.5mm2",
         "",
         "1 run of 4x1.5mm2, 1 cable",
         "1 run of 4x1.5mm2, 1 cable"},
        {"three runs",
         {"Pump", "100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "", ""},
         "3",
         "3",
         "11",
         "1x185mm2",
         "",
         "3 runs of 1x185mm2, 11 cables",
         "3 runs of 1x185mm2, 11 cables"},
        {"a larger size to install",
         {"Pump", "100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "1861", "breaker"},
         "3",
         "4",
         "14",
         "1x185mm2",
         "to install: larger",
         "3 runs of 1x185mm2, 11 cables",
         "4 runs of 1x185mm2, 14 cables"},
        {"none to install",
         {"Pump", "100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "100", "breaker"},
         "3",
         "",
         "",
         "none: the device rating is below the load current, which no cable size mends",
         "to install: none",
         "3 runs of 1x185mm2, 11 cables",
         "none: the device rating is below the load current, which no cable size mends"},
        {"the drop above the permitted, nothing asked",
         {"Feeder", "280", "1", "1", "1", "100", "400", "2.75", "dc", "ground", "0", "", "", "", ""},
         "2",
         "2",
         "4",
         "1x150mm2",
         "to install: larger",
         "2 runs of 1x120mm2, 4 cables",
         "2 runs of 1x150mm2, 4 cables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sizer.size(c.row)) << sizer.failure();
        EXPECT_EQ(sizer.runsCell(), c.runs);
        EXPECT_EQ(sizer.installRunsCell(), c.installRuns);
        EXPECT_EQ(sizer.installCablesCell(), c.installCables);
        EXPECT_EQ(sizer.installSizeCell(), c.installSize);
        EXPECT_EQ(sizer.installNote(), c.note);
        EXPECT_EQ(sizer.recommendationText(), c.recommendation);
        EXPECT_EQ(sizer.installText(), c.install);
    }
    EXPECT_FALSE(sizer.size(
        std::vector<std::string_view>{"Bad", "100", "2", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "", ""}));
    EXPECT_EQ(sizer.installNote(), "");
    EXPECT_EQ(sizer.recommendationText(), "");
}

// Lengths times runs and cables, per cable type and size to install, summed here by hand.
TEST(InstallSize, QuantitiesOfASmallSchedule) {
    const std::vector<std::vector<std::string_view>> rows{
        // 3 runs of 1x185mm2, 11 cables, 500 m, twice: route 2 x 1500 m, cables 2 x 5500 m.
        {"A", "100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "", ""},
        {"B", "100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "", ""},
        // 1 run of 1x6mm2 two-wire, 2 cables, 40 m: 40 m of route, 80 m of cable.
        {"C", "5", "0.9", "1", "1", "40", "230", "3", "ac1", "air", "0", "", "", "", ""},
        // Recommended 3 runs of 1x185mm2, but 5E9 A2s needs 1x240mm2: 1500 m and 5500 m of it.
        {"D", "100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "pvc", "5000000000", "", ""},
        // Left out: rejected, and a device below the load current.
        {"E", "100", "2", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "", ""},
        {"F", "100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "100", "breaker"},
        // Single-core copper under DC sums with the AC single-phase row's type: 2 runs of
        // 1x120mm2 would be 4 cables, but 2.75 % asks 1x150mm2: 200 m of route, 400 m of cable.
        {"G", "280", "1", "1", "1", "100", "400", "2.75", "dc", "ground", "0", "", "", "", ""},
    };
    const ScheduleLayout layout(Header);
    ScheduleRowSizer sizer(layout);
    ScheduleQuantities quantities;
    for (const auto& row : rows) {
        sizer.size(row);
        quantities.add(sizer);
    }
    EXPECT_EQ(quantities.rejected(), 1);
    EXPECT_EQ(quantities.withoutSize(), 1);
    EXPECT_EQ(quantitiesCsv(quantities.lines()),
              "cable_type,size,circuits,route_m,cable_m\n"
              "\"Single Core, Cu, Flat\",1x185mm2,2,3000,11000\n"
              "\"Single Core, Cu, Flat\",1x240mm2,1,1500,5500\n"
              "\"Single Core, Cu\",1x6mm2,1,40,80\n"
              "\"Single Core, Cu\",1x150mm2,1,200,400\n");
    // A ';' file's quantities keep its separator and decimal comma.
    EXPECT_EQ(quantitiesCsv({{"3.5 Core, Al", "3x25/16mm2", 1, 12.5, 12.5}}, ';', ','),
              "cable_type;size;circuits;route_m;cable_m\n3.5 Core, Al;3x25/16mm2;1;12,5;12,5\n");
}

}  // namespace

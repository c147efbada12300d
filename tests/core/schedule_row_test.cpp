// A schedule row sized as cablesize --batch sizes it: its status and its result texts,
// choices read by index or name, and every way a row is rejected.

#include "core/choices.h"
#include "core/schedule/rowsizer.h"
#include "core/schedule/scheduleworkbook.h"
#include "core/working/working.h"
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace cablecalc;

namespace {

using Cells = std::vector<std::string_view>;

// Eleven columns in the plain order, so the cells of each RowCase below line up with them by
// position.
const Cells Header{"project", "power", "distance", "voltage", "drop", "pf", "gf", "tf", "supply", "laying", "cable"};

// One schedule row, the status it must get, and the one text that tells it apart.
struct RowCase {
    const char* what;
    Cells row;
    RowStatus status;
    std::string governedOrFailure;  // "governed by" of a sized row, the failure of a rejected one
};

// The first three rows size and the rest are rejected; later tests take Cases[0] as a sized row
// and Cases[3] as a rejected one, so reordering this list changes what they test.
const RowCase Cases[] = {
    {"worked example: the drop governs",
     {"Pump", "100", "500", "400", "3", "0.8", "1", "1", "0", "0", "0"},
     RowStatus::VoltageDrop,
     "voltage drop"},
    {"short route: the capacity choice stands",
     {"Fan", "60", "20", "400", "5", "0.9", "1", "1", "ac3", "air", "1"},
     RowStatus::CurrentCapacity,
     "current capacity"},
    {"DC: the current governs above the permitted drop",
     {"Feeder", "280", "100", "400", "2.75", "1", "1", "1", "dc", "ground", "0"},
     RowStatus::DropAbovePermitted,
     "current capacity"},
    {"a supply by no known name",
     {"P", "1", "1", "400", "3", "1", "1", "1", "ac4", "0", "0"},
     RowStatus::Rejected,
     "supply: not an index or a known name: ac4"},
    {"a supply out of range",
     {"P", "1", "1", "400", "3", "1", "1", "1", "5", "0", "0"},
     RowStatus::Rejected,
     "supply: 5 is out of range; it takes 0 (ac3), 1 (ac1) or 2 (dc)."},
    {"a laying out of range",
     {"P", "1", "1", "400", "3", "1", "1", "1", "0", "-1", "0"},
     RowStatus::Rejected,
     "laying: -1 is out of range; it takes 0 (ground) or 1 (air)."},
    {"a cable beyond its supply's list",
     {"P", "1", "1", "230", "3", "1", "1", "1", "ac1", "0", "2"},
     RowStatus::Rejected,
     "cable: 2 is out of range; under AC Single Phase it takes 0 to 1."},
    {"no cable",
     {"P", "1", "1", "400", "3", "1", "1", "1", "0", "0", ""},
     RowStatus::Rejected,
     "Choose a Cable from list"},
    {"a factor out of range",
     {"P", "1", "1", "400", "3", "1.2", "1", "1", "0", "0", "0"},
     RowStatus::Rejected,
     "Invalid Cos(PHI)"},
    {"a zero voltage",
     {"P", "1", "1", "0", "3", "1", "1", "1", "0", "0", "0"},
     RowStatus::Rejected,
     "Floating point division by zero."},
};

// The row's cell of a result column, by its name.
std::string_view resultCell(const ScheduleRowSizer& sizer, std::string_view name) {
    // Fills every result cell, then picks one by name through scheduleResultColumns(), which works
    // only because results() writes the cells in that list's order.
    std::vector<std::string_view> cells;
    sizer.results(cells);
    const auto columns = scheduleResultColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) return cells[i];
    // An unknown name fails the current test and returns an empty view, so a misspelt column name
    // cannot pass silently.
    ADD_FAILURE() << "no result column " << name;
    return {};
}

TEST(ScheduleRow, StatusAndTextsOfEachKindOfRow) {
    const ScheduleLayout layout(Header);
    // One sizer serves every case, so a rejected row sized after a sized one shows whether old
    // results leak.
    ScheduleRowSizer sizer(layout);
    for (const RowCase& c : Cases) {
        SCOPED_TRACE(c.what);
        // size() reports true for every status but Rejected.
        EXPECT_EQ(sizer.size(c.row), c.status != RowStatus::Rejected);
        EXPECT_EQ(sizer.status(), c.status);
        const auto columns = scheduleResultColumns();
        std::vector<std::string_view> cells;
        sizer.results(cells);
        // Even a rejected row gives one cell per result column.
        ASSERT_EQ(cells.size(), columns.size());
        if (c.status == RowStatus::Rejected) {
            EXPECT_EQ(resultCell(sizer, "error"), c.governedOrFailure);
            // Only the columns a rejected row fills hold anything, never the last sized row's results.
            for (std::size_t i = 0; i < columns.size(); ++i)
                EXPECT_EQ(!cells[i].empty(), columns[i].rejected) << columns[i].name;
        } else {
            EXPECT_EQ(resultCell(sizer, "governed_by"), c.governedOrFailure);
            EXPECT_EQ(resultCell(sizer, "error"), "");
            // The "current" and "recommended_size" cells carry the same texts as the fields
            // current and vcross1.
            EXPECT_EQ(resultCell(sizer, "current"), sizer.fields().current);
            EXPECT_EQ(resultCell(sizer, "recommended_size"), sizer.fields().vcross1);
            // The columns a workbook types as numbers are those whose cells are numbers.
            for (std::size_t i = 0; i < columns.size(); ++i)
                EXPECT_EQ(columns[i].number, workbookNumber(cells[i], '.').has_value()) << columns[i].name;
        }
    }
}

// A row whose asked withstand or overload check fails has a status of its own, even when the
// drop is above the permitted too; the drop alone keeps its status, and a rejected row stays so.
TEST(ScheduleRow, AFailedCheckIsAStatusOfItsOwn) {
    // Sixteen columns including the check inputs; an empty input cell means that input is not
    // given.
    const Cells header{"power",   "pf",          "gf",       "tf",         "distance",   "voltage",
                       "drop",    "supply",      "laying",   "cable",      "insulation", "fault_ka",
                       "fault_s", "let_through", "device_a", "device_kind"};
    // The first sentence of the checks cell whenever insulation and fault current are given
    // without a clearing time or let-through energy; a time of 9 s, outside 0.01 to 5, counts as
    // not given.
    const std::string noTime =
        "short-circuit withstand not asked: give the fault clearing time t or the let-through energy I2t";
    // Order matters: the fourth case repeats the first right after a failed withstand, showing
    // that one sizer drops the previous row's CheckFailed.
    const struct {
        const char* what;
        Cells row;
        RowStatus status;
        std::string checks;  // the checks cell
    } cases[] = {
        {"nothing asked",
         {"100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "", "", "", ""},
         RowStatus::VoltageDrop,
         "ok"},
        {"withstand and overload pass",
         {"100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "xlpe", "1", "0.1", "", "200", "breaker"},
         RowStatus::VoltageDrop,
         "ok"},
        {"withstand fails",
         {"100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "pvc", "64", "1", "", "", ""},
         RowStatus::CheckFailed,
         "short-circuit withstand"},
        {"nothing asked, after a row whose check failed",
         {"100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "", "", "", ""},
         RowStatus::VoltageDrop,
         "ok"},
        {"overload fails",
         {"100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "", "", "1411", "fuse"},
         RowStatus::CheckFailed,
         "overload protection"},
        {"drop above alone",
         {"160", "0.85", "0.75", "0.94", "200", "400", "4", "0", "0", "5", "", "", "", "", "", ""},
         RowStatus::DropAbovePermitted,
         "voltage drop above the permitted"},
        {"drop above and overload fails",
         {"160", "0.85", "0.75", "0.94", "200", "400", "4", "0", "0", "5", "", "", "", "", "5000", "breaker"},
         RowStatus::CheckFailed,
         "overload protection; voltage drop above the permitted"},
        {"an input not taken asks nothing",
         {"100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "pvc", "64", "9", "", "", ""},
         RowStatus::VoltageDrop,
         noTime + ". Fault clearing time t must be a number from 0.01 to 5 s."},
        {"two inputs not taken, a sentence each",
         {"100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "paper", "", "", "", "", "mcb"},
         RowStatus::VoltageDrop,
         "Insulation must be pvc or xlpe. Device kind must be breaker or fuse."},
        {"insulation and fault current without the time",
         {"100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "pvc", "64", "", "", "", ""},
         RowStatus::VoltageDrop,
         noTime},
        {"the device kind alone",
         {"100", "0.8", "1", "1", "500", "400", "3", "0", "0", "0", "", "", "", "", "", "fuse"},
         RowStatus::VoltageDrop,
         "overload protection not asked: give the device rating In"},
        {"rejected",
         {"100", "2", "1", "1", "500", "400", "3", "0", "0", "0", "pvc", "64", "1", "", "", ""},
         RowStatus::Rejected,
         ""},
    };
    const ScheduleLayout layout(header);
    ScheduleRowSizer sizer(layout);
    // When a check fails and the drop is also above the permitted, CheckFailed wins, and the
    // checks cell names the failed check first, then the drop, joined by "; ". Inputs that are not
    // taken become sentences ending in a full stop, while the status stays whatever the sizing
    // gave.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The result of size() is ignored here; the rejected case is told apart by its status, and
        // its checks cell is empty.
        sizer.size(c.row);
        // Printing the checks cell on a status mismatch shows which check the sizer took as
        // failed.
        EXPECT_EQ(sizer.status(), c.status) << resultCell(sizer, "checks");
        EXPECT_EQ(resultCell(sizer, "checks"), c.checks);
    }
    // The word shown for a CheckFailed row.
    EXPECT_STREQ(rowStatusWord(RowStatus::CheckFailed), "check failed");
}

// The working pane sizes its row with the working recorded; a rejected row records none.
TEST(ScheduleRow, WorkingIsRecordedOnlyForASizedRow) {
    const ScheduleLayout layout(Header);
    ScheduleRowSizer sizer(layout);
    Working working;
    // Cases[0] is the worked example, sized with a Working to record into.
    ASSERT_TRUE(sizer.size(Cases[0].row, &working));
    EXPECT_FALSE(working.chart.empty());
    // The recorded working reaches the same recommended size as the fields.
    EXPECT_EQ(working.recommendedSize, sizer.fields().vcross1);
    Working none;
    // Cases[3] is refused at its supply, "ac4", so the fresh Working must come back with no chart.
    EXPECT_FALSE(sizer.size(Cases[3].row, &none));
    EXPECT_TRUE(none.chart.empty());
}

// A row sized without its working records none; its checks and checks cell must still be
// the ones the working gives, whether checks were asked, failed, or given bad inputs.
TEST(ScheduleRow, ChecksWithoutTheWorkingAreTheWorkingsChecks) {
    // Sixteen columns, the check inputs without let_through, so each case asks whichever checks
    // its cells fill.
    const Cells header{"project", "power",  "distance", "voltage",    "drop",     "pf",      "gf",       "tf",
                       "supply",  "laying", "cable",    "insulation", "fault_ka", "fault_s", "device_a", "device_kind"};
    const struct {
        const char* what;
        Cells row;
    } cases[] = {
        {"nothing asked, the drop met",
         {"Pump", "100", "500", "400", "3", "0.8", "1", "1", "0", "0", "0", "", "", "", "", ""}},
        {"nothing asked, the drop above the permitted",
         {"Feeder", "280", "100", "400", "2.75", "1", "1", "1", "dc", "ground", "0", "", "", "", "", ""}},
        {"both asked",
         {"Fan", "60", "20", "400", "5", "0.9", "1", "1", "ac3", "air", "1", "xlpe", "10", "0.1", "100", "breaker"}},
        {"a bad input", {"Fan", "60", "20", "400", "5", "0.9", "1", "1", "ac3", "air", "1", "", "", "", "lots", ""}},
    };
    const ScheduleLayout layout(header);
    ScheduleRowSizer sizer(layout);
    // Each row is sized twice by the same sizer, first without a Working and then with one;
    // lightCell is copied into a std::string so the first sizing's text survives the second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sizer.size(c.row));
        // Checks is kept by value, so the comparisons use what the light sizing computed.
        const Checks light = sizer.checks();
        const std::string lightCell(sizer.checksCell());
        Working working;
        ASSERT_TRUE(sizer.size(c.row, &working));
        const Checks& full = working.checks;
        // Comparing after the second sizing shows that the recorded sizing writes the same checks
        // cell as the light one.
        EXPECT_EQ(lightCell, sizer.checksCell());
        EXPECT_EQ(light.failedNames(), full.failedNames());
        EXPECT_EQ(light.failureSummary(), full.failureSummary());
        // The "a bad input" case has device_a "lots", so both sizings must report the same input
        // problem.
        EXPECT_EQ(light.inputProblems, full.inputProblems);
        EXPECT_EQ(light.withstand.missing, full.withstand.missing);
        EXPECT_EQ(light.overload.missing, full.overload.missing);
        // Even with nothing asked, the drop check is filled in, and it must agree field by field.
        EXPECT_EQ(light.drop.passed, full.drop.passed);
        EXPECT_EQ(light.drop.drop, full.drop.drop);
        EXPECT_EQ(light.drop.allowed, full.drop.allowed);
        EXPECT_EQ(light.drop.dropPercent, full.drop.dropPercent);
        EXPECT_EQ(light.drop.permittedPercent, full.drop.permittedPercent);
        EXPECT_EQ(light.drop.runs, full.drop.runs);
        EXPECT_EQ(light.drop.passingSize, full.drop.passingSize);
    }
}

// Rows are sized one after another by one sizer: nothing of a row carries into the next.
TEST(ScheduleRow, EachRowStartsFromAFreshWindow) {
    // The first row is DC, laid in air, cable 1, and is governed by current capacity.
    const ScheduleLayout layout(Header);
    ScheduleRowSizer sizer(layout);
    ASSERT_TRUE(sizer.size(Cells{"DC", "2", "50", "110", "2", "0.5", "1", "1", "2", "1", "1"}));
    ASSERT_EQ(sizer.status(), RowStatus::CurrentCapacity);
    // The second row leaves supply and laying blank; they must come back as start values rather
    // than the DC row's choices.
    EXPECT_TRUE(sizer.size(Cells{"Pump", "100", "500", "400", "3", "0.8", "1", "1", "", "", "0"}));
    EXPECT_EQ(sizer.status(), RowStatus::VoltageDrop);
    // Supply 0 replaces the previous row's 2, and the cable list has the six entries of supply 0's
    // list.
    EXPECT_EQ(sizer.fields().Supply, 0);
    EXPECT_EQ(sizer.fields().location, 1);
    EXPECT_EQ(sizer.fields().cables.size(), 6u);
    // pf1 keeps this row's cell text "0.8", not the previous row's "0.5".
    EXPECT_EQ(sizer.fields().pf1, "0.8");
}

// A column the schedule lacks is the start value: an empty field.
TEST(ScheduleRow, AMissingColumnIsTheStartValue) {
    // No project and no pf column; "note" is carried through.
    const Cells header{"power", "distance", "voltage", "drop", "gf", "tf", "cable", "note"};
    const ScheduleLayout layout(header);
    ScheduleRowSizer sizer(layout);
    EXPECT_FALSE(sizer.size(Cells{"100", "500", "400", "3", "1", "1", "0", "kept"}));
    // The failure names the missing column rather than just calling the value empty.
    EXPECT_EQ(sizer.failure(), "pf: no value: the schedule has no pf column");
    EXPECT_EQ(sizer.fields().projectname, "");
}

// A number cell that holds no number names its column and what it holds.
TEST(ScheduleRow, ARowWithoutANumberNamesItsColumn) {
    // No project column, so the cells start with power.
    const Cells header{"power", "pf", "gf", "tf", "distance", "voltage", "drop", "cable"};
    const ScheduleLayout layout(header);
    ScheduleRowSizer sizer(layout);
    const struct {
        Cells row;
        const char* failure;
    } cases[] = {
        {{"", "0.8", "1", "1", "500", "400", "3", "0"}, "power: no value"},
        {{"100", "0.8", "1", "1", "500", "", "3", "0"}, "voltage: no value"},
        {{"100", "0.8", "1", "1", "", "400", "3", "0"}, "distance: no value"},
    };
    // An empty number cell fails as "no value" under its column's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        EXPECT_FALSE(sizer.size(c.row));
        EXPECT_EQ(sizer.failure(), c.failure);
    }
    // Digits beyond any number's range.
    const std::string huge(400, '9');
    // Four hundred nines overflow a double, so the drop cell is refused with its text quoted.
    EXPECT_FALSE(sizer.size(Cells{"100", "0.8", "1", "1", "500", "400", huge, "0"}));
    EXPECT_EQ(sizer.failure(), "drop: '" + huge + "' is not a number");
    // The same sizer then sizes a good row, so a refusal leaves nothing behind.
    EXPECT_TRUE(sizer.size(Cells{"100", "0.8", "1", "1", "500", "400", "3", "0"}));
}

// Seventeen columns in the plain order; later tests change cells by index here: 2 distance, 4
// drop, 5 pf, 12 fault_ka, 13 fault_s, 14 let_through, 15 device_a.
const Cells AllColumns{"project",  "power",   "distance",    "voltage",  "drop",       "pf",
                       "gf",       "tf",      "supply",      "laying",   "cable",      "insulation",
                       "fault_ka", "fault_s", "let_through", "device_a", "device_kind"};

// What the window shows and copies of a choice (its item text or title), and a check input with
// blanks around it, size the row as the plain cell does.
TEST(ScheduleRow, ShownNamesAndBlanksAroundCheckInputsSizeAsThePlainCells) {
    // Each plain row holds indexes or short names, and its given row holds the texts the window
    // shows for the same choices.
    const struct {
        const char* what;
        Cells plain, given;
    } cases[] = {
        {"item texts and titles",
         {"Pump", "100", "500", "400", "3", "0.8", "1", "1", "0", "0", "0", "pvc", "64", "1", "", "1500", "breaker"},
         {"Pump", "100", "500", "400", "3", "0.8", "1", "1", "AC 3 Phase", "In Ground", "Single Core, Cu, Flat",
          "PVC (70 °C)", "64", "1", "", "1500", "Circuit breaker"}},
        {"item texts of a two-wire supply, any letter case",
         {"Lift", "2", "50", "110", "2", "0.5", "1", "1", "2", "1", "1", "xlpe", "", "", "", "", "fuse"},
         {"Lift", "2", "50", "110", "2", "0.5", "1", "1", "DC", "in air", "Single Core, Al", "XLPE/EPR (90 °C)", "", "",
          "", "", "gG fuse"}},
        {"the trefoil item the start list writes with a blank",
         {"Fan", "60", "20", "400", "5", "0.9", "1", "1", "", "air", "2", "", "", "", "", "", ""},
         {"Fan", "60", "20", "400", "5", "0.9", "1", "1", "", "air", "Single Core, Cu, Trefoil", "", "", "", "", "",
          ""}},
        {"blanks around check inputs",
         {"Pump", "100", "500", "400", "3", "0.8", "1", "1", "0", "0", "0", "", "", "", "", "1411", "fuse"},
         {"Pump", "100", "500", "400", "3", "0.8", "1", "1", "0", "0", "0", " ", "", "", "", " 1411", "fuse\t"}},
    };
    const ScheduleLayout layout(AllColumns);
    ScheduleRowSizer sizer(layout);
    // Each case sizes the plain row first and keeps its status, checks cell and fields, then sizes
    // the given row with the same sizer and compares.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sizer.size(c.plain)) << sizer.failure();
        const RowStatus status = sizer.status();
        const std::string checks(sizer.checksCell());
        const MainFields fields = sizer.fields();
        ASSERT_TRUE(sizer.size(c.given)) << sizer.failure();
        EXPECT_EQ(sizer.status(), status);
        EXPECT_EQ(sizer.checksCell(), checks);
        EXPECT_EQ(sizer.fields().Supply, fields.Supply);
        EXPECT_EQ(sizer.fields().location, fields.location);
        EXPECT_EQ(sizer.fields().ListBox1, fields.ListBox1);
        EXPECT_EQ(sizer.fields().vcross1, fields.vcross1);
        EXPECT_EQ(sizer.fields().checks, fields.checks);  // taken by name, as the main window holds them
    }
    // The last case's trimmed " 1411" and "fuse\t" must ask the overload check, which fails for a
    // 1411 A fuse on this row, so blanks that stopped the input being read would show here as a
    // status other than CheckFailed.
    EXPECT_EQ(RowStatus::CheckFailed, [&] {
        sizer.size(cases[3].given);
        return sizer.status();
    }());

    // A cable's item text is one of its own supply's list.
    EXPECT_FALSE(sizer.size(
        Cells{"Lift", "2", "50", "110", "2", "0.5", "1", "1", "dc", "1", "3.5 Core, Cu", "", "", "", "", "", ""}));
    // "3.5 Core, Cu" is not in the DC list, so under dc it is neither an index nor a known name.
    EXPECT_EQ(sizer.failure(), "cable: not an index or a known name: 3.5 Core, Cu");
}

// In a ';' file the comma is the decimal mark: a point in a number is no decimal mark there,
// and its row is refused with the field's message rather than sized with another number.
TEST(ScheduleRow, APointInANumberOfACommaFileRefusesTheRow) {
    // A good row of a ';' file: "1,000" reads as 1 with the comma as mark, and "0,8" as 0.8.
    const Cells good{"Pump", "100", "1,000", "400", "3", "0,8", "1", "1", "0", "0", "0", "", "", "", "", "", ""};
    const struct {
        std::size_t cell;
        const char* text;
        const char* failure;
    } cases[] = {
        {2, "1.000", "Invalid Floating Point in Distance field (this file's decimal mark is the comma)"},
        {5, "0.8", "Invalid Floating Point in P.F. field (this file's decimal mark is the comma)"},
        {4, "2.5,1", "Invalid Floating Point in Voltage Drop field (this file's decimal mark is the comma)"},
        {15, "1.5", "Device rating In must be a number from 0.1 to 100000 A (this file's decimal mark is the comma)."},
        {12, "10.000",
         "Fault current Ik must be a number from 0.001 to 200 kA (this file's decimal mark is the comma)."},
    };
    const ScheduleLayout layout(AllColumns);
    // The second argument is the decimal mark the sizer reads numbers with.
    ScheduleRowSizer sizer(layout, ',');
    ASSERT_TRUE(sizer.size(good)) << sizer.failure();
    // Fields hold numbers with a point whatever the file's mark, so "1,000" becomes "1.000".
    EXPECT_EQ(sizer.fields().dist1, "1.000");
    EXPECT_EQ(sizer.fields().pf1, "0.8");
    // Each case puts a point into one number cell of the good row; circuit fields are refused with
    // the field's own message and check inputs with the check's range sentence, each ending with
    // the note on the comma.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Cells row = good;
        row[c.cell] = c.text;
        EXPECT_FALSE(sizer.size(row));
        EXPECT_EQ(sizer.status(), RowStatus::Rejected);
        EXPECT_EQ(sizer.failure(), c.failure);
    }
    // The project and the choices are no numbers: a point there is text.
    Cells named = good;
    // The project cell is text, so "P.1" passes without being read as a number.
    named[0] = "P.1";
    EXPECT_TRUE(sizer.size(named)) << sizer.failure();
}

// The one reading of a number cell, as the row is sized with it.
TEST(ScheduleRow, NumberCellsReadWithTheFilesDecimalMark) {
    // Each cell is paired with the file's mark and the value it reads as, nullopt where it is
    // refused.
    const struct {
        const char* cell;
        char mark;
        std::optional<double> value;
    } cases[] = {
        {"2,5", ',', 2.5}, {"12,5", ',', 12.5},          {"10", ',', 10},         {"1.000", ',', std::nullopt},
        {"1.5", '.', 1.5}, {"1,5", '.', std::nullopt},   {"", '.', std::nullopt}, {"x", ',', std::nullopt},
        {",5", ',', 0.5},  {"1,2,3", ',', std::nullopt},
    };
    // ",5" reads as 0.5, a leading mark needing no digit before it, while a second mark, as in
    // "1,2,3", or the other mark, as in "1.000" under ',', refuses the cell.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(scheduleCellNumber(c.cell, c.mark), c.value);
    }
    // numberCellText goes the other way, writing a point-decimal field text with the file's mark.
    EXPECT_EQ(numberCellText("1.5", ','), "1,5");
    EXPECT_EQ(numberCellText("1.5", '.'), "1.5");
}

// In a ';' file the checks' numbers take the decimal comma as the circuit's do: a fuse of
// 31,5 A is 31.5 A, not an input refused.
TEST(ScheduleRow, CheckNumbersOfACommaFileTakeTheComma) {
    // Every check input but insulation and device kind is blank, so each case fills just one
    // number.
    const Cells plain{"Pump", "100", "500", "400", "3", "0,8", "1", "1", "0", "0", "0", "pvc", "", "", "", "", "fuse"};
    const struct {
        std::size_t cell;
        const char* text;
        // A pointer to the CheckFields member the case's cell feeds, so one loop covers all four
        // inputs.
        std::string CheckFields::*field;
        const char* value;
    } cases[] = {
        {15, "31,5", &CheckFields::deviceRating, "31.5"},
        {12, "6,3", &CheckFields::faultCurrent, "6.3"},
        {13, "0,4", &CheckFields::faultTime, "0.4"},
        {14, "2500,5", &CheckFields::letThrough, "2500.5"},
    };
    const ScheduleLayout layout(AllColumns);
    ScheduleRowSizer sizer(layout, ',');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Cells row = plain;
        row[c.cell] = c.text;
        ASSERT_TRUE(sizer.size(row)) << sizer.failure();
        // The comma in the cell comes back as a point in the field, as circuit numbers do.
        EXPECT_EQ(sizer.fields().checks.*c.field, c.value);
        // No input problem means the comma was taken as a decimal mark, not refused.
        EXPECT_EQ(sizer.checks().inputProblems, std::vector<std::string>{});
    }
}

// A circuit goes into a schedule as cells that size back to its fields, the checks' inputs
// too, whatever the schedule's columns, their order and its decimal mark.
TEST(ScheduleRow, RowCellsOfACircuitSizeBackToItsFields) {
    // The worked example with a fractional distance and cable 2, so the decimal mark and a
    // non-zero choice both show in the cells.
    MainFields circuit = testsupport::workedExampleInputs("Pump, north");
    circuit.dist1 = "500.5";
    // selectSupply picks supply 0, which the cells write as index "0".
    selectSupply(circuit, 0);
    circuit.ListBox1 = 2;
    // Check inputs in CheckFields order, matching the last six cells of the first case:
    // insulation, fault current, fault time, let-through, device rating, device kind.
    circuit.checks = {"xlpe", "10", "0.1", "", "200", "breaker"};
    const struct {
        const char* what;
        Cells header;
        char mark;
        std::vector<std::string> cells;
    } cases[] = {
        {"every column",
         AllColumns,
         '.',
         {"Pump, north", "100", "500.5", "400", "3", "0.8", "1", "1", "0", "0", "2", "xlpe", "10", "0.1", "", "200",
          "breaker"}},
        {"a ';' file, other columns between and in another order",
         {"device_a", "note", "pf", "project", "distance", "cable", "supply", "laying", "power", "voltage", "drop",
          "gf", "tf", "insulation", "fault_ka", "fault_s", "device_kind"},
         ',',
         {"200", "", "0,8", "Pump, north", "500,5", "2", "0", "0", "100", "400", "3", "1", "1", "xlpe", "10", "0,1",
          "breaker"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScheduleLayout layout(c.header);
        // scheduleRowCells writes one text per header column in the header's order, with numbers
        // in the file's mark and an empty cell for a column not ours, such as "note".
        const std::vector<std::string> cells = scheduleRowCells(circuit, layout, c.header.size(), c.mark);
        EXPECT_EQ(cells, c.cells);
        ScheduleRowSizer sizer(layout, c.mark);
        // Sizing the written cells back must rebuild the circuit's fields, so writer and reader
        // agree on every column and mark.
        ASSERT_TRUE(sizer.size(Cells(cells.begin(), cells.end()))) << sizer.failure();
        const MainFields& back = sizer.fields();
        EXPECT_EQ(back.projectname, circuit.projectname);
        EXPECT_EQ(back.dist1, circuit.dist1);
        EXPECT_EQ(back.pf1, circuit.pf1);
        EXPECT_EQ(back.ListBox1, circuit.ListBox1);
        EXPECT_EQ(back.location, circuit.location);
        EXPECT_EQ(back.checks, circuit.checks);
    }
}

// Choices are read either as an index or as a name, where the name is a short word or the item
// text the window shows.
TEST(ScheduleRow, ChoiceNamesAndIndexes) {
    EXPECT_EQ(supplyIndex("dc"), 2);
    EXPECT_EQ(supplyIndex("DC"), 2);  // names in any letter case, as on the command line
    EXPECT_EQ(supplyIndex("1"), 1);
    EXPECT_EQ(supplyIndex("ac4"), std::nullopt);
    EXPECT_EQ(layingIndex("ground"), 0);
    EXPECT_EQ(layingIndex("Air"), 1);
    EXPECT_EQ(supplyIndex("AC Single Phase"), 1);  // the item texts the window shows
    EXPECT_EQ(layingIndex("In Ground"), 0);
    // A cable name is looked up in the list of the supply given second: "Single Core, Al" is item
    // 1 under supply 1 but absent under supply 0.
    EXPECT_EQ(cableIndex("3.5 Core, Al", 0), 5);
    EXPECT_EQ(cableIndex("Single Core, Al", 1), 1);
    EXPECT_EQ(cableIndex("Single Core, Al", 0), std::nullopt);  // not in the three-phase list
    // A digit string is taken as an index.
    EXPECT_EQ(cableIndex("4", 0), 4);
    EXPECT_EQ(integerText("3"), 3);
    // integerText takes digits only, so a trailing blank or an empty text gives nullopt.
    EXPECT_EQ(integerText("3 "), std::nullopt);
    EXPECT_EQ(integerText(""), std::nullopt);
}

}  // namespace

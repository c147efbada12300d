// Schedule columns: found by name in any order, others carried through, none named twice.

#include "core/schedule/csvreader.h"
#include "core/schedule/schedulelayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

using namespace cablecalc;

namespace {

using Cells = std::vector<std::string_view>;

// Every header name here is ours except "note" and "Supply", but they come shuffled, so each
// ScheduleColumn is looked up by where its name sits; Project is the ninth header cell, so cell()
// hands back row[8], "Pump, house", comma and all.
TEST(ScheduleLayout, FindsEachColumnByNameInAnyOrder) {
    const Cells header{"note",     "tf",    "gf",      "pf",    "drop",   "voltage",
                       "distance", "power", "project", "cable", "laying", "Supply"};
    const Cells row{"n", "1.1", "0.9", "0.8", "3", "400", "500", "100", "Pump, house", "4", "ground", "dc"};
    const ScheduleLayout layout(header);
    const std::pair<ScheduleColumn, std::optional<std::string_view>> expected[] = {
        {ScheduleColumn::Project, "Pump, house"},
        {ScheduleColumn::Power, "100"},
        {ScheduleColumn::Distance, "500"},
        {ScheduleColumn::Voltage, "400"},
        {ScheduleColumn::Drop, "3"},
        {ScheduleColumn::Pf, "0.8"},
        {ScheduleColumn::Gf, "0.9"},
        {ScheduleColumn::Tf, "1.1"},
        {ScheduleColumn::Laying, "ground"},
        {ScheduleColumn::Cable, "4"},
        {ScheduleColumn::Supply, std::nullopt},  // names are matched exactly: "Supply" is carried through
    };
    // scheduleColumnName tags each failure with the column being checked, since one assertion
    // serves the whole loop.
    for (const auto& [column, cell] : expected) EXPECT_EQ(layout.cell(row, column), cell) << scheduleColumnName(column);
}

TEST(ScheduleLayout, RefusesAColumnOfOursNamedTwice) {
    EXPECT_NO_THROW(ScheduleLayout(Cells{"x", "power", "x"}));  // carried columns may repeat
    try {
        // The second argument is the line the error reports; a repeated column of ours makes the
        // constructor itself throw MalformedCsv.
        ScheduleLayout(Cells{"power", "x", "power"}, 4);
        // Reached only when the constructor did not throw, which would let a doubled "power" pass.
        FAIL() << "no error";
    } catch (const MalformedCsv& e) {
        EXPECT_STREQ(e.what(), "malformed CSV at line 4: column 'power' appears twice");
        EXPECT_EQ(e.line(), 4);
    }
}

TEST(ScheduleLayout, NamesTheColumnsThatResembleOursWithoutGuessing) {
    const std::pair<const char*, std::optional<ScheduleColumn>> cases[] = {
        {"Power", ScheduleColumn::Power},
        {"distanse", ScheduleColumn::Distance},
        {"PF", ScheduleColumn::Pf},
        {"voltgae", ScheduleColumn::Voltage},
        {"Projcet_", ScheduleColumn::Project},
        {"cables", ScheduleColumn::Cable},
        {"power", std::nullopt},
        {"project", std::nullopt},  // our own names, the first as any other
        {"device_kind", std::nullopt},
        {"note", std::nullopt},
        {"from", std::nullopt},
        {"to", std::nullopt},
        {"tag", std::nullopt},
        {"pg", std::nullopt},
        {"dorp_", std::nullopt},
        // At each length's limit: 1 slip up to five letters, 2 from six, none in two.
        {"drp", ScheduleColumn::Drop},
        {"cbale_", std::nullopt},
        {"suply_", ScheduleColumn::Supply},
        {"dstnce", ScheduleColumn::Distance},
        {"dstnc", std::nullopt},
        {"gff", std::nullopt},
        {"", std::nullopt},
    };
    // Names that are exactly ours, or like none of ours, give nullopt; a lookalike gives the
    // column it resembles, "Power" differing only in letter case and "drp" by one letter dropped
    // from "drop".
    for (const auto& [name, column] : cases) EXPECT_EQ(resembledColumn(name), column) << name;

    // "power" is read as Power from cell 1; "Power" and "distanse" are only lookalikes, so with
    // "note" they land among the extra cells 0, 2 and 3 and are carried through.
    const ScheduleLayout layout(Cells{"Power", "power", "note", "distanse"});
    ASSERT_EQ(layout.lookalikes().size(), 2u);
    EXPECT_EQ(lookalikeWarning(layout.lookalikes()[0]),
              "column 'Power' is not read as 'power' (carried through as it is)");
    // Lookalikes are listed in header order, so the second is the one at cell 3.
    EXPECT_EQ(layout.lookalikes()[1].cell, 3u);
    EXPECT_EQ(layout.lookalikes()[1].resembles, ScheduleColumn::Distance);
    EXPECT_EQ(layout.extraCells(), (std::vector<std::size_t>{0, 2, 3}));
    // cell() reads the position found for Power, here cell 1, not the first header name that
    // resembles power.
    EXPECT_EQ(layout.cell(Cells{"1", "2", "3", "4"}, ScheduleColumn::Power), "2");

    // A network's own column is no slip there, and is one in a schedule that is no network.
    EXPECT_TRUE(ScheduleLayout(Cells{"device_a", "device_ka", "fed_from"}).lookalikes().empty());
    // Without fed_from, the same two device columns yield one lookalike, so what counts as a slip
    // depends on the whole header.
    EXPECT_EQ(ScheduleLayout(Cells{"device_a", "device_ka"}).lookalikes().size(), 1u);
}

}  // namespace

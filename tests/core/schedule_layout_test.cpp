// Schedule columns: which field each fills, choices by index or name, what is left at
// the start value, and the faults of a header or a choice cell.

#include "core/schedule/csvreader.h"
#include "core/schedule/schedulelayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

using namespace cablecalc;

namespace {

using Cells = std::vector<std::string_view>;

MainFields applied(const Cells& header, const Cells& row) {
    MainFields fields;
    ScheduleLayout(header).apply(row, fields);
    return fields;
}

TEST(ScheduleLayout, PutsEachColumnIntoItsFieldAndLeavesTheRestAtStart) {
    const Cells header{"note", "tf", "gf", "pf", "drop", "voltage", "distance", "power", "project", "cable", "laying"};
    const Cells row{"n", "1.1", "0.9", "0.8", "3", "400", "500", "100", "Pump, house", "4", "ground"};
    const MainFields f = applied(header, row);
    EXPECT_EQ(f.projectname, "Pump, house");
    EXPECT_EQ(f.power, "100");
    EXPECT_EQ(f.dist1, "500");
    EXPECT_EQ(f.voltage1, "400");
    EXPECT_EQ(f.DU1, "3");
    EXPECT_EQ(f.pf1, "0.8");
    EXPECT_EQ(f.gf1, "0.9");
    EXPECT_EQ(f.tf1, "1.1");
    EXPECT_EQ(f.Supply, 0);
    EXPECT_EQ(f.location, 0);
    EXPECT_EQ(f.ListBox1, 4);
    EXPECT_EQ(f.cables, initialCableItems());  // supply column missing: the start list stays

    const MainFields bare = applied({"power"}, {"7"});
    const MainFields start;
    EXPECT_EQ(bare.power, "7");
    EXPECT_EQ(bare.dist1, start.dist1);
    EXPECT_EQ(bare.Supply, start.Supply);
    EXPECT_EQ(bare.location, start.location);
    EXPECT_EQ(bare.ListBox1, start.ListBox1);
}

TEST(ScheduleLayout, SupplyRebuildsTheCableListBeforeTheCableIsChosen) {
    const MainFields single = applied({"cable", "supply"}, {"1", "ac1"});
    EXPECT_EQ(single.Supply, 1);
    EXPECT_EQ(single.cables, *cableItemsForSupply(1));
    EXPECT_EQ(single.ListBox1, 1);

    // Empty choice cells keep the start values; an unlisted index is kept for Calculate to judge.
    const MainFields empty = applied({"supply", "laying", "cable"}, {"", "", ""});
    EXPECT_EQ(empty.Supply, 0);
    EXPECT_EQ(empty.location, 1);
    EXPECT_EQ(empty.ListBox1, -1);
    const MainFields odd = applied({"supply", "laying", "cable"}, {"7", "-1", "9"});
    EXPECT_EQ(odd.Supply, 7);
    EXPECT_EQ(odd.location, -1);
    EXPECT_EQ(odd.ListBox1, 9);
}

struct ChoiceCase {
    std::optional<int> (*parse)(std::string_view);
    const char* text;
    std::optional<int> index;
};

const ChoiceCase ChoiceCases[] = {
    {parseSupplyChoice, "ac3", 0},  {parseSupplyChoice, "ac1", 1},      {parseSupplyChoice, "dc", 2},
    {parseSupplyChoice, "2", 2},    {parseSupplyChoice, "-1", -1},      {parseSupplyChoice, "AC3", std::nullopt},
    {parseSupplyChoice, "air", std::nullopt},
    {parseLayingChoice, "ground", 0}, {parseLayingChoice, "air", 1},    {parseLayingChoice, "0", 0},
    {parseLayingChoice, "dc", std::nullopt},
    {parseCableChoice, "5", 5},     {parseCableChoice, "", std::nullopt}, {parseCableChoice, " 1", std::nullopt},
    {parseCableChoice, "1.0", std::nullopt}, {parseCableChoice, "+1", std::nullopt},
    {parseCableChoice, "99999999999", std::nullopt},
};

TEST(ScheduleLayout, ReadsChoicesByIndexOrName) {
    for (const auto& c : ChoiceCases) EXPECT_EQ(c.parse(c.text), c.index) << c.text;
}

TEST(ScheduleLayout, RefusesAnUnreadableChoiceAndADoubledColumn) {
    MainFields fields;
    const Cells header{"supply", "laying"};
    try {
        ScheduleLayout(header).apply(Cells{"ac3", "roof"}, fields);
        FAIL() << "no error";
    } catch (const BadChoice& e) {
        EXPECT_STREQ(e.what(), "'roof' is not a valid laying");
    }

    try {
        ScheduleLayout(Cells{"power", "x", "x", "power"}, 4);
        FAIL() << "no error";
    } catch (const MalformedCsv& e) {
        EXPECT_STREQ(e.what(), "malformed CSV at line 4: column 'power' appears twice");
    }
}

}  // namespace

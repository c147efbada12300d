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

TEST(ScheduleLayout, FindsEachColumnByNameInAnyOrder) {
    const Cells header{"note", "tf", "gf", "pf", "drop", "voltage", "distance", "power", "project", "cable", "laying",
                       "Supply"};
    const Cells row{"n", "1.1", "0.9", "0.8", "3", "400", "500", "100", "Pump, house", "4", "ground", "dc"};
    const ScheduleLayout layout(header);
    const std::pair<ScheduleColumn, std::optional<std::string_view>> expected[] = {
        {ScheduleColumn::Project, "Pump, house"}, {ScheduleColumn::Power, "100"}, {ScheduleColumn::Distance, "500"},
        {ScheduleColumn::Voltage, "400"},         {ScheduleColumn::Drop, "3"},    {ScheduleColumn::Pf, "0.8"},
        {ScheduleColumn::Gf, "0.9"},              {ScheduleColumn::Tf, "1.1"},    {ScheduleColumn::Laying, "ground"},
        {ScheduleColumn::Cable, "4"},
        {ScheduleColumn::Supply, std::nullopt},  // names are matched exactly: "Supply" is carried through
    };
    for (const auto& [column, cell] : expected) EXPECT_EQ(layout.cell(row, column), cell) << scheduleColumnName(column);
}

TEST(ScheduleLayout, RefusesAColumnOfOursNamedTwice) {
    EXPECT_NO_THROW(ScheduleLayout(Cells{"x", "power", "x"}));  // carried columns may repeat
    try {
        ScheduleLayout(Cells{"power", "x", "power"}, 4);
        FAIL() << "no error";
    } catch (const MalformedCsv& e) {
        EXPECT_STREQ(e.what(), "malformed CSV at line 4: column 'power' appears twice");
        EXPECT_EQ(e.line(), 4);
    }
}

}  // namespace

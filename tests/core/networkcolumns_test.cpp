// A schedule's network columns read into a network row: each kind of cell, the file's decimal
// mark, and the refusal naming the column of a cell that holds no valid value.

#include "core/schedule/networkcolumns.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace cablecalc;

namespace {

// One row under a header of the named network columns.
std::string readRow(const std::vector<std::string_view>& header, const std::vector<std::string_view>& cells,
                    NetworkRow& row, char mark = '.') {
    // Builds the layout from the header and reads the cells with it; the returned text is the
    // refusal, empty when every cell was accepted.
    return NetworkLayout(header).read(cells, mark, row);
}

}  // namespace

TEST(NetworkColumns, ReadsEachKindOfCell) {
    NetworkRow row;
    // With a comma as the mark, 1,5 in pe_mm2 reads as 1.5. Transformer and tt match their values
    // whatever their case, and the spaces around MSB are dropped.
    const std::string refusal =
        readRow({"kind", "supplies", "sr_kva", "units", "earthing", "final", "device_curve", "pe_mm2", "note"},
                {"Transformer", " MSB ", "630", "2", "tt", "yes", "D", "1,5", "1.000"}, row, ',');
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(row.kind, RowKind::Transformer);
    EXPECT_EQ(row.supplies, "MSB");
    EXPECT_EQ(row.source.transformer.srKva, 630);
    EXPECT_EQ(row.source.transformer.units, 2);
    EXPECT_EQ(row.source.earthing, Earthing::Tt);
    EXPECT_EQ(row.final, true);
    EXPECT_EQ(row.curve, BreakerCurve::D);
    EXPECT_EQ(row.peMm2, 1.5);
}

TEST(NetworkColumns, EmptyCellsLeaveTheirValuesUnset) {
    NetworkRow row;
    // A cell holding only a space counts as empty, so none of the three is refused and each value
    // stays unset.
    EXPECT_EQ(readRow({"fed_from", "origin_ik3_ka", "pe_in_cable"}, {"", " ", ""}, row), "");
    EXPECT_EQ(row.fedFrom, "");
    EXPECT_FALSE(row.source.utility.ik3Ka);
    EXPECT_FALSE(row.peInCable);
}

TEST(NetworkColumns, ACellOfNoValidValueIsRefusedNamingItsColumn) {
    struct Case {
        std::string_view column, cell;
        char mark;
        std::string refusal;
    };
    // Under a comma mark 1.5 is no number, because the point is not the mark. units refuses both
    // fractions and zero, and each refusal of a listed value spells out the accepted words.
    const Case cases[] = {
        {"sr_kva", "abc", '.', "sr_kva: 'abc' is not a number"},
        {"device_ka", "1.5", ',', "device_ka: '1.5' is not a number"},
        {"kind", "pump", '.', "kind: 'pump' is not one of circuit, transformer, utility"},
        {"units", "1.5", '.', "units: '1.5' is not a whole number of at least 1"},
        {"units", "0", '.', "units: '0' is not a whole number of at least 1"},
        {"final", "maybe", '.', "final: 'maybe' is not one of no, yes"},
        {"supply_type", "C", '.', "supply_type: 'C' is not one of A, B"},
        {"lv_tolerance_pct", "8", '.', "lv_tolerance_pct: '8' is not one of 6, 10"},
    };
    for (const Case& c : cases) {
        NetworkRow row;
        EXPECT_EQ(readRow({"fed_from", c.column}, {"MSB", c.cell}, row, c.mark), c.refusal) << c.column;
        // The refusal does not undo the fed_from cell read before the bad one.
        EXPECT_EQ(row.fedFrom, "MSB") << "the other cells are still read";
    }
}

TEST(NetworkColumns, ANetworkIsAScheduleWithFedFrom) {
    const std::vector<std::string_view> withKind{"kind", "supplies"};
    // Without a fed_from column the layout is inactive, and source answers false whatever the kind
    // cell holds.
    EXPECT_FALSE(NetworkLayout(withKind).active());
    const std::vector<std::string_view> source{"utility", "B"};
    EXPECT_FALSE(NetworkLayout(withKind).source(source)) << "no fed_from: no source either";

    const std::vector<std::string_view> network{"kind", "fed_from"};
    EXPECT_TRUE(NetworkLayout(network).active());
    // With fed_from present, source is true only for the utility and transformer kinds; an empty
    // or unknown kind is no source.
    for (const auto& [kind, isSource] :
         {std::pair{"utility", true}, {"transformer", true}, {"circuit", false}, {"", false}, {"pump", false}}) {
        const std::vector<std::string_view> row{kind, ""};
        EXPECT_EQ(NetworkLayout(network).source(row), isSource) << kind;
    }
}

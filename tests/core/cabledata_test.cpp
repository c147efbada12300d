// The cable tables as loaded: counts, laying columns and the irregularities they hold.

#include "core/engine/cabletable.h"
#include "core/engine/selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace cablecalc;

namespace {

// The shape each loader must produce: its row count and the size names at the first and last
// positions.
struct LoaderCase {
    const char* name;
    // Each loader fills a `CableTable` for a laying code.
    CableLoader load;
    int count;
    const char* first;
    const char* last;
};

// Copper single-core tables have 16 sizes, aluminium ones 9. Copper multicore has 15, and
// aluminium multicore 9, starting at 3x25/16mm2.
const LoaderCase Loaders[] = {
    {"CuFlat", LoadCuFlat, 16, "1x1.5mm2", "1x300mm2"},
    {"AlFlat", LoadAlFlat, 9, "1x35mm2", "1x300mm2"},
    {"CuTrefoil", LoadCuTrefoil, 16, "1x1.5mm2", "1x300mm2"},
    {"AlTrefoil", LoadAlTrefoil, 9, "1x35mm2", "1x300mm2"},
    {"Cu35Core", LoadCu35Core, 15, "4x1.5mm2", "3x240/120mm2"},
    {"Al35Core", LoadAl35Core, 9, "3x25/16mm2", "3x240/120mm2"},
};

// Loads into a fresh table, so no test depends on what an earlier load left behind.
CableTable loaded(CableLoader load, std::uint8_t laying) {
    CableTable t;
    load(laying, t);
    return t;
}

// Every row of every table as the design gives it, typed here apart from the code: a wrong
// number in the code's tables shows as a wrong size, count or drop below.
struct DesignRow {
    // The size name, as the loaders must spell it.
    const char* size;
    // Resistance and reactance, followed by the rating in ground and the rating in air.
    double resistance, reactance, inGround, inAir;
};

struct DesignTable {
    const char* name;
    CableLoader load;
    std::vector<DesignRow> rows;
};

// These rows are checked against what the loaders produce: their counts and names, the capacity
// choice and the voltage drop.
const DesignTable DesignTables[] = {
    {"CuFlat",
     LoadCuFlat,
     {
         {"1x1.5mm2", 14.23, 0, 37, 26},
         {"1x2.5mm2", 8.54, 0, 50, 35},
         {"1x4mm2", 5.35, 0, 65, 46},
         {"1x6mm2", 3.55, 0, 83, 58},
         {"1x10mm2", 2.12, 0, 110, 80},
         {"1x16mm2", 1.34, 0.254, 120, 100},
         {"1x25mm2", 0.847, 0.242, 155, 135},
         {"1x35mm2", 0.615, 0.228, 185, 170},
         {"1x50mm2", 0.453, 0.189, 220, 205},
         {"1x70mm2", 0.314, 0.21, 270, 260},
         {"1x95mm2", 0.226, 0.203, 325, 320},
         {"1x120mm2", 0.18, 0.196, 370, 375},
         {"1x150mm2", 0.147, 0.192, 420, 430},
         {"1x185mm2", 0.117, 0.184, 470, 490},
         {"1x240mm2", 0.0896, 0.174, 540, 590},
         {"1x300mm2", 0.072, 0.17, 620, 680},
     }},
    {"AlFlat",
     LoadAlFlat,
     {
         {"1x35mm2", 1.032, 0.097, 145, 130},
         {"1x50mm2", 0.755, 0.096, 170, 160},
         {"1x70mm2", 0.523, 0.094, 210, 200},
         {"1x95mm2", 0.376, 0.091, 250, 245},
         {"1x120mm2", 0.298, 0.088, 290, 290},
         {"1x150mm2", 0.243, 0.086, 325, 335},
         {"1x185mm2", 0.194, 0.086, 380, 365},
         {"1x240mm2", 0.147, 0.082, 420, 460},
         {"1x300mm2", 0.118, 0.082, 475, 530},
     }},
    {"CuTrefoil",
     LoadCuTrefoil,
     {
         {"1x1.5mm2", 14.23, 0, 37, 26},
         {"1x2.5mm2", 8.54, 0, 50, 35},
         {"1x4mm2", 5.35, 0, 65, 46},
         {"1x6mm2", 3.55, 0, 83, 58},
         {"1x10mm2", 2.12, 0, 110, 80},
         {"1x16mm2", 1.34, 0.11, 110, 86},
         {"1x25mm2", 0.847, 0.107, 140, 120},
         {"1x35mm2", 0.615, 0.097, 170, 145},
         {"1x50mm2", 0.454, 0.096, 200, 180},
         {"1x70mm2", 0.314, 0.094, 245, 225},
         {"1x95mm2", 0.227, 0.091, 295, 280},
         {"1x120mm2", 0.181, 0.088, 335, 330},
         {"1x150mm2", 0.148, 0.086, 380, 380},
         {"1x185mm2", 0.1183, 0.086, 430, 440},
         {"1x240mm2", 0.0914, 0.082, 490, 530},
         {"1x300mm2", 0.0742, 0.082, 550, 610},
     }},
    {"AlTrefoil",
     LoadAlTrefoil,
     {
         {"1x35mm2", 1.032, 0.097, 130, 115},
         {"1x50mm2", 0.755, 0.096, 155, 140},
         {"1x70mm2", 0.523, 0.094, 190, 175},
         {"1x95mm2", 0.377, 0.091, 230, 220},
         {"1x120mm2", 0.299, 0.088, 260, 255},
         {"1x150mm2", 0.244, 0.086, 295, 295},
         {"1x185mm2", 0.195, 0.086, 330, 340},
         {"1x240mm2", 0.148, 0.082, 380, 410},
         {"1x300mm2", 0.119, 0.082, 430, 470},
     }},
    {"Cu35Core",
     LoadCu35Core,
     {
         {"4x1.5mm2", 14.47, 0.115, 27, 18},
         {"4x2.5mm2", 8.71, 0.11, 36, 25},
         {"4x4mm2", 5.45, 0.107, 46, 34},
         {"4x6mm2", 3.62, 0.1, 58, 44},
         {"4x10mm2", 2.16, 0.094, 77, 60},
         {"4x16mm2", 1.36, 0.09, 100, 80},
         {"3x25/16mm2", 0.863, 0.085, 130, 105},
         {"3x35/16mm2", 0.627, 0.082, 155, 130},
         {"3x50/25mm2", 0.463, 0.082, 185, 160},
         {"3x70/35mm2", 0.321, 0.08, 230, 200},
         {"3x95/50mm2", 0.232, 0.079, 275, 245},
         {"3x120/70mm2", 0.184, 0.077, 315, 285},
         {"3x150/70mm2", 0.15, 0.077, 355, 325},
         {"3x185/95mm2", 0.1202, 0.077, 400, 370},
         {"3x240/120mm2", 0.0922, 0.077, 460, 435},
     }},
    {"Al35Core",
     LoadAl35Core,
     {
         {"3x25/16mm2", 1.44, 0.084, 100, 89},
         {"3x35/16mm2", 1.04, 0.081, 120, 111},
         {"3x50/25mm2", 0.77, 0.081, 143, 135},
         {"3x70/35mm2", 0.533, 0.079, 176, 173},
         {"3x95/50mm2", 0.385, 0.077, 211, 210},
         {"3x120/70mm2", 0.305, 0.076, 241, 240},
         {"3x150/70mm2", 0.248, 0.076, 271, 270},
         {"3x185/95mm2", 0.198, 0.072, 307, 307},
         {"3x240/120mm2", 0.152, 0.075, 357, 357},
     }},
};

// The row the choice by current capacity takes for a current: the first rated above it; -1: none.
int firstRatedAbove(const DesignTable& d, bool inAir, double current) {
    // A linear scan with a strict comparison: a rating equal to the current does not carry it. In
    // CuFlat in ground, 155 A is not carried by 1x25mm2 (155), so position 7, 1x35mm2, is taken.
    for (std::size_t p = 0; p < d.rows.size(); ++p)
        if ((inAir ? d.rows[p].inAir : d.rows[p].inGround) > current) return static_cast<int>(p);
    // Returned when the current is at or above every rating, e.g. 620 A in CuFlat in ground.
    return -1;
}

}  // namespace

// Table positions run from 1 to `Count`, so position 0 is never read.
TEST(CableData, EveryTableHasItsCountNamesAndFallingResistance) {
    for (const auto& c : Loaders) {
        SCOPED_TRACE(c.name);
        // Laying code 0 loads the in-ground column and 1 the in-air column.
        const CableTable ground = loaded(c.load, 0);
        const CableTable air = loaded(c.load, 1);
        ASSERT_EQ(ground.Count, c.count);
        ASSERT_EQ(air.Count, c.count);
        EXPECT_EQ(ground.SizeName[1], c.first);
        EXPECT_EQ(ground.SizeName[c.count], c.last);
        for (int p = 1; p <= c.count; ++p) {
            EXPECT_EQ(ground.SizeName[p], air.SizeName[p]);
            // Names, resistance and reactance must be the same for both layings. Only the ratings
            // may differ.
            EXPECT_EQ(ground.Resistance[p], air.Resistance[p]);
            EXPECT_EQ(ground.Reactance[p], air.Reactance[p]);
            if (p > 1) {
                // Resistance must fall strictly from each size to the next larger one in every
                // table.
                EXPECT_LT(ground.Resistance[p], ground.Resistance[p - 1]) << "position " << p;
            }
        }
    }
}

// Any code but 1 gives the in-ground ratings, as 0, 2, 7 and 255 show.
TEST(CableData, OnlyCodeOneSelectsTheInAirColumn) {
    // In-ground ratings are 37 A at position 1 and 620 A at position 16. In air they are 26 A and
    // 680 A.
    for (const std::uint8_t code : {0, 2, 7, 255}) {
        const CableTable t = loaded(LoadCuFlat, code);
        EXPECT_EQ(t.Ampacity[1], 37) << int(code);
        EXPECT_EQ(t.Ampacity[16], 620) << int(code);
    }
    const CableTable air = loaded(LoadCuFlat, 1);
    EXPECT_EQ(air.Ampacity[1], 26);
    EXPECT_EQ(air.Ampacity[16], 680);
}

// These values break the tables' usual trends, and the loaders must keep them exactly as written.
TEST(CableData, IrregularValuesAreKeptAsTabulated) {
    const CableTable trefoilGround = loaded(LoadCuTrefoil, 0);
    // In copper trefoil in ground, 1x10mm2 and 1x16mm2 are both rated 110 A.
    EXPECT_EQ(trefoilGround.Ampacity[5], 110);
    EXPECT_EQ(trefoilGround.Ampacity[6], 110);
    EXPECT_EQ(loaded(LoadCuTrefoil, 1).Ampacity[6], 86);

    const CableTable cuFlat = loaded(LoadCuFlat, 0);
    // In copper flat, the reactance of 1x50mm2 (0.189) dips below both neighbours, 0.228 and 0.21.
    EXPECT_EQ(cuFlat.Reactance[9], 0.189);
    EXPECT_EQ(cuFlat.Reactance[8], 0.228);
    EXPECT_EQ(cuFlat.Reactance[10], 0.21);
    // In aluminium multicore, 3x185/95mm2 has 0.072, below its neighbours 0.076 and 0.075.
    EXPECT_EQ(loaded(LoadAl35Core, 0).Reactance[8], 0.072);

    const CableTable alFlatGround = loaded(LoadAlFlat, 0);
    const CableTable alFlatAir = loaded(LoadAlFlat, 1);
    // Aluminium flat 1x185mm2 is rated higher in ground (380 A) than in air (365 A).
    EXPECT_EQ(alFlatGround.Ampacity[7], 380);
    EXPECT_EQ(alFlatAir.Ampacity[7], 365);
    // Exact equality with the literal: the stored double must be the same value the literal gives.
    EXPECT_EQ(loaded(LoadCuTrefoil, 0).Resistance[16], 0.0742);
    EXPECT_EQ(cuFlat.Resistance[16], 0.072);
}

// Positions 1 to 5 (1x1.5mm2 to 1x10mm2) are identical in flat and trefoil, with zero reactance.
// From 1x16mm2 upwards every reactance differs.
TEST(CableData, CopperSingleCoreTablesShareOnlyTheirFirstFiveSizes) {
    for (const std::uint8_t laying : {0, 1}) {
        const CableTable flat = loaded(LoadCuFlat, laying);
        const CableTable trefoil = loaded(LoadCuTrefoil, laying);
        for (int p = 1; p <= 5; ++p) {
            EXPECT_EQ(flat.Reactance[p], 0);
            EXPECT_EQ(flat.Resistance[p], trefoil.Resistance[p]);
            EXPECT_EQ(flat.Ampacity[p], trefoil.Ampacity[p]);
        }
        // Every position from 6 to 16 must hold a different reactance in flat than in trefoil.
        for (int p = 6; p <= 16; ++p) EXPECT_NE(flat.Reactance[p], trefoil.Reactance[p]) << p;
    }
}

// A second load into the same table sets `Count` to its own size. Positions 10 to 16 may keep
// copper values, but they lie above `Count`. The test checks only `Count` and position 9.
TEST(CableData, ASmallerLoadLeavesNothingAboveItsCountInUse) {
    CableTable t;
    LoadCuFlat(0, t);
    // Aluminium flat has 9 sizes against copper flat's 16, so its load covers only positions 1 to
    // 9.
    LoadAlFlat(0, t);
    EXPECT_EQ(t.Count, 9);
    EXPECT_EQ(t.SizeName[9], "1x300mm2");
    EXPECT_EQ(t.Ampacity[9], 475);
}

// Each rating is tried just below it and exactly at it. Just below, the row itself must be chosen.
// Exactly at it, the next row must be chosen, or two runs when the row is the last.
TEST(CableData, EachRowsRatingIsWhereItsRowStopsCarrying) {
    for (const DesignTable& d : DesignTables) {
        for (const bool inAir : {false, true}) {
            SCOPED_TRACE(std::string(d.name) + (inAir ? " in air" : " in ground"));
            const CableTable t = loaded(d.load, inAir ? 1 : 0);
            ASSERT_EQ(t.Count, static_cast<int>(d.rows.size()));
            for (const DesignRow& row : d.rows) {
                const double rating = inAir ? row.inAir : row.inGround;
                // 0.001 A below the rating the row still carries the current. At the rating itself
                // it no longer does, because a rating carries a current only when it is strictly
                // greater.
                for (const double current : {rating - 0.001, rating}) {
                    SCOPED_TRACE(std::string(row.size) + " at " + std::to_string(current) + " A");
                    Selection s;
                    // The test reads only the capacity choice from the selection.
                    SelectCrossSection(t, current, 1, 1, 2, 0, 1, s);
                    const int expected = firstRatedAbove(d, inAir, current);
                    // No size carries the current, e.g. CuFlat in ground at 620 A. The selection
                    // must then take two runs, and this test does not check the size for that
                    // case.
                    if (expected < 0) {
                        EXPECT_EQ(s.CapacityCount, 2) << "no size carries it: two runs";
                    } else {
                        EXPECT_EQ(s.CapacityCount, 1);
                        EXPECT_EQ(s.CapacitySize, d.rows[static_cast<std::size_t>(expected)].size);
                    }
                }
            }
        }
    }
}

// The drop test feeds each row's own drop back in as the permitted drop.
TEST(CableData, EachRowsDropComesFromItsResistanceAndReactance) {
    // 1 A over 1000 m of a two-wire route at cos phi 0.8: with the permitted drop set to one
    // row's drop, that row is the smallest size that meets it (drops fall with the size).
    const double cosPhi = 0.8, sinPhi = std::sqrt(1 - cosPhi * cosPhi);
    for (const DesignTable& d : DesignTables) {
        SCOPED_TRACE(d.name);
        const CableTable t = loaded(d.load, 0);
        for (const DesignRow& row : d.rows) {
            SCOPED_TRACE(row.size);
            // The drop is 1 A x 2 x 1000 m x 0.001 x (R x 0.8 + X x 0.6). For CuFlat 1x35mm2: 2 x
            // (0.492 + 0.1368) = 1.2576 V.
            const double drop = 1 * 2.0 * 1000 * 0.001 * (row.resistance * cosPhi + row.reactance * sinPhi);
            Selection s;
            SelectCrossSection(t, 1, cosPhi, 1, 2, 1000, drop, s);
            // A drop equal to the permitted one is met. The next smaller size drops more, so this
            // row is the choice with one run.
            EXPECT_EQ(s.DropCount, 1);
            EXPECT_EQ(s.DropSize, row.size);
            // The comparison allows a few units in the last place, since the code may sum the
            // terms in another order.
            EXPECT_DOUBLE_EQ(s.VoltageDrop, drop);
        }
    }
}

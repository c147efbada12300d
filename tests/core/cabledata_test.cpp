// The cable tables as loaded: counts, laying columns and the irregularities they hold.

#include "core/engine/cabletable.h"

#include <gtest/gtest.h>

#include <string>

using namespace cablecalc;

namespace {

struct LoaderCase {
    const char* name;
    CableLoader load;
    int count;
    const char* first;
    const char* last;
};

const LoaderCase Loaders[] = {
    {"CuFlat", LoadCuFlat, 16, "1x1.5mm2", "1x300mm2"},
    {"AlFlat", LoadAlFlat, 9, "1x35mm2", "1x300mm2"},
    {"CuTrefoil", LoadCuTrefoil, 16, "1x1.5mm2", "1x300mm2"},
    {"AlTrefoil", LoadAlTrefoil, 9, "1x35mm2", "1x300mm2"},
    {"Cu35Core", LoadCu35Core, 15, "4x1.5mm2", "3x240/120mm2"},
    {"Al35Core", LoadAl35Core, 9, "3x25/16mm2", "3x240/120mm2"},
};

CableTable loaded(CableLoader load, std::uint8_t laying) {
    CableTable t;
    load(laying, t);
    return t;
}

}  // namespace

TEST(CableData, EveryTableHasItsCountNamesAndFallingResistance) {
    for (const auto& c : Loaders) {
        SCOPED_TRACE(c.name);
        const CableTable ground = loaded(c.load, 0);
        const CableTable air = loaded(c.load, 1);
        ASSERT_EQ(ground.Count, c.count);
        ASSERT_EQ(air.Count, c.count);
        EXPECT_EQ(ground.SizeName[1], c.first);
        EXPECT_EQ(ground.SizeName[c.count], c.last);
        for (int p = 1; p <= c.count; ++p) {
            EXPECT_EQ(ground.SizeName[p], air.SizeName[p]);
            EXPECT_EQ(ground.Resistance[p], air.Resistance[p]);
            EXPECT_EQ(ground.Reactance[p], air.Reactance[p]);
            if (p > 1) {
                EXPECT_LT(ground.Resistance[p], ground.Resistance[p - 1]) << "position " << p;
            }
        }
    }
}

TEST(CableData, OnlyCodeOneSelectsTheInAirColumn) {
    for (const std::uint8_t code : {0, 2, 7, 255}) {
        const CableTable t = loaded(LoadCuFlat, code);
        EXPECT_EQ(t.Ampacity[1], 37) << int(code);
        EXPECT_EQ(t.Ampacity[16], 620) << int(code);
    }
    const CableTable air = loaded(LoadCuFlat, 1);
    EXPECT_EQ(air.Ampacity[1], 26);
    EXPECT_EQ(air.Ampacity[16], 680);
}

TEST(CableData, IrregularValuesAreKeptAsTabulated) {
    const CableTable trefoilGround = loaded(LoadCuTrefoil, 0);
    EXPECT_EQ(trefoilGround.Ampacity[5], 110);
    EXPECT_EQ(trefoilGround.Ampacity[6], 110);
    EXPECT_EQ(loaded(LoadCuTrefoil, 1).Ampacity[6], 86);

    const CableTable cuFlat = loaded(LoadCuFlat, 0);
    EXPECT_EQ(cuFlat.Reactance[9], 0.189);
    EXPECT_EQ(cuFlat.Reactance[8], 0.228);
    EXPECT_EQ(cuFlat.Reactance[10], 0.21);
    EXPECT_EQ(loaded(LoadAl35Core, 0).Reactance[8], 0.072);

    const CableTable alFlatGround = loaded(LoadAlFlat, 0);
    const CableTable alFlatAir = loaded(LoadAlFlat, 1);
    EXPECT_EQ(alFlatGround.Ampacity[7], 380);
    EXPECT_EQ(alFlatAir.Ampacity[7], 365);
    EXPECT_EQ(loaded(LoadCuTrefoil, 0).Resistance[16], 0.0742);
    EXPECT_EQ(cuFlat.Resistance[16], 0.072);
}

TEST(CableData, CopperSingleCoreTablesShareOnlyTheirFirstFiveSizes) {
    for (const std::uint8_t laying : {0, 1}) {
        const CableTable flat = loaded(LoadCuFlat, laying);
        const CableTable trefoil = loaded(LoadCuTrefoil, laying);
        for (int p = 1; p <= 5; ++p) {
            EXPECT_EQ(flat.Reactance[p], 0);
            EXPECT_EQ(flat.Resistance[p], trefoil.Resistance[p]);
            EXPECT_EQ(flat.Ampacity[p], trefoil.Ampacity[p]);
        }
        for (int p = 6; p <= 16; ++p) EXPECT_NE(flat.Reactance[p], trefoil.Reactance[p]) << p;
    }
}

TEST(CableData, ASmallerLoadLeavesNothingAboveItsCountInUse) {
    CableTable t;
    LoadCuFlat(0, t);
    LoadAlFlat(0, t);
    EXPECT_EQ(t.Count, 9);
    EXPECT_EQ(t.SizeName[9], "1x300mm2");
    EXPECT_EQ(t.Ampacity[9], 475);
}

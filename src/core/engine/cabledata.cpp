// The six cable types as constant data, one row per size, smallest first.

#include "core/engine/cabletable.h"

#include <span>

namespace cablecalc {
namespace {

// One size of a cable type: its name as shown, the per-kilometre data runDrop forms drops from,
// and two ratings, of which load keeps only the one for the laying.
struct SizeRow {
    const char* name;
    double resistance;  // ohm/km
    double reactance;   // ohm/km
    double inGround;    // A
    double inAir;       // A
};

// Sixteen rows, exactly MaxCableSizes, from 1.5 to 300 mm2. Up to 10 mm2 the reactance is 0, so
// those drops come from the resistance alone.
constexpr SizeRow CuFlat[] = {
    {"1x1.5mm2", 14.23, 0, 37, 26},       {"1x2.5mm2", 8.54, 0, 50, 35},        {"1x4mm2", 5.35, 0, 65, 46},
    {"1x6mm2", 3.55, 0, 83, 58},          {"1x10mm2", 2.12, 0, 110, 80},        {"1x16mm2", 1.34, 0.254, 120, 100},
    {"1x25mm2", 0.847, 0.242, 155, 135},  {"1x35mm2", 0.615, 0.228, 185, 170},  {"1x50mm2", 0.453, 0.189, 220, 205},
    {"1x70mm2", 0.314, 0.21, 270, 260},   {"1x95mm2", 0.226, 0.203, 325, 320},  {"1x120mm2", 0.18, 0.196, 370, 375},
    {"1x150mm2", 0.147, 0.192, 420, 430}, {"1x185mm2", 0.117, 0.184, 470, 490}, {"1x240mm2", 0.0896, 0.174, 540, 590},
    {"1x300mm2", 0.072, 0.17, 620, 680},
};

// Nine rows starting at 35 mm2, so position 1 here names 1x35mm2, not the 1.5 mm2 of CuFlat.
constexpr SizeRow AlFlat[] = {
    {"1x35mm2", 1.032, 0.097, 145, 130},  {"1x50mm2", 0.755, 0.096, 170, 160},  {"1x70mm2", 0.523, 0.094, 210, 200},
    {"1x95mm2", 0.376, 0.091, 250, 245},  {"1x120mm2", 0.298, 0.088, 290, 290}, {"1x150mm2", 0.243, 0.086, 325, 335},
    {"1x185mm2", 0.194, 0.086, 380, 365}, {"1x240mm2", 0.147, 0.082, 420, 460}, {"1x300mm2", 0.118, 0.082, 475, 530},
};

// The same sixteen sizes and nearly the same resistances as CuFlat, with lower reactance from 16
// mm2 up and its own ratings.
constexpr SizeRow CuTrefoil[] = {
    {"1x1.5mm2", 14.23, 0, 37, 26},        {"1x2.5mm2", 8.54, 0, 50, 35},         {"1x4mm2", 5.35, 0, 65, 46},
    {"1x6mm2", 3.55, 0, 83, 58},           {"1x10mm2", 2.12, 0, 110, 80},         {"1x16mm2", 1.34, 0.11, 110, 86},
    {"1x25mm2", 0.847, 0.107, 140, 120},   {"1x35mm2", 0.615, 0.097, 170, 145},   {"1x50mm2", 0.454, 0.096, 200, 180},
    {"1x70mm2", 0.314, 0.094, 245, 225},   {"1x95mm2", 0.227, 0.091, 295, 280},   {"1x120mm2", 0.181, 0.088, 335, 330},
    {"1x150mm2", 0.148, 0.086, 380, 380},  {"1x185mm2", 0.1183, 0.086, 430, 440}, {"1x240mm2", 0.0914, 0.082, 490, 530},
    {"1x300mm2", 0.0742, 0.082, 550, 610},
};

// Nine rows with AlFlat's reactances and near its resistances, but lower ratings.
constexpr SizeRow AlTrefoil[] = {
    {"1x35mm2", 1.032, 0.097, 130, 115},  {"1x50mm2", 0.755, 0.096, 155, 140},  {"1x70mm2", 0.523, 0.094, 190, 175},
    {"1x95mm2", 0.377, 0.091, 230, 220},  {"1x120mm2", 0.299, 0.088, 260, 255}, {"1x150mm2", 0.244, 0.086, 295, 295},
    {"1x185mm2", 0.195, 0.086, 330, 340}, {"1x240mm2", 0.148, 0.082, 380, 410}, {"1x300mm2", 0.119, 0.082, 430, 470},
};

// Fifteen rows; names are copied into SizeName as written, so the first six read 4x and the rest
// 3x with a second figure after the slash.
constexpr SizeRow Cu35Core[] = {
    {"4x1.5mm2", 14.47, 0.115, 27, 18},        {"4x2.5mm2", 8.71, 0.11, 36, 25},
    {"4x4mm2", 5.45, 0.107, 46, 34},           {"4x6mm2", 3.62, 0.1, 58, 44},
    {"4x10mm2", 2.16, 0.094, 77, 60},          {"4x16mm2", 1.36, 0.09, 100, 80},
    {"3x25/16mm2", 0.863, 0.085, 130, 105},    {"3x35/16mm2", 0.627, 0.082, 155, 130},
    {"3x50/25mm2", 0.463, 0.082, 185, 160},    {"3x70/35mm2", 0.321, 0.08, 230, 200},
    {"3x95/50mm2", 0.232, 0.079, 275, 245},    {"3x120/70mm2", 0.184, 0.077, 315, 285},
    {"3x150/70mm2", 0.15, 0.077, 355, 325},    {"3x185/95mm2", 0.1202, 0.077, 400, 370},
    {"3x240/120mm2", 0.0922, 0.077, 460, 435},
};

// Nine rows named as the last nine of Cu35Core, at higher resistance.
constexpr SizeRow Al35Core[] = {
    {"3x25/16mm2", 1.44, 0.084, 100, 89},     {"3x35/16mm2", 1.04, 0.081, 120, 111},
    {"3x50/25mm2", 0.77, 0.081, 143, 135},    {"3x70/35mm2", 0.533, 0.079, 176, 173},
    {"3x95/50mm2", 0.385, 0.077, 211, 210},   {"3x120/70mm2", 0.305, 0.076, 241, 240},
    {"3x150/70mm2", 0.248, 0.076, 271, 270},  {"3x185/95mm2", 0.198, 0.072, 307, 307},
    {"3x240/120mm2", 0.152, 0.075, 357, 357},
};

// Copies the rows into positions 1 to rows.size(), leaving index 0 unused, and sets Count to
// match; positions above Count keep what the table held. For CuFlat position 16, laying 0 stores
// 620 A and laying 1 stores 680 A.
void load(std::span<const SizeRow> rows, std::uint8_t laying, CableTable& table) {
    const bool inAir = laying == 1;
    table.Count = static_cast<std::int32_t>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SizeRow& row = rows[i];
        table.SizeName[i + 1] = row.name;
        table.Resistance[i + 1] = row.resistance;
        table.Reactance[i + 1] = row.reactance;
        table.Ampacity[i + 1] = inAir ? row.inAir : row.inGround;
    }
}

}  // namespace

// Each loader binds one table, so all six share the CableLoader signature and can be stored as
// function pointers.
void LoadCuFlat(std::uint8_t laying, CableTable& table) { load(CuFlat, laying, table); }
void LoadAlFlat(std::uint8_t laying, CableTable& table) { load(AlFlat, laying, table); }
void LoadCuTrefoil(std::uint8_t laying, CableTable& table) { load(CuTrefoil, laying, table); }
void LoadAlTrefoil(std::uint8_t laying, CableTable& table) { load(AlTrefoil, laying, table); }
void LoadCu35Core(std::uint8_t laying, CableTable& table) { load(Cu35Core, laying, table); }
void LoadAl35Core(std::uint8_t laying, CableTable& table) { load(Al35Core, laying, table); }

}  // namespace cablecalc

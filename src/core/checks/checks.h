#pragma once
// The advisory checks of a finished sizing: computed once from its working.

#include "core/checks/checkresults.h"
#include "core/engine/supply.h"

#include <span>
#include <string_view>

namespace cablecalc {

// k of the adiabatic equation for one conductor of `conductorSize` mm2.
double adiabaticK(Conductor conductor, Insulation insulation, double conductorSize);
// The phase conductor's cross-section in mm2 of a size name: "3x95/50mm2" 95, "1x185mm2" 185;
// 0 when the name holds none.
double phaseCrossSection(std::string_view sizeName);
// The conductor of a supply calculation's cable type.
Conductor conductorOf(SupplyCalc calc);

// The conventional fusing current I2 of a gG fuse as a multiple of its rating In, by band of In,
// and the band in words for the sheet ("" for the band from 16 A).
struct FuseBand {
    double factor;
    const char* ratings;
};
FuseBand fuseBand(double rating);

// What the checks read of a finished sizing: its recommendation and every size of its cable type.
struct CheckedSizing {
    SupplyCalc calc = SupplyCalc::ThreePhaseCuFlat;
    double gf = 0, tf = 0;
    double current = 0, deratedCurrent = 0;  // I and Id, A
    double voltage = 0;                      // V
    double dropPercent = 0;                  // permitted, %
    double allowedDrop = 0;                  // permitted, V
    std::string_view recommendedSize;
    std::int32_t recommendedRuns = 0;
    double recommendedDrop = 0;         // V
    double recommendedDropPercent = 0;  // %
    std::span<const ChartRow> chart;
};

// The checks of the recommendation of a sizing.
Checks runChecks(const CheckedSizing& sizing, const CheckInputs& inputs);

// The drop check from the sizing's own numbers (V, %, runs): its verdict and figures, the same
// as runChecks gives, but without the size that would pass, which only the chart tells.
DropCheck dropVerdict(double drop, double allowed, double dropPercent, double permittedPercent, std::int32_t runs);
// The checks when none of their inputs is given, as runChecks gives them: `drop` alone is asked.
Checks unaskedChecks(const DropCheck& drop);

}  // namespace cablecalc

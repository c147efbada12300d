#pragma once
// The advisory checks of a finished sizing: computed once from its working.

#include "core/checks/checkresults.h"
#include "core/working/working.h"

namespace cablecalc {

// k of the adiabatic equation for one conductor of `conductorSize` mm2.
double adiabaticK(Conductor conductor, Insulation insulation, double conductorSize);
// The phase conductor's cross-section in mm2 of a size name: "3x95/50mm2" 95, "1x185mm2" 185;
// 0 when the name holds none.
double phaseCrossSection(const std::string& sizeName);
// The conductor of a supply calculation's cable type.
Conductor conductorOf(SupplyCalc calc);

// Whether `runs` runs of the size named `size` withstand the asked check's fault energy
// (k2 S2 at least I2t, its conductor and insulation).
bool withstands(const WithstandCheck& check, const std::string& size, std::int32_t runs);
// Whether `runs` runs of a size rated `rating` A, derated by GF and TF, protect the asked check's
// device: In <= Iz and I2 <= 1.45 Iz (whether the device carries the load is the check's own).
bool protectsDevice(const OverloadCheck& check, double rating, double gf, double tf, std::int32_t runs);

// The conventional fusing current I2 of a gG fuse as a multiple of its rating In, by band of In,
// and the band in words for the sheet ("" for the band from 16 A).
struct FuseBand {
    double factor;
    const char* ratings;
};
FuseBand fuseBand(double rating);

// The checks of the recommendation in `working` (its sizing, chart and runs).
Checks runChecks(const Working& working, const CheckInputs& inputs);

// The drop check from the sizing's own numbers (V, %, runs): its verdict and figures, the same
// as runChecks gives, but without the size that would pass, which only the chart tells.
DropCheck dropVerdict(double drop, double allowed, double dropPercent, double permittedPercent, std::int32_t runs);
// The checks when none of their inputs is given, as runChecks gives them: `drop` alone is asked.
Checks unaskedChecks(const DropCheck& drop);

// The sheet's "Checks" section: each check's inputs, formula, numbers, verdict and what would pass.
SheetSection checksSection(const Working& working);

}  // namespace cablecalc

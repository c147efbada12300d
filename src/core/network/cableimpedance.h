#pragma once
// A row's cable as the fault calculations see it: phase and protective conductor impedances
// at 20 °C (maximum currents) and at the end-of-fault temperature (minimum currents).

#include "core/checks/checkresults.h"
#include "core/network/networkrow.h"
#include "core/network/sourceimpedance.h"

#include <optional>

namespace cablecalc {

// The protective conductor per run when none is given: S up to 16 mm2 itself, 16 up to
// 35 mm2 16, above that S/2 rounded up to the next standard size.
double defaultPeSize(double phaseSize);
// The conductor temperature at the end of a fault, °C: 160 PVC, 250 XLPE or not given.
double faultEndTemperature(std::optional<Insulation> insulation);
// The resistance of a protective conductor of `size` mm2 at 20 °C, ohm/km.
double peResistance20(Conductor conductor, double size);
// Whether the cable type is a multicore one (3.5-core), whose PE is one of its cores by default.
bool multicoreCable(SupplyCalc calc);

struct CableImpedance {
    Conductor conductor = Conductor::Copper;
    double tableR = 0, tableX = 0;  // ohm/km per conductor as tabulated (R at 70 °C)
    double length = 0;              // m
    std::int32_t runs = 1;
    double phaseSize = 0;     // mm2
    double peSize = 0;        // mm2 per run
    bool peInCable = false;   // a core of the cable
    double thetaE = 0;        // °C
    double r20 = 0;           // phase, ohm, the runs in parallel
    double rTheta = 0;        // phase at thetaE
    double x = 0;             // phase reactance
    double rPe20 = 0;         // PE
    double rPeTheta = 0;      // PE at thetaE
    Impedance zMax;           // R20 + jX
    Impedance zLoopPerMetre;  // (Rtheta + RPEtheta + jX) per metre of this cable
    Impedance zLoop;          // the same over its length
};

// The cable of a sized row; nullopt when its size is not one of its calculation's table.
std::optional<CableImpedance> cableImpedance(const NetworkRow& row);

}  // namespace cablecalc

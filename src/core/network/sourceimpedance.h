#pragma once
// The impedance of a source at its low-voltage busbar (IEC 60909-0, simplified): a utility
// origin from its fault level, a transformer from its rating and the network upstream of it.

#include "core/network/networkrow.h"

#include <complex>
#include <string>

namespace cablecalc {

using Impedance = std::complex<double>;  // ohm, R + jX

// The voltage factors of a low-voltage system.
struct VoltageFactors {
    double cmax = 1.05, cmin = 0.95;
};
VoltageFactors voltageFactors(LvTolerance tolerance);

// The impedance of magnitude `magnitude` whose R is `rx` times its X.
Impedance impedanceOf(double magnitude, double rx);

// The figures of a transformer's own impedance (one unit).
struct TransformerFigures {
    double urLv = 0, urHvKv = 0, unHvKv = 0;  // V, kV, kV
    double skMaxMva = 0, skMinMva = 0, hvRx = 0;
    double srKva = 0;
    std::int32_t units = 1;
    double zt = 0, rt = 0, xt = 0;  // ohm, one unit
    double xtPerUnit = 0;           // xT = XT / (UrLV2 / Sr)
    double kt = 1;                  // the correction of the maximum
};

struct SourceImpedance {
    bool transformer = false;
    double un = 0;  // V, the system voltage
    VoltageFactors c;
    Earthing earthing = Earthing::Tn;
    SupplyType supplyType = SupplyType::A;
    // The network feeding the busbar: a utility's ZQ, or a transformer's HV network referred
    // to the low-voltage side, at the maximum and the minimum.
    Impedance zqMax, zqMin;
    TransformerFigures t;  // a transformer's only
    Impedance ztMax;       // KT x ZT / n
    Impedance ztMin;       // ZT / n
    Impedance zMax;        // the three-phase impedance at the busbar, maximum
    Impedance zLoop;       // the source's part of the phase-to-earth loop, minimum
};

// What keeps a source row from being computed ("" for none): its fault data missing or unusable.
std::string sourceDataProblem(const NetworkRow& row);
// The impedances of a source row whose data has no problem.
SourceImpedance sourceImpedance(const NetworkRow& row);

}  // namespace cablecalc

/*
 * Looks up a sized cable's tabulated R and X, brings R from 70 °C down to 20 °C and up to the
 * end-of-fault temperature, scales both by length over parallel runs, and adds the protective
 * conductor from its resistivity.
 */
#include "core/network/cableimpedance.h"

#include "core/checks/checks.h"

namespace cablecalc {
namespace {

constexpr double StandardSizes[] = {1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70, 95, 120, 150, 185, 240, 300, 400, 500, 630};
// The built-in resistances are at the conductor's working temperature, 70 °C.
constexpr double WorkingToTwenty = 1.2;
constexpr double Alpha = 0.004;             // 1/K
constexpr double PeResistivityCu = 17.241;  // ohm mm2/km at 20 °C
constexpr double PeResistivityAl = 28.264;

double hotFactor(double thetaE) { return 1 + Alpha * (thetaE - 20); }

}  // namespace

// For 185 mm2, half is 92.5 and the first standard size at or above it is 95; a half above 630 has
// no standard size and is returned as it is.
double defaultPeSize(double phaseSize) {
    if (phaseSize <= 16) return phaseSize;
    if (phaseSize <= 35) return 16;
    const double half = phaseSize / 2;
    for (const double size : StandardSizes)
        if (size >= half) return size;
    return half;
}

double faultEndTemperature(std::optional<Insulation> insulation) { return insulation == Insulation::Pvc ? 160 : 250; }

double peResistance20(Conductor conductor, double size) {
    return (conductor == Conductor::Copper ? PeResistivityCu : PeResistivityAl) / size;
}

bool multicoreCable(SupplyCalc calc) {
    return calc == SupplyCalc::ThreePhaseCu35Core || calc == SupplyCalc::ThreePhaseAl35Core;
}

std::optional<CableImpedance> cableImpedance(const NetworkRow& row) {
    const SizedCable& cable = *row.cable;
    const CableTable& table = supplyCalcTable(cable.calc, true);
    int position = 0;
    // Table entries run from 1 to Count; position 0 means the size was not found, and the first
    // match ends the search.
    for (int p = 1; p <= table.Count && position == 0; ++p)
        if (table.SizeName[p] == cable.size) position = p;
    if (position == 0 || cable.runs < 1) return std::nullopt;

    CableImpedance c;
    c.conductor = conductorOf(cable.calc);
    c.tableR = table.Resistance[position];
    c.tableX = table.Reactance[position];
    c.length = row.length;
    c.runs = cable.runs;
    c.phaseSize = phaseCrossSection(cable.size);
    c.peSize = row.peMm2.value_or(defaultPeSize(c.phaseSize));
    c.peInCable = row.peInCable.value_or(multicoreCable(cable.calc));
    c.thetaE = faultEndTemperature(row.insulation);

    // Parallel runs divide the resistance: 200 m in 2 runs counts as 0.1 km of a single conductor.
    const double km = row.length / 1000 / cable.runs;
    c.r20 = c.tableR / WorkingToTwenty * km;
    c.rTheta = c.r20 * hotFactor(c.thetaE);
    c.x = c.tableX * km;
    c.rPe20 = peResistance20(c.conductor, c.peSize) * km;
    c.rPeTheta = c.rPe20 * hotFactor(c.thetaE);
    c.zMax = {c.r20, c.x};
    c.zLoop = {c.rTheta + c.rPeTheta, c.x};
    const double perMetre = 1 / (1000.0 * cable.runs);
    const double hot = hotFactor(c.thetaE);
    // Built from the per-km values rather than from zLoop over the length, so it holds for a zero
    // length too.
    c.zLoopPerMetre = {(c.tableR / WorkingToTwenty + peResistance20(c.conductor, c.peSize)) * hot * perMetre,
                       c.tableX * perMetre};
    return c;
}

}  // namespace cablecalc

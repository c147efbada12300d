/*
 * Writes one row's Network section of the calculation sheet from the network results. It shows the
 * path from the source, how the impedance builds up along it, and the fault currents. The network
 * checks are added only when the row's status is Computed. pathRows orders the path by following
 * parent links. impedances prints the source's make-up, each cable on the path and a table of what
 * each adds. faults prints Ik3, ip and Ik1 unless a note takes their place.
 */
#include "core/working/networksheet.h"

#include "core/network/topology.h"
#include "core/numtext.h"
#include "core/working/sectionbuilder.h"

#include <cmath>
#include <string>
#include <vector>

namespace cablecalc {
namespace {

std::string num(double value) { return formatGeneral(value); }
std::string ohms(Impedance z) {
    // A negative imaginary part is printed as a minus sign and its magnitude: 0.01 - 0.02j reads
    // "0.01 - j0.02 ohm".
    return num(z.real()) + (z.imag() < 0 ? " - j" : " + j") + num(std::abs(z.imag())) + " ohm";
}

// The rows from the source down to `row`, each after the one that feeds it.
std::vector<std::size_t> pathRows(std::span<const NetworkResult> results, std::size_t row) {
    std::vector<std::size_t> path;
    // Follows parent indices until a negative one, inserting each row at the front so the source
    // comes first. If row 2's parent is 0 and row 0's parent is -1, the path is [0, 2].
    for (int at = static_cast<int>(row); at >= 0; at = results[static_cast<std::size_t>(at)].parent)
        path.insert(path.begin(), static_cast<std::size_t>(at));
    return path;
}

// How the source's impedance at its busbar is made up.
void sourceLines(SectionBuilder& r, const std::string& name, const SourceImpedance& s) {
    const std::string zq = "maximum " + ohms(s.zqMax) + ", minimum " + ohms(s.zqMin);
    if (!s.transformer) {
        r.formula(name + ": utility origin ZQ " + zq);
        return;
    }
    r.formula(name + ": network upstream referred to the low voltage ZQ " + zq);
    r.formula(name + ": transformer " + num(s.t.srKva) + " kVA x " + std::to_string(s.t.units) + ", ZT " + num(s.t.zt) +
              " ohm (RT " + num(s.t.rt) + ", XT " + num(s.t.xt) + "), KT " + num(s.t.kt) + ": KT x ZT / n " +
              ohms(s.ztMax) + ", ZT / n " + ohms(s.ztMin));
}

// A cable on the path: its length, runs and size, and its impedance's parts.
void cableLine(SectionBuilder& r, const std::string& name, const NetworkResult& result) {
    const CableImpedance& c = *result.cable;
    r.line(name + ": " + num(c.length) + " m, " + std::to_string(c.runs) + (c.runs == 1 ? " run" : " runs") + " of " +
           num(c.phaseSize) + " mm2: R20 " + num(c.r20) + " ohm, X " + num(c.x) + " ohm, PE " + num(c.peSize) +
           " mm2 a run" + (result.threePhase ? "." : "; counted twice, out on the phase and back."));
}

void impedances(SectionBuilder& r, std::span<const NetworkRow> rows, std::span<const NetworkResult> results,
                std::size_t row) {
    const std::vector<std::size_t> path = pathRows(results, row);
    const std::size_t source = path.front();
    const std::string sourceName(trimmedName(rows[source].name));
    // When the path's first row has no source impedance, neither the make-up lines nor the table
    // are printed.
    if (!results[source].sourceImpedance) return;
    const SourceImpedance& s = *results[source].sourceImpedance;
    sourceLines(r, sourceName, s);
    for (const std::size_t at : path)
        if (results[at].cable) cableLine(r, std::string(trimmedName(rows[at].name)), results[at]);
    r.header({"Impedance added", "Maximum (phase)", "Earth-fault loop (minimum)"});
    r.row({sourceName + " busbar", ohms(s.zMax), ohms(s.zLoop)});
    for (const std::size_t at : path)
        if (const auto& cable = results[at].cable)
            r.row({std::string(trimmedName(rows[at].name)), ohms(cable->zMax), ohms(cable->zLoop)});
    const NetworkResult& end = results[row];
    // A non-empty loopNote takes the place of the loop impedance in the last cell.
    r.row({"At the row's end", ohms(end.zMax), end.loopNote.empty() ? ohms(end.zs) : end.loopNote});
}

void faults(SectionBuilder& r, const NetworkResult& n) {
    // A fault note replaces every fault formula. A loop note further down stops only Zs and Ik1,
    // after Ik3 and ip are already printed.
    if (!n.faultNote.empty()) {
        r.line("Fault currents: " + n.faultNote + ".");
        return;
    }
    const std::string u0 = num(n.u0) + " V";
    r.formula("Ik3 = c max x U0 / |Zmax| = " + num(n.cmax) + " x " + u0 + " / " + num(std::abs(n.zMax)) +
              " ohm = " + num(n.ik3Ka) + " kA" + (n.threePhase ? "" : " (phase to neutral)"));
    // 1.41421 is sqrt(2) written out for the reader; the ip figure itself comes from the result.
    r.formula("ip = kappa x sqrt(2) x Ik3 = " + num(n.kappa) + " x 1.41421 x " + num(n.ik3Ka) + " kA = " + num(n.ipKa) +
              " kA");
    if (!n.loopNote.empty()) {
        r.line("Earth-fault loop: " + n.loopNote + ".");
        return;
    }
    r.formula("Zs = |" + ohms(n.zs) + "| = " + num(n.zsOhm) + " ohm");
    r.formula("Ik1 = c min x U0 / Zs = " + num(n.cmin) + " x " + u0 + " / " + num(n.zsOhm) + " ohm = " + num(n.ik1Ka) +
              " kA");
}

// "Name: passes, figures." or "Name: the note."
std::string checkLine(const char* name, const NetworkCheck& check, const std::string& figures) {
    std::string line = std::string(name) + ": " + verdictText(check);
    // Figures follow only a passes or fails verdict. Any other verdict prints its text alone, and
    // its figures are dropped.
    const bool judged = check.verdict == Verdict::Passes || check.verdict == Verdict::Fails;
    if (judged && !figures.empty()) line += ", " + figures;
    return line + ".";
}

// The sign here comes from comparing a and b directly: 12 and 10 give "12 A > 10 A".
std::string compared(double a, double b, const char* unit) {
    return num(a) + " " + unit + (a <= b ? " <= " : " > ") + num(b) + " " + unit;
}

void checks(SectionBuilder& r, const NetworkResult& n) {
    const Disconnection& d = n.disconnection;
    // Ik1 is in kA, so it is multiplied by 1000 to stand beside Ia in amperes.
    std::string disconnection = "Ia " + std::string(d.iaGiven ? "given " : "") + compared(d.ia, n.ik1Ka * 1e3, "A") +
                                " (Ik1) within " + num(d.time) + " s" + (d.finalCircuit ? " (final circuit)" : "");
    if (d.longestLength)
        disconnection += "; the longest length that disconnects in time " + num(*d.longestLength) + " m";
    r.line(checkLine(DisconnectionName, d.check, disconnection));
    const PeWithstand& w = n.peWithstand;
    r.line(checkLine(PeWithstandName, w.check,
                     "I2t = (Ik1 x 1000)^2 x t " + compared(w.energy, w.withstandEnergy, "A2s") + " = k^2 x S^2 (k " +
                         num(w.k) + ", S " + num(w.crossSection) + " mm2); minimum S " + num(w.minimumCrossSection) +
                         " mm2"));
    const BreakingCapacity& b = n.breakingCapacity;
    r.line(checkLine(BreakingCapacityName, b.check,
                     "Ik3 at the device's board " + compared(b.faultKa, b.deviceKa, "kA") + " (device_ka)"));
    const CumulativeDrop& c = n.cumulativeDrop;
    r.line(checkLine(CumulativeDropName, c.check,
                     "from the source over " + num(c.pathLength) + " m " + compared(c.total, c.limit, "%")));
}

}  // namespace

SheetSection networkSection(std::span<const NetworkRow> rows, std::span<const NetworkResult> results, std::size_t row) {
    SectionBuilder r("Network");
    const NetworkResult& n = results[row];
    // Outside and Refused rows end the section after one line. Any other row prints its path,
    // impedances and faults, and its checks only when its status is Computed.
    if (n.status == NetworkStatus::Outside) return r.line("Not in the network: no fed_from and no source.").done();
    if (n.status == NetworkStatus::Refused) return r.line("Refused: " + n.error + ".").done();
    r.line("Path: " + n.path + ".");
    impedances(r, rows, results, row);
    faults(r, n);
    if (n.status == NetworkStatus::Computed) checks(r, n);
    return r.done();
}

}  // namespace cablecalc

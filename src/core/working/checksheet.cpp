// The checks as a section of the calculation sheet.

#include "core/numtext.h"
#include "core/wording.h"
#include "core/working/sectionbuilder.h"

namespace cablecalc {
namespace {

std::string num(double value) { return formatGeneral(value); }
std::string amps(double value) { return num(value) + " A"; }

const char* verdict(bool passed) { return passed ? "passes" : "fails"; }
// The printed sign follows the engine's verdict `met`, not a comparison made here, so the line
// always agrees with the verdict: compared(40, true, 50, "A") gives "40 A <= 50 A".
std::string compared(double a, bool met, double b, const char* unit) {
    return num(a) + " " + unit + (met ? " <= " : " > ") + num(b) + " " + unit;
}

// " N runs of SIZE <would>." or " No size of this cable type <none> at N runs."
std::string remedy(const std::optional<std::string>& size, std::int32_t n, const std::string& would,
                   const std::string& none) {
    // Starts with a space so it can be appended straight after a verdict sentence's full stop.
    std::string text(1, ' ');
    if (size)
        text.append(runsOfSize(n, *size)).append(" ").append(would);
    else
        text.append("No size of this cable type ").append(none).append(" at ").append(runsText(n));
    text += '.';
    return text;
}

// Nothing given: what the check needs; some inputs given: what is still to give.
void notAsked(SectionBuilder& r, bool incomplete, const std::string& missing) {
    r.line(std::string("Not asked: ") + (incomplete ? "give " : "needs ") + missing + ".");
}

// Prints the I2t route the check took. With a fault time, the energy comes from the fault current.
// Without one, it is the device's let-through energy. Every figure is read from the computed
// check; nothing is worked out again here.
void withstand(SectionBuilder& r, const WithstandCheck& c, const Working& w) {
    r.line("Short-circuit withstand: I2t <= k^2 x S^2 (adiabatic, t up to 5 s).");
    if (!c.asked) {
        notAsked(r, c.incomplete, c.missing);
        return;
    }
    if (c.faultTime)
        r.formula("I2t = (Ik x 1000)^2 x t = (" + num(*c.faultCurrent) + " x 1000)^2 x " + num(*c.faultTime) + " = " +
                  num(c.energy) + " A2s");
    else
        r.formula("I2t = " + num(c.energy) + " A2s, the protective device's let-through energy");
    r.formula("k = " + num(c.k) + " (" + (c.conductor == Conductor::Copper ? "copper" : "aluminium") + ", " +
              (c.insulation == Insulation::Pvc ? "PVC" : "XLPE/EPR") + ", " + num(c.conductorSize) + " mm2)");
    r.formula("S = " + num(c.conductorSize) + " mm2 x " + std::to_string(c.runs) + " = " + num(c.crossSection) +
              " mm2");
    if (c.runs > 1)
        r.line("The fault current shares the " + runsText(c.runs) + ", so S counts every run's phase conductor.");
    r.formula("k^2 x S^2 = " + num(c.k) + "^2 x " + num(c.crossSection) + "^2 = " + num(c.withstandEnergy) + " A2s");
    r.formula("Minimum S = sqrt(I2t) / k = " + num(c.minimumCrossSection) + " mm2");
    std::string line = std::string("Verdict: ") + verdict(c.passed) + ", " +
                       compared(c.energy, c.passed, c.withstandEnergy, "A2s") + ".";
    // The suggested size is worded at the recommended runs, the runs the check judged.
    if (!c.passed) line += remedy(c.passingSize, w.recommendedRuns, "would pass", "passes");
    r.line(line);
}

void overload(SectionBuilder& r, const OverloadCheck& c, const Working& w) {
    r.line("Overload protection: Ib <= In <= Iz and I2 <= 1.45 x Iz.");
    if (!c.asked) {
        notAsked(r, c.incomplete, c.missing);
        return;
    }
    // A fuse names its rating band when fuseBand gives one. An empty band leaves just " (gG
    // fuse)".
    std::string device = " (circuit breaker)";
    if (c.kind == DeviceKind::Fuse) {
        const std::string ratings = fuseBand(c.deviceRating).ratings;
        device = " (gG fuse" + (ratings.empty() ? "" : ", In " + ratings) + ")";
    }
    r.formula("I2 = " + num(c.tripFactor) + " x In = " + num(c.tripFactor) + " x " + num(c.deviceRating) + " = " +
              amps(c.tripCurrent) + device);
    // The factors come from the working and the run count from the recommendation. The product
    // shown is c.capacity as the check computed it.
    r.formula("Iz = rating x GF x TF x n = " + num(c.rating) + " x " + num(w.gf) + " x " + num(w.tf) + " x " +
              std::to_string(w.recommendedRuns) + " = " + amps(c.capacity));
    r.header({"Condition", "Numbers", ""});
    r.row({"Ib <= In", compared(c.loadCurrent, c.loadWithinDevice, c.deviceRating, "A"), verdict(c.loadWithinDevice)});
    r.row({"In <= Iz", compared(c.deviceRating, c.deviceWithinCapacity, c.capacity, "A"),
           verdict(c.deviceWithinCapacity)});
    r.row(
        {"I2 <= 1.45 x Iz", compared(c.tripCurrent, c.tripWithinLimit, c.tripLimit, "A"), verdict(c.tripWithinLimit)});
    r.line("The largest device rating this cable protects: " + amps(c.largestProtected) + ".");
    std::string line = std::string("Verdict: ") + verdict(c.passed) + ".";
    // A device rated below the load cannot be mended by any cable size, so this case asks for a
    // larger device instead of naming a size.
    if (!c.passed && !c.loadWithinDevice)
        line += " A device rated at least " + amps(c.loadCurrent) + " is needed.";
    else if (!c.passed)
        line += remedy(c.passingSize, w.recommendedRuns, "would be protected", "is protected");
    r.line(line);
}

void drop(SectionBuilder& r, const DropCheck& c) {
    r.line("Voltage drop: the recommendation's drop against the permitted one.");
    std::string line = std::string("Verdict: ") + verdict(c.passed) + ", " +
                       compared(c.dropPercent, c.passed, c.permittedPercent, "%") + ".";
    // With a passing size, the remedy also quotes its drop in percent. With none, remedy takes its
    // no-size branch, which ignores the `would` text, so "" is passed there.
    if (!c.passed)
        line += c.passingSize
                    ? remedy(c.passingSize, c.runs,
                             "would meet both the current and the drop, at " + num(c.passingDropPercent) + " %", "")
                    : remedy(c.passingSize, c.runs, "", "meets both the current and the drop");
    r.line(line);
}

}  // namespace

// Builds the section in a fixed order: the advisory line, one line per input not taken, then
// withstand, overload and drop. Unlike the other two, the drop part has no not-asked branch and
// always prints a verdict.
SheetSection checksSection(const Working& w) {
    SectionBuilder r("Checks");
    r.line("Advisory: they never change the sizing.");
    for (const std::string& problem : w.checks.inputProblems) r.line("- Input not taken: " + problem);
    withstand(r, w.checks.withstand, w);
    overload(r, w.checks.overload, w);
    drop(r, w.checks.drop);
    return r.done();
}

}  // namespace cablecalc

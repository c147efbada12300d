/*
 * Judges a finished sizing's recommendation by three advisory checks: short-circuit withstand by
 * the adiabatic equation, overload protection by the given device, and voltage drop. runChecks
 * runs them in turn on one CheckedSizing. Withstand and overload are asked only when all their
 * inputs are given, and otherwise record what is missing, while the drop is always judged. A
 * failed check scans the chart rows for a size that passes at the recommended runs, and the Checks
 * members turn the recorded figures into names and summary lines.
 */
#include "core/checks/checks.h"

#include "core/numtext.h"
#include "core/wording.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

namespace cablecalc {
namespace {

// a <= b, equality within rounding counting as met: a check at its very limit passes.
bool atMost(double a, double b) { return a <= b || a - b <= 1e-12 * std::fabs(b); }

// The first row flagged recommended, or null; overload then takes a rating of 0 and so a capacity
// of 0.
const ChartRow* recommendedRow(const CheckedSizing& w) {
    for (const ChartRow& row : w.chart)
        if (row.recommended) return &row;
    return nullptr;
}

// The smallest size of the type, at the recommended runs, for which `passes(row)` holds.
template <typename Passes>
std::optional<std::string> smallestPassing(const CheckedSizing& w, Passes passes) {
    // Returns the first passing row in the chart's own order, so it is the smallest only as far as
    // that order runs upward; the callers judge each row at the recommended runs.
    for (const ChartRow& row : w.chart)
        if (passes(row)) return row.size;
    return std::nullopt;
}

// The inputs a check needs that were not given, in words; empty when it is asked.
std::string missingWithstandInputs(const CheckInputs& in) {
    std::vector<std::string> missing;
    // The let-through energy stands in for both Ik and t, so these two are asked for only when it
    // is absent.
    if (!in.insulation) missing.push_back("the insulation");
    if (!in.letThrough) {
        if (!in.faultCurrent) missing.push_back("the fault current Ik");
        if (!in.faultTime) missing.push_back("the fault clearing time t or the let-through energy I2t");
    }
    return listedWithAnd(missing);
}

std::string missingOverloadInputs(const CheckInputs& in) {
    std::vector<std::string> missing;
    if (!in.deviceRating) missing.push_back("the device rating In");
    if (!in.deviceKind) missing.push_back("the device kind");
    return listedWithAnd(missing);
}

WithstandCheck withstand(const CheckedSizing& w, const CheckInputs& in) {
    WithstandCheck c;
    c.faultCurrent = in.faultCurrent;
    c.missing = missingWithstandInputs(in);
    // Incomplete means something was given but not enough; nothing given at all is neither asked
    // nor incomplete, so an untouched form lists no incomplete check.
    c.incomplete = !c.missing.empty() && (in.insulation || in.faultCurrent || in.faultTime || in.letThrough);
    if (!c.missing.empty()) return c;
    c.asked = true;
    c.conductor = conductorOf(w.calc);
    c.insulation = *in.insulation;
    // A given let-through energy wins over Ik and t even when both are given too, and faultTime
    // then stays absent.
    if (in.letThrough) {
        c.energy = *in.letThrough;
    } else {
        c.faultTime = in.faultTime;
        // Ik is in kA, so it is scaled to A before squaring: 10 kA for 0.1 s gives 10000 × 10000 ×
        // 0.1 = 1e7 A2s.
        const double amps = *in.faultCurrent * 1000;
        c.energy = amps * amps * *in.faultTime;
    }
    c.conductorSize = phaseCrossSection(w.recommendedSize);
    c.runs = w.recommendedRuns;
    c.crossSection = c.conductorSize * c.runs;
    // k goes by one conductor's size, since its 300 mm2 step is per conductor, while S is the
    // total of the runs. Copper PVC at one run of 95 mm2 gives 115² × 95² ≈ 1.19e8 A2s, so 1e7 A2s
    // passes.
    c.k = adiabaticK(c.conductor, c.insulation, c.conductorSize);
    c.withstandEnergy = c.k * c.k * c.crossSection * c.crossSection;
    // The cross-section that just withstands this energy: sqrt(1e7) / 115 ≈ 27.5 mm2.
    c.minimumCrossSection = std::sqrt(c.energy) / c.k;
    c.passed = atMost(c.energy, c.withstandEnergy);
    if (!c.passed)
        c.passingSize =
            smallestPassing(w, [&](const ChartRow& row) { return withstands(c, row.size, w.recommendedRuns); });
    return c;
}

// Iz at the recommended runs: 100 A × gf 0.8 × tf 0.9 × 2 runs = 144 A.
double capacityOf(const CheckedSizing& w, double rating) { return rating * w.gf * w.tf * w.recommendedRuns; }

// The bands of a gG fuse's rating, the highest first: from `low` A (above it when not `fromLow`).
struct FuseRatings {
    double low;
    bool fromLow;
    FuseBand band;
};
// Highest band first, because the first band that holds is taken. Exactly 16 A falls in the top
// band, and exactly 4 A in the bottom one, whose inclusive 0 closes the bands from below.
constexpr FuseRatings FuseBands[] = {
    {16, true, {1.6, ""}},
    {4, false, {1.9, "above 4 A and below 16 A"}},
    {0, true, {2.1, "up to 4 A"}},
};

bool inBand(const FuseRatings& r, double rating) { return r.fromLow ? rating >= r.low : rating > r.low; }

// The largest In with In <= Iz and I2 <= 1.45 Iz. A fuse's factor falls as its rating rises, so
// the highest band whose own limit lies in it holds it.
double largestProtected(const OverloadCheck& c) {
    if (c.kind == DeviceKind::Breaker) return std::min(c.capacity, c.tripLimit / c.tripFactor);
    // A fuse's factor depends on the very In sought, so each band's factor is tried from the top,
    // and the first result inside its own band is taken. With Iz 10 A: 14.5 / 1.6 = 9.06 lies
    // below 16, then 14.5 / 1.9 = 7.63 lies above 4, giving 7.63 A.
    for (const FuseRatings& r : FuseBands) {
        const double largest = std::min(c.capacity, c.tripLimit / r.band.factor);
        if (inBand(r, largest)) return largest;
    }
    return 0;
}

OverloadCheck overload(const CheckedSizing& w, const CheckInputs& in) {
    OverloadCheck c;
    c.missing = missingOverloadInputs(in);
    c.incomplete = !c.missing.empty() && (in.deviceRating || in.deviceKind);
    if (!c.missing.empty()) return c;
    c.asked = true;
    c.kind = *in.deviceKind;
    c.loadCurrent = w.current;
    c.deviceRating = *in.deviceRating;
    const ChartRow* row = recommendedRow(w);
    c.rating = row ? row->rating : 0;
    c.capacity = capacityOf(w, c.rating);
    // A fuse's factor comes from the band of its own rating: 32 A takes 1.6, so I2 = 51.2 A.
    c.tripFactor = c.kind == DeviceKind::Breaker ? 1.45 : fuseBand(c.deviceRating).factor;
    c.tripCurrent = c.tripFactor * c.deviceRating;
    c.tripLimit = 1.45 * c.capacity;
    c.loadWithinDevice = atMost(c.loadCurrent, c.deviceRating);
    c.deviceWithinCapacity = atMost(c.deviceRating, c.capacity);
    // With Ib 30 A, In 32 A and Iz 40 A, the limit is 58 A and all three conditions hold. With Iz
    // 32 A the limit is 46.4 A, which I2 51.2 A exceeds.
    c.tripWithinLimit = atMost(c.tripCurrent, c.tripLimit);
    c.passed = c.loadWithinDevice && c.deviceWithinCapacity && c.tripWithinLimit;
    // For that failing 32 A fuse on Iz 32 A this is min(32, 46.4 / 1.6) = 29 A, the figure the
    // failure line quotes.
    c.largestProtected = largestProtected(c);
    // A larger cable protects a larger device, but never makes a device too small for the load good.
    if (!c.passed && c.loadWithinDevice)
        c.passingSize = smallestPassing(
            w, [&](const ChartRow& r) { return protectsDevice(c, r.rating, w.gf, w.tf, w.recommendedRuns); });
    return c;
}

DropCheck drop(const CheckedSizing& w) {
    DropCheck c =
        dropVerdict(w.recommendedDrop, w.allowedDrop, w.recommendedDropPercent, w.dropPercent, w.recommendedRuns);
    if (c.passed) return c;
    // A row qualifies when its rating is strictly above the derated current per run and its drop
    // at the recommended runs is not above the permitted volts, which is the verdict's own
    // not-greater test.
    const double perRun = w.deratedCurrent / static_cast<double>(w.recommendedRuns);
    for (const ChartRow& row : w.chart) {
        if (!(perRun < row.rating) || row.dropAtRecommendedRuns > w.allowedDrop) continue;
        c.passingSize = row.size;
        c.passingDrop = row.dropAtRecommendedRuns;
        c.passingDropPercent = 100 * row.dropAtRecommendedRuns / w.voltage;
        break;
    }
    return c;
}

// The checks that may go unasked, as the checks column and a line name them.
struct Unaskable {
    CheckId check;
    const char* name;
    const char* title;
};
constexpr Unaskable Unaskables[] = {
    {CheckId::Withstand, WithstandName, "Short-circuit withstand"},
    {CheckId::Overload, OverloadName, "Overload protection"},
};

// What a check given some of its inputs still needs; null when it is not so.
const std::string* missingOf(const Checks& checks, CheckId check) {
    const bool incomplete = check == CheckId::Withstand ? checks.withstand.incomplete : checks.overload.incomplete;
    if (!incomplete) return nullptr;
    return check == CheckId::Withstand ? &checks.withstand.missing : &checks.overload.missing;
}

}  // namespace

double adiabaticK(Conductor conductor, Insulation insulation, double conductorSize) {
    // The step is strict: copper PVC keeps 115 at 300 mm2 and takes 103 at 400 mm2, while XLPE has
    // one k at every size.
    const bool large = conductorSize > 300;
    if (conductor == Conductor::Copper) {
        if (insulation == Insulation::Xlpe) return 143;
        return large ? 103 : 115;
    }
    if (insulation == Insulation::Xlpe) return 94;
    return large ? 68 : 76;
}

double phaseCrossSection(std::string_view sizeName) {
    // Reads the number right after the first 'x', up to the first character that is neither a
    // digit nor a point: in "3x95/50mm2" the '/' ends it at "95". When no such character follows,
    // the rest of the name is taken.
    const std::size_t x = sizeName.find('x');
    if (x == std::string::npos) return 0;
    const std::size_t end = sizeName.find_first_not_of("0123456789.", x + 1);
    const auto value = parseFieldNumber(sizeName.substr(x + 1, end == std::string::npos ? end : end - x - 1));
    return value.value_or(0);
}

// The withstand test for another size and runs. It keeps the check's energy, conductor and
// insulation but takes k anew for this conductor size.
bool withstands(const WithstandCheck& c, const std::string& size, std::int32_t runs) {
    const double conductor = phaseCrossSection(size);
    const double s = conductor * runs;
    const double k = adiabaticK(c.conductor, c.insulation, conductor);
    return atMost(c.energy, k * k * s * s);
}

// Tests only the device against this row's Iz, using the device's own I2; the Ib <= In condition
// is left to the caller.
bool protectsDevice(const OverloadCheck& c, double rating, double gf, double tf, std::int32_t runs) {
    const double iz = rating * gf * tf * runs;
    return atMost(c.deviceRating, iz) && atMost(c.tripCurrent, 1.45 * iz);
}

FuseBand fuseBand(double rating) {
    for (const FuseRatings& r : FuseBands)
        if (inBand(r, rating)) return r.band;
    return FuseBands[std::size(FuseBands) - 1].band;
}

Conductor conductorOf(SupplyCalc calc) {
    switch (calc) {
        case SupplyCalc::ThreePhaseAlFlat:
        case SupplyCalc::ThreePhaseAlTrefoil:
        case SupplyCalc::ThreePhaseAl35Core:
        case SupplyCalc::TwoWireAl: return Conductor::Aluminium;
        default: return Conductor::Copper;
    }
}

DropCheck dropVerdict(double drop, double allowed, double dropPercent, double permittedPercent, std::int32_t runs) {
    DropCheck c;
    c.drop = drop;
    c.allowed = allowed;
    c.dropPercent = dropPercent;
    c.permittedPercent = permittedPercent;
    c.runs = runs;
    // The sizing's own comparison: a drop equal to the permitted one is met.
    c.passed = !(drop > allowed);
    return c;
}

Checks unaskedChecks(const DropCheck& drop) {
    static const CheckInputs none;
    Checks checks;
    checks.withstand.missing = missingWithstandInputs(none);
    checks.overload.missing = missingOverloadInputs(none);
    checks.drop = drop;
    return checks;
}

Checks runChecks(const CheckedSizing& w, const CheckInputs& in) {
    Checks checks;
    checks.inputProblems = in.problems;
    checks.withstand = withstand(w, in);
    checks.overload = overload(w, in);
    checks.drop = drop(w);
    return checks;
}

std::vector<std::string> Checks::failedNames() const {
    std::vector<std::string> names;
    if (withstand.asked && !withstand.passed) names.emplace_back(WithstandName);
    if (overload.asked && !overload.passed) names.emplace_back(OverloadName);
    if (!drop.passed) names.emplace_back(DropFailedName);
    return names;
}

std::vector<CheckNote> Checks::failureSummary() const {
    std::vector<CheckNote> lines;
    // Every line quotes the drop check's runs, which from runChecks are the recommended runs at
    // which each passing size was sought.
    const std::int32_t runs = drop.runs;
    if (withstand.asked && !withstand.passed)
        lines.push_back(
            {CheckId::Withstand,
             "Short-circuit withstand fails: the fault needs " + formatGeneral(withstand.minimumCrossSection) +
                 " mm2, the runs have " + formatGeneral(withstand.crossSection) + " mm2; " +
                 (withstand.passingSize ? runsOfSize(runs, *withstand.passingSize) + " would withstand it."
                                        : "no size of this cable type withstands it at " + runsText(runs) + ".")});
    if (overload.asked && !overload.passed) {
        std::string line = "Overload protection fails: ";
        if (!overload.loadWithinDevice)
            line += "the device, " + formatGeneral(overload.deviceRating) + " A, is below the load current " +
                    formatGeneral(overload.loadCurrent) + " A";
        else
            line += "the cable protects a device of at most " + formatGeneral(overload.largestProtected) + " A, not " +
                    formatGeneral(overload.deviceRating) + " A";
        if (overload.passingSize) line += "; " + runsOfSize(runs, *overload.passingSize) + " would be protected";
        lines.push_back({CheckId::Overload, line + "."});
    }
    if (!drop.passed)
        lines.push_back(
            {CheckId::Drop, "Voltage drop above the permitted: " + formatGeneral(drop.dropPercent) + " % against " +
                                formatGeneral(drop.permittedPercent) + " %; " +
                                (drop.passingSize ? runsOfSize(runs, *drop.passingSize) +
                                                        " would meet both the current and the drop, at " +
                                                        formatGeneral(drop.passingDropPercent) + " %."
                                                  : "no size of this cable type meets both at these runs.")});
    return lines;
}

std::vector<CheckNote> Checks::incompleteSummary() const {
    std::vector<CheckNote> lines;
    for (const Unaskable& c : Unaskables)
        if (const std::string* missing = missingOf(*this, c.check))
            lines.push_back({c.check, std::string(c.title) + " not asked: give " + *missing + "."});
    return lines;
}

std::vector<std::string> Checks::incompleteNames() const {
    std::vector<std::string> names;
    for (const Unaskable& c : Unaskables)
        if (const std::string* missing = missingOf(*this, c.check))
            names.push_back(std::string(c.name) + " not asked: give " + *missing);
    return names;
}

}  // namespace cablecalc

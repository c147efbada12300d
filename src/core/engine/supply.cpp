#include "core/engine/supply.h"

#include "core/engine/selection.h"
#include "core/working/working.h"

#include <array>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace cablecalc {
namespace {

enum class CableRule { SingleCoreThreePhase, MultiCore, TwoWire };

struct CalcSpec {
    CableLoader load;
    bool threePhase;  // ThreePhaseFactor in the current's denominator and as the drop factor
    CableRule rule;
};

// Indexed by SupplyCalc.
constexpr CalcSpec Calcs[] = {
    {LoadCuFlat, true, CableRule::SingleCoreThreePhase},
    {LoadAlFlat, true, CableRule::SingleCoreThreePhase},
    {LoadCuTrefoil, true, CableRule::SingleCoreThreePhase},
    {LoadAlTrefoil, true, CableRule::SingleCoreThreePhase},
    {LoadCu35Core, true, CableRule::MultiCore},
    {LoadAl35Core, true, CableRule::MultiCore},
    {LoadCuFlat, false, CableRule::TwoWire},
    {LoadAlFlat, false, CableRule::TwoWire},
};

const char* ruleText(CableRule rule) {
    switch (rule) {
        case CableRule::SingleCoreThreePhase: return "3n + ceil(n/2)";
        case CableRule::MultiCore: return "n";
        case CableRule::TwoWire: return "2n";
    }
    return "";
}

const char* ruleReason(CableRule rule) {
    switch (rule) {
        case CableRule::SingleCoreThreePhase:
            return "three single-core cables per run, and one neutral cable for every two runs";
        case CableRule::MultiCore: return "one 3.5-core cable per run";
        case CableRule::TwoWire: return "two single-core cables per run";
    }
    return "";
}

// Parallel runs n to cables shown.
std::int32_t cablesFor(CableRule rule, std::int32_t runs) {
    const std::int64_t n = runs;
    std::int64_t cables = n;
    switch (rule) {
        case CableRule::SingleCoreThreePhase: cables = 3 * n + (n % 2 == 1 ? (n + 1) / 2 : n / 2); break;
        case CableRule::MultiCore: cables = n; break;
        case CableRule::TwoWire: cables = 2 * n; break;
    }
    if (cables > std::numeric_limits<std::int32_t>::max()) throw TooManyCables{};
    return static_cast<std::int32_t>(cables);
}

// The table of one calculation and laying, loaded when first asked for (a load copies every
// size name): one calculation needs one of the sixteen.
template <std::size_t C, std::uint8_t Laying>
const CableTable& tableOf() {
    static const CableTable table = [] {
        CableTable loaded;
        Calcs[C].load(Laying, loaded);
        return loaded;
    }();
    return table;
}

template <std::size_t... C>
constexpr auto tableGetters(std::index_sequence<C...>) {
    using Getter = const CableTable& (*)();
    return std::array<std::array<Getter, 2>, sizeof...(C)>{{{&tableOf<C, 0>, &tableOf<C, 1>}...}};
}

// The factors a calculation works with, formed once.
struct Factors {
    double phase;     // in the current's denominator
    double drop;      // k in the drop
    double derating;  // TF x GF
};

Factors factorsFor(const CalcSpec& spec, const SupplyInput& in) {
    if (spec.threePhase) return {ThreePhaseFactor, ThreePhaseFactor, in.TF * in.GF};
    return {1, 2, in.TF * in.GF};
}

// The working from what the calculation used and the selection recorded: positions become
// sizes and ratings.
void recordWorking(Working& w, SupplyCalc calc, const CalcSpec& spec, const SupplyInput& in, const Factors& factors,
                   const CableTable& table, const SelectionTrace& trace, const SupplyResult& out) {
    w.calc = calc;
    w.inAir = in.InAir;
    w.power = in.Power;
    w.cosPhi = in.CosPhi;
    w.gf = in.GF;
    w.tf = in.TF;
    w.distance = in.Distance;
    w.voltage = in.Voltage;
    w.dropPercent = in.DropPercent;

    w.threePhase = spec.threePhase;
    w.phaseFactor = factors.phase;
    w.dropFactor = factors.drop;
    w.sinPhi = trace.sinPhi;
    w.current = out.Current;
    w.derating = factors.derating;
    w.deratedCurrent = trace.derated;
    w.allowedDrop = out.AllowedDrop;

    const int c = trace.capacityPosition;
    w.capacityRuns = out.CapacityRuns;
    w.capacityPerRun = trace.capacityPerRun;
    w.capacitySize = table.SizeName[c];
    w.capacityRating = table.Ampacity[c];
    w.smallerSize.reset();
    w.smallerRating = 0;
    if (c > 1) {
        w.smallerSize = table.SizeName[c - 1];
        w.smallerRating = table.Ampacity[c - 1];
    }
    w.highestRating = trace.highestRating;
    w.capacityPerRunAtFewerRuns = trace.capacityPerRunAtFewerRuns;

    auto sizeDrop = [&](const PositionDrop& d) { return SizeDrop{table.SizeName[d.position], d.drop, d.withinLimit}; };
    w.dropRuns = trace.dropRuns;
    w.dropPerRun = trace.dropPerRun;
    w.largestAtFewerRuns.reset();
    if (trace.largestAtFewerRuns) w.largestAtFewerRuns = sizeDrop(*trace.largestAtFewerRuns);
    w.walk.clear();
    for (const PositionDrop& d : trace.walk) w.walk.push_back(sizeDrop(d));
    w.dropSize = table.SizeName[trace.dropPosition];
    w.dropSizeDrop = trace.dropPositionDrop;

    w.reconciliation = trace.reconciliation;
    w.capacityAdopted = out.CapacityAdopted;
    w.recommendedSize = out.DropSize;
    w.recommendedRuns = out.DropRuns;
    w.recommendedDrop = out.Drop;
    w.recommendedDropPercent = out.DropPercent;

    w.cableRule = ruleText(spec.rule);
    w.cableRuleReason = ruleReason(spec.rule);
    w.capacityCables = out.CapacityCount;
    w.recommendedCables = out.DropCount;

    w.chart.clear();
    for (int p = 1; p <= table.Count; ++p) {
        const auto k = static_cast<std::size_t>(p);
        w.chart.push_back({table.SizeName[p], table.Ampacity[p], trace.capacityPerRun, trace.dropsAtRecommendedRuns[k],
                           trace.meetsAtRecommendedRuns[k], trace.carriesPerRun[k], p == c,
                           p == trace.recommendedPosition});
    }
}

}  // namespace

const CableTable& supplyTable(SupplyCalc calc, bool inAir) {
    static constexpr auto getters = tableGetters(std::make_index_sequence<std::size(Calcs)>());
    return getters[static_cast<std::size_t>(calc)][inAir ? 1 : 0]();
}

std::int32_t cablesForRuns(SupplyCalc calc, std::int32_t runs) {
    return cablesFor(Calcs[static_cast<int>(calc)].rule, runs);
}

SupplyResult runSupplyCalc(SupplyCalc calc, const SupplyInput& in, Working* working) {
    const CalcSpec& spec = Calcs[static_cast<int>(calc)];

    const Factors factors = factorsFor(spec, in);
    // Multiplying by a phase factor of 1 is exact: the same denominator as without it.
    const double denominator = in.Voltage * in.CosPhi * factors.phase * in.TF * in.GF;
    if (denominator == 0) throw DivisionByZero{};
    const double deratedCurrent = (in.Power * 1000) / denominator;
    const double current = deratedCurrent * in.TF * in.GF;
    const double allowedDrop = in.DropPercent * in.Voltage / 100;

    const CableTable& table = supplyTable(calc, in.InAir);

    // One frame from the selection to the caller's catch, traced or not: a refused
    // count unwinds no further than it always did.
    Selection sel;
    std::optional<SelectionTrace> trace;
    if (working) trace.emplace();
    try {
        SelectCrossSection(table, current, in.CosPhi, factors.derating, factors.drop, in.Distance, allowedDrop, sel,
                           trace ? &*trace : nullptr);
    } catch (const TooManyRuns&) {
        throw TooManyCables{};
    }

    SupplyResult out;
    out.Current = current;
    out.DropPercent = 100 * sel.VoltageDrop / in.Voltage;
    out.Drop = sel.VoltageDrop;
    out.AllowedDrop = allowedDrop;
    out.CapacitySize = sel.CapacitySize;
    out.CapacityRuns = sel.CapacityCount;
    out.CapacityCount = cablesFor(spec.rule, sel.CapacityCount);
    out.DropSize = sel.DropSize;
    out.DropRuns = sel.DropCount;
    out.DropCount = cablesFor(spec.rule, sel.DropCount);
    out.CapacityAdopted = sel.CapacityAdopted;
    out.Calc = calc;
    if (trace) recordWorking(*working, calc, spec, in, factors, table, *trace, out);
    return out;
}

SupplyResult CalcThreePhaseCuFlat(const SupplyInput& in, Working* working) {
    return runSupplyCalc(SupplyCalc::ThreePhaseCuFlat, in, working);
}
SupplyResult CalcThreePhaseAlFlat(const SupplyInput& in, Working* working) {
    return runSupplyCalc(SupplyCalc::ThreePhaseAlFlat, in, working);
}
SupplyResult CalcThreePhaseCuTrefoil(const SupplyInput& in, Working* working) {
    return runSupplyCalc(SupplyCalc::ThreePhaseCuTrefoil, in, working);
}
SupplyResult CalcThreePhaseAlTrefoil(const SupplyInput& in, Working* working) {
    return runSupplyCalc(SupplyCalc::ThreePhaseAlTrefoil, in, working);
}
SupplyResult CalcThreePhaseCu35Core(const SupplyInput& in, Working* working) {
    return runSupplyCalc(SupplyCalc::ThreePhaseCu35Core, in, working);
}
SupplyResult CalcThreePhaseAl35Core(const SupplyInput& in, Working* working) {
    return runSupplyCalc(SupplyCalc::ThreePhaseAl35Core, in, working);
}
SupplyResult CalcTwoWireCu(const SupplyInput& in, Working* working) {
    return runSupplyCalc(SupplyCalc::TwoWireCu, in, working);
}
SupplyResult CalcTwoWireAl(const SupplyInput& in, Working* working) {
    return runSupplyCalc(SupplyCalc::TwoWireAl, in, working);
}

}  // namespace cablecalc

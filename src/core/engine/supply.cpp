/*
 * Turns a power, voltage and power factor into a load current, sizes a cable for it from one of
 * six tables, and converts the chosen runs into cable counts. Calcs maps each SupplyCalc to its
 * loader, phase kind and counting rule. runSupplyCalc forms the current and the permitted drop,
 * takes the table for the laying from a per-table static, runs SelectCrossSection and fills
 * SupplyResult. It then copies what it used into the optional SupplyTrail. The named Calc
 * functions only fix the SupplyCalc.
 */
#include "core/engine/supply.h"

#include "core/engine/selection.h"

#include <array>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace cablecalc {
namespace {

// How runs become cables, chosen per calculation in Calcs; cablesFor counts them, while ruleText
// and ruleReason describe the same three rules for the trail.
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

// The return after the switch is reached only with a value outside the three named enumerators.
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
    // Widened to 64 bits so that 3n plus the neutrals cannot overflow before the check below.
    const std::int64_t n = runs;
    std::int64_t cables = n;
    switch (rule) {
        // The odd case adds (n + 1) / 2, which is ceil(n/2). Example: 3 runs give 9 + 2 = 11
        // cables, 4 runs give 12 + 2 = 14.
        case CableRule::SingleCoreThreePhase: cables = 3 * n + (n % 2 == 1 ? (n + 1) / 2 : n / 2); break;
        case CableRule::MultiCore: cables = n; break;
        case CableRule::TwoWire: cables = 2 * n; break;
    }
    // Runs that fit 32 bits can still overflow here: 800 million single-core three-phase runs make
    // 2.8 billion cables.
    if (cables > std::numeric_limits<std::int32_t>::max()) throw TooManyCables{};
    return static_cast<std::int32_t>(cables);
}

// The table of one calculation and laying, loaded when first asked for (a load copies every
// size name): one calculation needs one of the sixteen.
template <std::size_t C, std::uint8_t Laying>
const CableTable& tableOf() {
    // A function-local static is initialized once, on the first call, even when several threads
    // call, and lives until the program ends, so trail->table can keep pointing at it.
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
    // One pair per Calcs row: index 0 is the in-ground table and index 1 the in-air one, matching
    // load's reading of laying code 1.
    return std::array<std::array<Getter, 2>, sizeof...(C)>{{{&tableOf<C, 0>, &tableOf<C, 1>}...}};
}

const CableTable& loadedTable(SupplyCalc calc, bool inAir) {
    static constexpr auto getters = tableGetters(std::make_index_sequence<std::size(Calcs)>());
    // Indexes by the SupplyCalc value, so the order of the enum and the order of Calcs have to
    // stay in step.
    return getters[static_cast<std::size_t>(calc)][inAir ? 1 : 0]();
}

// The factors a calculation works with, formed once.
struct Factors {
    double phase;     // in the current's denominator
    double drop;      // k in the drop
    double derating;  // TF x GF
};

Factors factorsFor(const CalcSpec& spec, const SupplyInput& in) {
    // Three-phase uses 1.732 in both places; two-wire divides by 1 and doubles the drop, in line
    // with its two cables per run.
    if (spec.threePhase) return {ThreePhaseFactor, ThreePhaseFactor, in.TF * in.GF};
    return {1, 2, in.TF * in.GF};
}

}  // namespace

const CableTable& supplyCalcTable(SupplyCalc calc, bool inAir) { return loadedTable(calc, inAir); }

SupplyResult runSupplyCalc(SupplyCalc calc, const SupplyInput& in, SupplyTrail* trail) {
    const CalcSpec& spec = Calcs[static_cast<int>(calc)];

    const Factors factors = factorsFor(spec, in);
    // Multiplying by a phase factor of 1 is exact: the same denominator as without it.
    const double denominator = in.Voltage * in.CosPhi * factors.phase * in.TF * in.GF;
    if (denominator == 0) throw DivisionByZero{};
    const double deratedCurrent = (in.Power * 1000) / denominator;
    // Multiplying TF and GF back leaves Power*1000 / (V*cosPhi*phase), the current before
    // derating, which the selection derates itself. Example: 100 kW at 400 V, 0.8, three-phase
    // gives 100000 / 554.24, about 180.4 A.
    const double current = deratedCurrent * in.TF * in.GF;
    // Example: 5 per cent of 400 V permits 20 V.
    const double allowedDrop = in.DropPercent * in.Voltage / 100;

    const CableTable& table = loadedTable(calc, in.InAir);

    // One frame from the selection to the caller's catch, traced or not: a refused
    // count unwinds no further than it always did.
    Selection sel;
    // A run count that overflows is reported as TooManyCables, the same error a cable count that
    // overflows raises.
    try {
        SelectCrossSection(table, current, in.CosPhi, factors.derating, factors.drop, in.Distance, allowedDrop, sel,
                           trail ? &trail->selection : nullptr);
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
    // Either count may still throw TooManyCables after the selection has succeeded.
    out.CapacityCount = cablesFor(spec.rule, sel.CapacityCount);
    out.DropSize = sel.DropSize;
    out.DropRuns = sel.DropCount;
    out.DropCount = cablesFor(spec.rule, sel.DropCount);
    out.CapacityAdopted = sel.CapacityAdopted;
    // Filled only when the calculation gets this far; after a throw, the trail keeps whatever the
    // selection had already written into trail->selection.
    if (trail) {
        trail->calc = calc;
        trail->input = in;
        trail->threePhase = spec.threePhase;
        trail->phaseFactor = factors.phase;
        trail->dropFactor = factors.drop;
        trail->derating = factors.derating;
        trail->cableRule = ruleText(spec.rule);
        trail->cableRuleReason = ruleReason(spec.rule);
        trail->table = &table;
        trail->result = out;
    }
    return out;
}

// Each named form fixes the SupplyCalc and passes the input and trail on unchanged.
SupplyResult CalcThreePhaseCuFlat(const SupplyInput& in, SupplyTrail* trail) {
    return runSupplyCalc(SupplyCalc::ThreePhaseCuFlat, in, trail);
}
SupplyResult CalcThreePhaseAlFlat(const SupplyInput& in, SupplyTrail* trail) {
    return runSupplyCalc(SupplyCalc::ThreePhaseAlFlat, in, trail);
}
SupplyResult CalcThreePhaseCuTrefoil(const SupplyInput& in, SupplyTrail* trail) {
    return runSupplyCalc(SupplyCalc::ThreePhaseCuTrefoil, in, trail);
}
SupplyResult CalcThreePhaseAlTrefoil(const SupplyInput& in, SupplyTrail* trail) {
    return runSupplyCalc(SupplyCalc::ThreePhaseAlTrefoil, in, trail);
}
SupplyResult CalcThreePhaseCu35Core(const SupplyInput& in, SupplyTrail* trail) {
    return runSupplyCalc(SupplyCalc::ThreePhaseCu35Core, in, trail);
}
SupplyResult CalcThreePhaseAl35Core(const SupplyInput& in, SupplyTrail* trail) {
    return runSupplyCalc(SupplyCalc::ThreePhaseAl35Core, in, trail);
}
SupplyResult CalcTwoWireCu(const SupplyInput& in, SupplyTrail* trail) {
    return runSupplyCalc(SupplyCalc::TwoWireCu, in, trail);
}
SupplyResult CalcTwoWireAl(const SupplyInput& in, SupplyTrail* trail) {
    return runSupplyCalc(SupplyCalc::TwoWireAl, in, trail);
}

}  // namespace cablecalc

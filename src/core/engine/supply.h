#pragma once
// The eight supply calculations: load current, both selections, drop in per cent.

#include "core/engine/cabletable.h"
#include "core/engine/selection.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace cablecalc {

// A zero denominator in a supply calculation.
struct DivisionByZero {};
// A number of cables that does not fit a 32-bit signed integer.
struct TooManyCables {};

// The three-phase factor: in the load current's denominator and the drop's k.
inline constexpr double ThreePhaseFactor = 1.732;

enum class SupplyCalc {
    ThreePhaseCuFlat,
    ThreePhaseAlFlat,
    ThreePhaseCuTrefoil,
    ThreePhaseAlTrefoil,
    ThreePhaseCu35Core,
    ThreePhaseAl35Core,
    TwoWireCu,
    TwoWireAl,
};

struct SupplyInput {
    bool InAir = true;
    double Power = 0;  // kW
    double CosPhi = 0;
    double GF = 0;
    double TF = 0;
    double Distance = 0;     // m
    double Voltage = 0;      // V
    double DropPercent = 0;  // permitted drop, %
};

struct SupplyResult {
    double Current = 0;      // A
    double DropPercent = 0;  // drop of the recommendation, %
    double Drop = 0;         // V, the same drop
    double AllowedDrop = 0;  // V, the permitted drop it was compared with
    std::string CapacitySize;
    std::int32_t CapacityCount = 0;  // cables
    std::int32_t CapacityRuns = 0;
    std::string DropSize;
    std::int32_t DropCount = 0;  // cables
    std::int32_t DropRuns = 0;
    bool CapacityAdopted = false;
};

// One size of a calculation's cable type at the recommended runs, as the working charts it.
struct ChartRow {
    std::string size;
    double rating = 0;                 // A, for the laying
    double currentPerRun = 0;          // A, Id / runs of the capacity choice
    double dropAtRecommendedRuns = 0;  // V
    bool dropWithinLimit = false;      // the engine's verdict: that drop <= permitted drop
    bool carriesCurrent = false;       // the engine's verdict: rating > current per run
    bool capacityChoice = false;
    bool recommended = false;
};

// What one supply calculation used and compared: the trail its working is written from.
struct SupplyTrail {
    SupplyCalc calc = SupplyCalc::ThreePhaseCuFlat;
    SupplyInput input;
    bool threePhase = true;
    double phaseFactor = ThreePhaseFactor;  // in the current's denominator
    double dropFactor = ThreePhaseFactor;   // k in the drop
    double derating = 1;                    // TF x GF
    const char* cableRule = "";             // e.g. "3n + ceil(n/2)"
    const char* cableRuleReason = "";       // e.g. "three single-core cables per run, ..."
    const CableTable* table = nullptr;      // the sizes compared, for the laying
    SelectionTrace selection;
    SupplyResult result;
};

// Runs one supply calculation. Throws DivisionByZero before anything is computed
// when the current's denominator is zero, TooManyCables when a count overflows.
// With a `trail`, also records there what was used and compared.
SupplyResult runSupplyCalc(SupplyCalc calc, const SupplyInput& in, SupplyTrail* trail = nullptr);

// The cable table a supply calculation sizes from, for one laying, loaded when first asked for.
const CableTable& supplyCalcTable(SupplyCalc calc, bool inAir);

// The named forms, one per supply calculation: the entry points the Calculate command calls.
SupplyResult CalcThreePhaseCuFlat(const SupplyInput& in, SupplyTrail* trail = nullptr);
SupplyResult CalcThreePhaseAlFlat(const SupplyInput& in, SupplyTrail* trail = nullptr);
SupplyResult CalcThreePhaseCuTrefoil(const SupplyInput& in, SupplyTrail* trail = nullptr);
SupplyResult CalcThreePhaseAlTrefoil(const SupplyInput& in, SupplyTrail* trail = nullptr);
SupplyResult CalcThreePhaseCu35Core(const SupplyInput& in, SupplyTrail* trail = nullptr);
SupplyResult CalcThreePhaseAl35Core(const SupplyInput& in, SupplyTrail* trail = nullptr);
SupplyResult CalcTwoWireCu(const SupplyInput& in, SupplyTrail* trail = nullptr);
SupplyResult CalcTwoWireAl(const SupplyInput& in, SupplyTrail* trail = nullptr);
using SupplyCalcEntry = SupplyResult (*)(const SupplyInput& in, SupplyTrail* trail);

}  // namespace cablecalc

#pragma once
// The eight supply calculations: load current, both selections, drop in per cent.

#include "core/engine/cabletable.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace cablecalc {

// A zero denominator in a supply calculation.
struct DivisionByZero {};
// A number of cables that does not fit a 32-bit signed integer.
struct TooManyCables {};

struct Working;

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
    SupplyCalc Calc = SupplyCalc::ThreePhaseCuFlat;  // the calculation that gave it
};

// Runs one supply calculation. Throws DivisionByZero before anything is computed
// when the current's denominator is zero, TooManyCables when a count overflows.
// With a `working`, also records there how the result was reached (all but the
// window's texts and the notes, which the Calculate command adds).
SupplyResult runSupplyCalc(SupplyCalc calc, const SupplyInput& in, Working* working = nullptr);

// The cable table a calculation sizes with, for the laying.
const CableTable& supplyTable(SupplyCalc calc, bool inAir);
// The cables shown for `runs` parallel runs of the calculation's cable type. Throws
// TooManyCables when they do not fit a 32-bit count.
std::int32_t cablesForRuns(SupplyCalc calc, std::int32_t runs);

// The named forms, one per supply calculation: the entry points the Calculate command calls.
SupplyResult CalcThreePhaseCuFlat(const SupplyInput& in, Working* working = nullptr);
SupplyResult CalcThreePhaseAlFlat(const SupplyInput& in, Working* working = nullptr);
SupplyResult CalcThreePhaseCuTrefoil(const SupplyInput& in, Working* working = nullptr);
SupplyResult CalcThreePhaseAlTrefoil(const SupplyInput& in, Working* working = nullptr);
SupplyResult CalcThreePhaseCu35Core(const SupplyInput& in, Working* working = nullptr);
SupplyResult CalcThreePhaseAl35Core(const SupplyInput& in, Working* working = nullptr);
SupplyResult CalcTwoWireCu(const SupplyInput& in, Working* working = nullptr);
SupplyResult CalcTwoWireAl(const SupplyInput& in, Working* working = nullptr);
using SupplyCalcEntry = SupplyResult (*)(const SupplyInput& in, Working* working);

}  // namespace cablecalc

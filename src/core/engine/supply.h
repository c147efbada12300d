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
    double Power = 0;        // kW
    double CosPhi = 0;
    double GF = 0;
    double TF = 0;
    double Distance = 0;     // m
    double Voltage = 0;      // V
    double DropPercent = 0;  // permitted drop, %
};

struct SupplyResult {
    double Current = 0;         // A
    double DropPercent = 0;     // drop of the recommendation, %
    std::string CapacitySize;
    std::int32_t CapacityCount = 0;  // cables
    std::int32_t CapacityRuns = 0;
    std::string DropSize;
    std::int32_t DropCount = 0;      // cables
    std::int32_t DropRuns = 0;
    bool CapacityAdopted = false;
};

// Runs one supply calculation. Throws DivisionByZero before anything is computed
// when the current's denominator is zero, TooManyCables when a count overflows.
// With a `working`, also records there how the result was reached (all but the
// window's texts and the notes, which the Calculate command adds).
SupplyResult runSupplyCalc(SupplyCalc calc, const SupplyInput& in, Working* working = nullptr);

// The named forms, one per supply calculation.
SupplyResult CalcThreePhaseCuFlat(const SupplyInput& in);
SupplyResult CalcThreePhaseAlFlat(const SupplyInput& in);
SupplyResult CalcThreePhaseCuTrefoil(const SupplyInput& in);
SupplyResult CalcThreePhaseAlTrefoil(const SupplyInput& in);
SupplyResult CalcThreePhaseCu35Core(const SupplyInput& in);
SupplyResult CalcThreePhaseAl35Core(const SupplyInput& in);
SupplyResult CalcTwoWireCu(const SupplyInput& in);
SupplyResult CalcTwoWireAl(const SupplyInput& in);

}  // namespace cablecalc

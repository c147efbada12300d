#pragma once
// The sizing algorithm: size and parallel runs by current capacity and by voltage drop.

#include "core/engine/cabletable.h"

#include <cstdint>
#include <string>

namespace cablecalc {

struct Selection {
    std::string CapacitySize;
    std::int32_t CapacityCount = 0;  // parallel runs
    std::string DropSize;
    std::int32_t DropCount = 0;      // parallel runs
    double VoltageDrop = 0;          // V
    bool CapacityAdopted = false;    // the reconciliation took the current-capacity choice
};

// Thrown when a run count does not fit a 32-bit signed integer.
struct TooManyRuns {};

// Sets every field of `out`. Throws TooManyRuns when no count up to INT32_MAX suffices.
void SelectCrossSection(const CableTable& Table, double LoadCurrent, double CosPhi, double Derating,
                        double DropFactor, double Distance, double AllowedDrop, Selection& out);

}  // namespace cablecalc

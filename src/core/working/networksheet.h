#pragma once
// A network row's working, after the sizing's sheet: the path from its source, each impedance
// added on the way with its figures, the fault currents at the row's end and the network's
// checks with their numbers.

#include "core/network/network.h"
#include "core/working/working.h"

#include <cstddef>
#include <span>

namespace cablecalc {

// The section of row `row` of a computed network (rows and results in the same order).
SheetSection networkSection(std::span<const NetworkRow> rows, std::span<const NetworkResult> results, std::size_t row);

}  // namespace cablecalc

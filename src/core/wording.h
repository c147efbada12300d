#pragma once
// Words every face uses alike, so that a sheet, a note and a schedule cell never word one
// thing two ways.

#include <cstdint>
#include <string>

namespace cablecalc {

// "1 run", "3 runs"; with the size, "3 runs of 1x185mm2".
std::string runsText(std::int32_t runs);
std::string runsOfSize(std::int32_t runs, const std::string& size);

}  // namespace cablecalc

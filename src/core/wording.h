#pragma once
// Words every face uses alike, so that a sheet, a note and a schedule cell never word one
// thing two ways.

#include <cstdint>
#include <string>
#include <vector>

namespace cablecalc {

// "1 run", "3 runs"; with the size, "3 runs of 1x185mm2".
std::string runsText(std::int32_t runs);
std::string runsOfSize(std::int32_t runs, const std::string& size);
// Parts as a list in words: "a", "a and b", "a, b and c".
std::string listedWithAnd(const std::vector<std::string>& parts);
// A choice with its cables, so that neither count is read for the other: "2 runs of 1x150mm2,
// 7 cables", "1 run of 3x185/95mm2, 1 cable".
std::string runsAndCables(std::int32_t runs, const std::string& size, std::int32_t cables);
// A size with its cables alone: "1x150mm2, 7 cables".
std::string sizeAndCables(const std::string& size, std::int32_t cables);

}  // namespace cablecalc

#include "core/wording.h"

namespace cablecalc {

std::string runsText(std::int32_t runs) { return std::to_string(runs) + (runs == 1 ? " run" : " runs"); }

std::string runsOfSize(std::int32_t runs, const std::string& size) { return runsText(runs) + " of " + size; }

}  // namespace cablecalc

/*
 * Builds the shared wordings by joining counts and size names; the singular noun is used only for
 * a count of exactly 1, so 0 and negative counts take the plural.
 */
#include "core/wording.h"

namespace cablecalc {

std::string runsText(std::int32_t runs) { return std::to_string(runs) + (runs == 1 ? " run" : " runs"); }

std::string runsOfSize(std::int32_t runs, const std::string& size) { return runsText(runs) + " of " + size; }

std::string sizeAndCables(const std::string& size, std::int32_t cables) {
    return size + ", " + std::to_string(cables) + (cables == 1 ? " cable" : " cables");
}

std::string runsAndCables(std::int32_t runs, const std::string& size, std::int32_t cables) {
    return runsText(runs) + " of " + sizeAndCables(size, cables);
}

std::string listedWithAnd(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Parts after the first take ", " except the last, which takes " and ": three parts give
        // "a, b and c". An empty list gives an empty string.
        if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

}  // namespace cablecalc

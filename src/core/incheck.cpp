/*
 * Thin wrappers kept in the commands' argument order; InRange includes both bounds, so InRange(5,
 * 5, 0) is true.
 */
#include "core/incheck.h"

#include "core/numtext.h"

namespace cablecalc {

bool IsRealText(std::string_view Text) { return isFieldNumberText(Text); }

bool InRange(double Value, double High, double Low) {
    if (Value > High) return false;
    if (Value < Low) return false;
    return true;
}

bool IsFilled(std::string_view Text) { return !Text.empty(); }

}  // namespace cablecalc

#pragma once
// Predicates with which commands check what the user typed.

#include <string_view>

namespace cablecalc {

// Digits and at most one point; the empty text passes.
bool IsRealText(std::string_view Text);
// Low <= Value <= High. Note the order: value, upper bound, lower bound.
bool InRange(double Value, double High, double Low);
bool IsFilled(std::string_view Text);

}  // namespace cablecalc

#pragma once
// The exact search over a number of parallel runs, shared by the sizing and the size to install.

#include "core/engine/selection.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace cablecalc {

inline constexpr std::int64_t MaxRuns = std::numeric_limits<std::int32_t>::max();

// Smallest run count k >= `from` for which `fits(k)` holds, given that `fits` is monotone
// (false up to some count, true from there on). This is the count a one-run-at-a-time loop
// from `from` ends on, found by doubling and bisection so any input answers at once. Throws
// TooManyRuns when no count up to MaxRuns fits.
template <typename Fits>
std::int64_t smallestRuns(Fits fits, std::int64_t from = 1) {
    if (fits(from)) return from;
    std::int64_t low = from;  // known not to fit
    std::int64_t high = std::min(from * 2, MaxRuns);
    while (!fits(high)) {
        if (high >= MaxRuns) throw TooManyRuns{};
        low = high;
        high = std::min(high * 2, MaxRuns);
    }
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        (fits(mid) ? high : low) = mid;
    }
    return high;
}

}  // namespace cablecalc

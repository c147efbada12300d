#pragma once
// The size to install: the recommendation when it passes every asked check (the drop check
// always asked), otherwise the smallest size of the same cable type, at the same or more runs,
// that carries the current, meets the permitted drop and passes every asked check. The
// recommendation itself never changes.

#include "core/working/working.h"

namespace cablecalc {

// From a finished working and its checks.
InstallSize installSize(const Working& working);
// The recommendation of a sizing whose every asked check passed, into `install`.
void setRecommendedInstall(InstallSize& install, const SupplyResult& result);

// How a row says it where the size to install is not the recommendation: "to install: larger",
// "to install: none"; "" for the recommendation.
const char* installNote(InstallKind kind);

inline constexpr const char* DeviceBelowLoadText =
    "the device rating is below the load current, which no cable size mends";
inline constexpr const char* NoCountableRunsText =
    "no size of this cable type passes every check at a number of runs that can be counted";

}  // namespace cablecalc

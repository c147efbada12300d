/*
 * Builds a row's SizedCable from the sizing's drop-based recommendation numbers.
 */
#include "core/network/networkrow.h"

namespace cablecalc {

SizedCable sizedCable(SupplyCalc calc, const SupplyResult& numbers) {
    return {calc, numbers.DropSize, numbers.DropRuns, numbers.Current, numbers.DropPercent};
}

}  // namespace cablecalc

#pragma once
// The figures of protection along a network: tripping currents, disconnection times, the k of
// a protective conductor, the peak factor and the cumulative drop's limit.

#include "core/checks/checkresults.h"
#include "core/network/networkrow.h"
#include "core/network/sourceimpedance.h"

#include <optional>

namespace cablecalc {

// The longest disconnection time in a TN system, s: 0.4 for a final circuit, 5 otherwise.
double disconnectionTime(bool finalCircuit);
// Whether a circuit is a final one when not told: its device is rated 32 A or less.
bool finalByRating(double deviceRating);

// Ia of a breaker: 5, 10 or 20 times In for curves B, C and D.
double breakerTrippingCurrent(BreakerCurve curve, double rating);
// Ia of a gG fuse of `rating` A that blows within `time` (0.4 or 5) s; nullopt for a rating
// (and time) the table does not hold.
std::optional<double> fuseTrippingCurrent(double rating, double time);

// k of a protective conductor: a separate one, or a core of the cable.
double peK(Conductor conductor, Insulation insulation, bool inCable);

// kappa = 1.02 + 0.98 e^(-3R/X).
double peakFactor(Impedance z);

// The cumulative drop's limit, %, for a path of `pathLength` m.
double cumulativeDropLimit(SupplyType type, LoadKind load, double pathLength);

// The longest length L >= 0 for which |upstream + L x perMetre| <= zLimit; nullopt when even
// none does (the upstream alone is above the limit). `perMetre` is not zero.
std::optional<double> longestLength(Impedance upstream, Impedance perMetre, double zLimit);

}  // namespace cablecalc

/*
 * Supplies the protection tables and formulas the network computation uses: disconnection times,
 * breaker and gG fuse tripping currents, protective-conductor k, the peak factor and the
 * cumulative drop limit. Each function is a stateless lookup or closed formula over constants kept
 * in the anonymous namespace.
 */
#include "core/network/protection.h"

#include <algorithm>
#include <cmath>

namespace cablecalc {
namespace {

constexpr double FinalCircuitTime = 0.4;    // s
constexpr double DistributionTime = 5;      // s
constexpr double FinalCircuitLargest = 32;  // A

// gG fuses: Ia at 0.4 s (0: none tabulated) and at 5 s, A.
struct FuseRow {
    double rating, at04, at5;
};
constexpr FuseRow Fuses[] = {
    {2, 16, 9.2},   {4, 32, 19},    {6, 47, 27},    {10, 82, 47},   {16, 107, 65},  {20, 145, 85},
    {25, 180, 110}, {32, 265, 150}, {40, 310, 190}, {50, 460, 260}, {63, 550, 320}, {80, 960, 440},
    {100, 0, 580},  {125, 0, 715},  {160, 0, 950},  {200, 0, 1250}, {250, 0, 1650},
};

// k of protective conductors: separate, then as a core of the cable; PVC, XLPE.
struct PeKRow {
    Conductor conductor;
    bool inCable;
    double pvc, xlpe;
};
constexpr PeKRow PeKs[] = {
    {Conductor::Copper, false, 143, 176},
    {Conductor::Copper, true, 115, 143},
    {Conductor::Aluminium, false, 95, 116},
    {Conductor::Aluminium, true, 76, 94},
};

// The drop limits, %: lighting, other.
struct DropLimitRow {
    SupplyType type;
    double lighting, other;
};
constexpr DropLimitRow DropLimits[] = {{SupplyType::A, 3, 5}, {SupplyType::B, 6, 8}};
constexpr double DropAllowanceFrom = 100;        // m
constexpr double DropAllowancePerMetre = 0.005;  // %/m
constexpr double DropAllowanceMost = 0.5;        // %

}  // namespace

double disconnectionTime(bool finalCircuit) { return finalCircuit ? FinalCircuitTime : DistributionTime; }

bool finalByRating(double deviceRating) { return deviceRating <= FinalCircuitLargest; }

double breakerTrippingCurrent(BreakerCurve curve, double rating) {
    switch (curve) {
        case BreakerCurve::B: return 5 * rating;
        case BreakerCurve::C: return 10 * rating;
        case BreakerCurve::D: return 20 * rating;
    }
    return 10 * rating;
}

std::optional<double> fuseTrippingCurrent(double rating, double time) {
    for (const FuseRow& f : Fuses) {
        // Ratings match within a relative tolerance of 1e-9, so an untabulated rating such as 35 A
        // ends in nullopt.
        if (std::fabs(f.rating - rating) > 1e-9 * f.rating) continue;
        // The time is compared exactly with 0.4, so any other time reads the 5 s column. The 0
        // entries from 100 A up give nullopt at 0.4 s.
        const double ia = time == FinalCircuitTime ? f.at04 : f.at5;
        if (ia > 0) return ia;
        return std::nullopt;
    }
    return std::nullopt;
}

double peK(Conductor conductor, Insulation insulation, bool inCable) {
    for (const PeKRow& r : PeKs)
        if (r.conductor == conductor && r.inCable == inCable) return insulation == Insulation::Pvc ? r.pvc : r.xlpe;
    return 0;
}

double peakFactor(Impedance z) {
    // A zero, negative or NaN reactance leaves R/X undefined, so the factor floors at 1.02. For
    // R/X = 0.1 it is 1.02 + 0.98 e^-0.3 ≈ 1.746.
    if (!(z.imag() > 0)) return 1.02;
    return 1.02 + 0.98 * std::exp(-3 * z.real() / z.imag());
}

double cumulativeDropLimit(SupplyType type, LoadKind load, double pathLength) {
    double limit = 0;
    for (const DropLimitRow& r : DropLimits)
        if (r.type == type) limit = load == LoadKind::Lighting ? r.lighting : r.other;
    // Beyond 100 m the limit grows 0.005 % per metre, capped at 0.5 %. A 250 m lighting path on
    // supply A gets 3 + min(0.5, 0.75) = 3.5 %.
    const double beyond = std::max(0.0, pathLength - DropAllowanceFrom);
    return limit + std::min(DropAllowanceMost, DropAllowancePerMetre * beyond);
}

std::optional<double> longestLength(Impedance upstream, Impedance perMetre, double zLimit) {
    // |u + L p|^2 = zLimit^2: a L^2 + 2 b L + c = 0, a > 0.
    const double a = std::norm(perMetre);
    const double b = upstream.real() * perMetre.real() + upstream.imag() * perMetre.imag();
    const double c = std::norm(upstream) - zLimit * zLimit;
    if (c > 0) return std::nullopt;
    if (!(a > 0)) return std::nullopt;
    // With c <= 0 the root sqrt(b² - ac) is real and at least |b|, so this larger root is
    // non-negative.
    return (-b + std::sqrt(b * b - a * c)) / a;
}

}  // namespace cablecalc

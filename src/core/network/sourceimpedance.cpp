/*
 * Computes a source's impedances at its low-voltage busbar. sourceDataProblem must return ""
 * before sourceImpedance runs, because the computations dereference the optionals it checks.
 * sourceImpedance fills in defaults and then branches. A utility's impedances come from its fault
 * currents. A transformer's come from its HV network, referred through the rated ratio, plus its
 * own corrected impedance shared among its parallel units.
 */
#include "core/network/sourceimpedance.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace cablecalc {
namespace {

constexpr double DefaultRx = 0.1;
constexpr double DefaultHvKv = 10;
constexpr double DefaultHvSkMva = 500;
// The voltage factor of the high-voltage network at the maximum and the minimum.
constexpr double CqMax = 1.10;
constexpr double CqMin = 1.00;

const double Sqrt3 = std::sqrt(3.0);

std::string joined(const std::vector<std::string_view>& parts, const char* last) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Commas separate the items and `last` the final pair: {a, b, c} with " and " gives "a, b
        // and c".
        if (i > 0) text += i + 1 == parts.size() ? last : ", ";
        text += parts[i];
    }
    return text;
}

bool positive(const std::optional<double>& value) { return value && *value > 0; }

std::string utilityProblem(const UtilityData& u) {
    if (!positive(u.ik3Ka) && !positive(u.skMva)) return "give origin_ik3_ka or sk_mva";
    return "";
}

double urLvOf(const NetworkRow& row) { return row.source.transformer.urLvV.value_or(row.voltage); }

// RT and ZT of one unit, ohm.
double transformerZ(const TransformerData& t, double urLv) { return *t.ukPct / 100 * urLv * urLv / (*t.srKva * 1e3); }
double transformerR(const TransformerData& t, double urLv) {
    const double sr = *t.srKva * 1e3;
    // Load losses take precedence over ur_pct when both are given: RT = Pk UrLV² / Sr².
    if (t.pkW) return *t.pkW * urLv * urLv / (sr * sr);
    return *t.urPct / 100 * urLv * urLv / sr;
}

std::string transformerProblem(const NetworkRow& row) {
    const TransformerData& t = row.source.transformer;
    std::vector<std::string_view> missing;
    if (!positive(t.srKva)) missing.emplace_back("sr_kva");
    if (!positive(t.ukPct)) missing.emplace_back("uk_pct");
    if (!t.pkW && !t.urPct) missing.emplace_back("pk_w or ur_pct");
    if (!missing.empty()) return "give " + joined(missing, " and ");
    if (t.units && *t.units < 1) return "units must be 1 or more";
    const double urLv = urLvOf(row);
    if (!(urLv > 0)) return "give the rated low voltage (ur_lv_v or the voltage)";
    // RT must stay below ZT so that XT in transformerFigures is the square root of a positive
    // number.
    if (!(transformerR(row.source.transformer, urLv) < transformerZ(t, urLv)))
        return "the load losses give a resistance not below the impedance of uk_pct";
    return "";
}

SourceImpedance utilityImpedance(const NetworkRow& row, SourceImpedance s) {
    const UtilityData& u = row.source.utility;
    const double rx = u.rx.value_or(DefaultRx);
    // A fault level converts to current at the system voltage: 500 MVA at 400 V gives 500e6 /
    // (1.732 × 400) ≈ 722 kA.
    const double ik3 = positive(u.ik3Ka) ? *u.ik3Ka * 1e3 : *u.skMva * 1e6 / (Sqrt3 * s.un);
    // Missing minimums cascade: ik3 min defaults to the maximum and ik1 min to ik3 min, so giving
    // only ik3_ka makes them all equal.
    const double ik3Min = positive(u.ik3MinKa) ? *u.ik3MinKa * 1e3 : ik3;
    const double ik1Min = positive(u.ik1MinKa) ? *u.ik1MinKa * 1e3 : ik3Min;
    s.zqMax = impedanceOf(s.c.cmax * s.un / (Sqrt3 * ik3), rx);
    s.zqMin = impedanceOf(s.c.cmin * s.un / (Sqrt3 * ik3Min), rx);
    s.zMax = s.zqMax;
    // The loop takes the phase-to-earth voltage Un/√3 over Ik1 min with cmin, the minimum fault
    // case.
    s.zLoop = impedanceOf(s.c.cmin * (s.un / Sqrt3) / ik1Min, rx);
    return s;
}

TransformerFigures transformerFigures(const NetworkRow& row, double cmax) {
    const TransformerData& d = row.source.transformer;
    TransformerFigures t;
    t.urLv = urLvOf(row);
    // Each HV voltage falls back to the other and then to 10 kV, so giving only one sets both.
    t.urHvKv = d.urHvKv.value_or(d.hvUnKv.value_or(DefaultHvKv));
    t.unHvKv = d.hvUnKv.value_or(d.urHvKv.value_or(DefaultHvKv));
    t.skMaxMva = d.hvSkMva.value_or(DefaultHvSkMva);
    t.skMinMva = d.hvSkMinMva.value_or(t.skMaxMva);
    t.hvRx = d.hvRx.value_or(DefaultRx);
    t.srKva = *d.srKva;
    t.units = d.units.value_or(1);
    t.zt = transformerZ(d, t.urLv);
    t.rt = transformerR(d, t.urLv);
    t.xt = std::sqrt(t.zt * t.zt - t.rt * t.rt);
    t.xtPerUnit = t.xt / (t.urLv * t.urLv / (t.srKva * 1e3));
    // KT = 0.95 cmax / (1 + 0.6 xT). With cmax 1.05 and xT 0.06 this gives 0.9975 / 1.036 ≈ 0.963.
    t.kt = 0.95 * cmax / (1 + 0.6 * t.xtPerUnit);
    return t;
}

// The HV network of fault level `skMva` seen from the low-voltage side through the rated ratio.
Impedance referredNetwork(const TransformerFigures& t, double cq, double skMva) {
    const double unQ = t.unHvKv * 1e3;
    const double ratio = t.urLv / (t.urHvKv * 1e3);
    // cQ UnQ² / SkQ scaled by (UrLV/UrHV)²: 1.1 × (10 kV)² / 500 MVA = 0.22 Ω, times (400/10000)²
    // = 0.0016, gives 0.352 mΩ.
    return impedanceOf(cq * unQ * unQ / (skMva * 1e6) * ratio * ratio, t.hvRx);
}

SourceImpedance transformerImpedance(const NetworkRow& row, SourceImpedance s) {
    s.transformer = true;
    s.t = transformerFigures(row, s.c.cmax);
    const Impedance zt(s.t.rt, s.t.xt);
    const double n = s.t.units;
    s.zqMax = referredNetwork(s.t, CqMax, s.t.skMaxMva);
    s.zqMin = referredNetwork(s.t, CqMin, s.t.skMinMva);
    // Identical parallel units divide the impedance by n. The maximum uses the KT-corrected value
    // and the minimum the uncorrected one.
    s.ztMax = s.t.kt * zt / n;
    s.ztMin = zt / n;
    s.zMax = s.zqMax + s.ztMax;
    // Dyn: the zero-sequence impedance equals the positive one, so the loop holds 2/3 of the
    // network's and the whole transformer's.
    s.zLoop = 2.0 / 3.0 * s.zqMin + s.ztMin;
    return s;
}

}  // namespace

VoltageFactors voltageFactors(LvTolerance tolerance) {
    if (tolerance == LvTolerance::Ten) return {1.10, 0.90};
    return {1.05, 0.95};
}

Impedance impedanceOf(double magnitude, double rx) {
    // From |Z|² = X²(1 + rx²): magnitude 1 and rx 0.1 give X ≈ 0.995 and R ≈ 0.0995.
    const double x = magnitude / std::sqrt(1 + rx * rx);
    return {rx * x, x};
}

std::string sourceDataProblem(const NetworkRow& row) {
    // The voltage is checked first because the impedance formulas of both kinds use it.
    if (!(row.voltage > 0)) return "give the system voltage";
    return row.kind == RowKind::Transformer ? transformerProblem(row) : utilityProblem(row.source.utility);
}

SourceImpedance sourceImpedance(const NetworkRow& row) {
    const SourceData& d = row.source;
    const bool transformer = row.kind == RowKind::Transformer;
    SourceImpedance s;
    s.un = row.voltage;
    s.c = voltageFactors(d.lvTolerance.value_or(LvTolerance::Six));
    s.earthing = d.earthing.value_or(Earthing::Tn);
    s.supplyType = d.supplyType.value_or(transformer ? SupplyType::B : SupplyType::A);
    return transformer ? transformerImpedance(row, s) : utilityImpedance(row, s);
}

}  // namespace cablecalc

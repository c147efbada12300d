#include "cli/jsonoutput.h"

#include <set>

namespace cablecalc::cli {

nlohmann::ordered_json fieldsJson(const MainFields& f) {
    return {{"projectname", f.projectname},
            {"power", f.power},
            {"dist1", f.dist1},
            {"voltage1", f.voltage1},
            {"DU1", f.DU1},
            {"pf1", f.pf1},
            {"gf1", f.gf1},
            {"tf1", f.tf1},
            {"Supply", f.Supply},
            {"location", f.location},
            {"ListBox1", f.ListBox1},
            {"current", f.current},
            {"DU2", f.DU2},
            {"tnum1", f.tnum1},
            {"tcross1", f.tcross1},
            {"vnum1", f.vnum1},
            {"vcross1", f.vcross1}};
}

nlohmann::ordered_json resultJson(const CalcOutcome& outcome) {
    const SupplyResult& r = outcome.numbers;
    return {{"current", r.Current},
            {"drop_percent", r.DropPercent},
            {"capacity", {{"runs", r.CapacityRuns}, {"cables", r.CapacityCount}, {"size", r.CapacitySize}}},
            {"recommended", {{"runs", r.DropRuns}, {"cables", r.DropCount}, {"size", r.DropSize}}},
            {"governed_by", r.CapacityAdopted ? "current capacity" : "voltage drop"}};
}

namespace {

nlohmann::ordered_json sizeDropJson(const SizeDrop& d) {
    return {{"size", d.size}, {"drop", d.drop}, {"within_limit", d.withinLimit}};
}

const char* reconciliationText(Reconciliation why) {
    switch (why) {
        case Reconciliation::CapacityMoreRuns: return "current capacity: more runs";
        case Reconciliation::CapacitySameRunsLarger: return "current capacity: same runs, size at least as large";
        case Reconciliation::DropMoreRuns: return "voltage drop: more runs";
        case Reconciliation::DropSameRunsLarger: return "voltage drop: same runs, larger size";
    }
    return "";
}

}  // namespace

nlohmann::ordered_json workingJson(const Working& w) {
    nlohmann::ordered_json walk = nlohmann::ordered_json::array();
    for (const SizeDrop& d : w.walk) walk.push_back(sizeDropJson(d));
    nlohmann::ordered_json chart = nlohmann::ordered_json::array();
    for (const ChartRow& r : w.chart)
        chart.push_back({{"size", r.size},
                         {"rating", r.rating},
                         {"current_per_run", r.currentPerRun},
                         {"drop_at_recommended_runs", r.dropAtRecommendedRuns},
                         {"capacity_choice", r.capacityChoice},
                         {"recommended", r.recommended}});
    const nlohmann::ordered_json none;
    return {
        {"inputs",
         {{"supply", w.supply},
          {"laying", w.laying},
          {"cable_type", w.cableType},
          {"power", w.power},
          {"cos_phi", w.cosPhi},
          {"gf", w.gf},
          {"tf", w.tf},
          {"distance", w.distance},
          {"voltage", w.voltage},
          {"drop_percent", w.dropPercent},
          {"dc_power_factor_one", w.dcPowerFactorOne}}},
        {"load_current",
         {{"three_phase", w.threePhase},
          {"phase_factor", w.phaseFactor},
          {"current", w.current},
          {"derating", w.derating},
          {"derated_current", w.deratedCurrent}}},
        {"allowed_drop", w.allowedDrop},
        {"capacity",
         {{"runs", w.capacityRuns},
          {"current_per_run", w.capacityPerRun},
          {"size", w.capacitySize},
          {"rating", w.capacityRating},
          {"smaller",
           w.smallerSize ? nlohmann::ordered_json{{"size", *w.smallerSize}, {"rating", w.smallerRating}} : none},
          {"highest_rating", w.highestRating},
          {"current_per_run_at_fewer_runs",
           w.capacityPerRunAtFewerRuns ? nlohmann::ordered_json(*w.capacityPerRunAtFewerRuns) : none}}},
        {"drop",
         {{"drop_factor", w.dropFactor},
          {"sin_phi", w.sinPhi},
          {"runs", w.dropRuns},
          {"current_per_run", w.dropPerRun},
          {"largest_at_fewer_runs", w.largestAtFewerRuns ? sizeDropJson(*w.largestAtFewerRuns) : none},
          {"walk", walk},
          {"size", w.dropSize},
          {"size_drop", w.dropSizeDrop}}},
        {"reconciliation", reconciliationText(w.reconciliation)},
        {"recommended",
         {{"runs", w.recommendedRuns},
          {"size", w.recommendedSize},
          {"drop", w.recommendedDrop},
          {"drop_percent", w.recommendedDropPercent}}},
        {"cables", {{"rule", w.cableRule}, {"capacity", w.capacityCables}, {"recommended", w.recommendedCables}}},
        {"notes", w.notes},
        {"chart", chart},
    };
}

namespace {

nlohmann::ordered_json optionalJson(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}
nlohmann::ordered_json optionalJson(const std::optional<double>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

// Name, asked and passed (null when not asked), then what it needs or its numbers.
nlohmann::ordered_json checkJson(const char* name, bool asked, bool passed, const std::string& missing) {
    nlohmann::ordered_json check{{"name", name},
                                 {"asked", asked},
                                 {"passed", asked ? nlohmann::ordered_json(passed) : nlohmann::ordered_json()}};
    if (!asked) check["missing"] = missing;
    return check;
}

nlohmann::ordered_json withstandJson(const WithstandCheck& c) {
    auto check = checkJson(WithstandName, c.asked, c.passed, c.missing);
    if (!c.asked) return check;
    check["conductor"] = c.conductor == Conductor::Copper ? "copper" : "aluminium";
    check["insulation"] = InsulationNames[static_cast<int>(c.insulation)];
    check["fault_current_ka"] = optionalJson(c.faultCurrent);
    check["fault_time_s"] = optionalJson(c.faultTime);
    check["energy_a2s"] = c.energy;
    check["k"] = c.k;
    check["conductor_mm2"] = c.conductorSize;
    check["runs"] = c.runs;
    check["cross_section_mm2"] = c.crossSection;
    check["withstand_a2s"] = c.withstandEnergy;
    check["minimum_cross_section_mm2"] = c.minimumCrossSection;
    check["passing_size"] = optionalJson(c.passingSize);
    return check;
}

nlohmann::ordered_json overloadJson(const OverloadCheck& c) {
    auto check = checkJson(OverloadName, c.asked, c.passed, c.missing);
    if (!c.asked) return check;
    check["device_kind"] = DeviceKindNames[static_cast<int>(c.kind)];
    check["load_current"] = c.loadCurrent;
    check["device_rating"] = c.deviceRating;
    check["rating"] = c.rating;
    check["capacity"] = c.capacity;
    check["trip_factor"] = c.tripFactor;
    check["trip_current"] = c.tripCurrent;
    check["trip_limit"] = c.tripLimit;
    check["load_within_device"] = c.loadWithinDevice;
    check["device_within_capacity"] = c.deviceWithinCapacity;
    check["trip_within_limit"] = c.tripWithinLimit;
    check["largest_protected_rating"] = c.largestProtected;
    check["passing_size"] = optionalJson(c.passingSize);
    return check;
}

nlohmann::ordered_json dropJson(const DropCheck& c) {
    auto check = checkJson(DropName, true, c.passed, "");
    check["drop"] = c.drop;
    check["allowed_drop"] = c.allowed;
    check["drop_percent"] = c.dropPercent;
    check["permitted_percent"] = c.permittedPercent;
    check["runs"] = c.runs;
    check["passing_size"] = optionalJson(c.passingSize);
    if (c.passingSize) {
        check["passing_drop"] = c.passingDrop;
        check["passing_drop_percent"] = c.passingDropPercent;
    }
    return check;
}

}  // namespace

nlohmann::ordered_json checksJson(const Checks& checks) {
    return {{"input_problems", checks.inputProblems},
            {"withstand", withstandJson(checks.withstand)},
            {"overload", overloadJson(checks.overload)},
            {"drop", dropJson(checks.drop)}};
}

std::vector<std::string> distinctKeys(std::span<const std::string_view> names) {
    const std::set<std::string_view> named(names.begin(), names.end());
    std::set<std::string> taken;
    std::vector<std::string> keys;
    for (const std::string_view name : names) {
        const auto free = [&](const std::string& key) {
            return !taken.contains(key) && (key == name || !named.contains(key));
        };
        std::string key(name);
        for (int n = 2; !free(key); ++n) key = std::string(name) + '_' + std::to_string(n);
        taken.insert(key);
        keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace cablecalc::cli

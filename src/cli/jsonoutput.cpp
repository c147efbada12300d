#include "cli/jsonoutput.h"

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
          {"smaller", w.smallerSize ? nlohmann::ordered_json{{"size", *w.smallerSize}, {"rating", w.smallerRating}}
                                    : none},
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
        {"cables",
         {{"rule", w.cableRule}, {"capacity", w.capacityCables}, {"recommended", w.recommendedCables}}},
        {"notes", w.notes},
        {"chart", chart},
    };
}

}  // namespace cablecalc::cli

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

}  // namespace cablecalc::cli

/*
 * Each JSON shape of a calculation is described once, as a template over a writer that takes
 * beginObject, member and endObject calls. Given a JsonTree it builds an ordered_json; given a
 * JsonLine it writes the line's text directly. Both get the same calls in the same order, so their
 * keys come out in the same order. The working object is built only as a tree, from nested
 * initializer lists. distinctKeys gives each carried column a key no other column uses.
 */
#include "cli/jsonoutput.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace cablecalc::cli {

namespace {

// Builds an ordered_json through the calls a JsonLine takes, so one description of each shape
// gives both the tree and the text.
class JsonTree {
public:
    // open_ starts with the root alone, and its back is the object that member writes into; it
    // points into this object, so a JsonTree is used where it was made and take() is called once,
    // at the end, after which root_ is left moved from.
    JsonTree() : open_{&root_} {}
    nlohmann::ordered_json take() { return std::move(root_); }

    void beginObject(std::string_view key) {
        // The child pointer stays valid while the child is open, because nothing is added to its
        // parent until endObject pops it; a repeated key replaces the earlier value in place
        // rather than adding a second.
        auto& child = (*open_.back())[std::string(key)] = nlohmann::ordered_json::object();
        open_.push_back(&child);
    }
    // Pairs with an earlier beginObject, so the root stays at the bottom of open_.
    void endObject() { open_.pop_back(); }

    // Takes any value nlohmann can convert: a const char* or string becomes a string, nullptr a
    // null, and a vector of strings an array.
    template <class T>
    void member(std::string_view key, const T& value) {
        (*open_.back())[std::string(key)] = value;
    }
    // Chosen over the generic member for optional values as the more specialised template; an
    // empty optional becomes null and a present one becomes its value.
    template <class T>
    void member(std::string_view key, const std::optional<T>& value) {
        (*open_.back())[std::string(key)] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
    }

private:
    nlohmann::ordered_json root_ = nlohmann::ordered_json::object();
    std::vector<nlohmann::ordered_json*> open_;
};

// The key order here is the order of the output, in the tree as in the line.
template <class Json>
void putFields(Json& j, const MainFields& f) {
    j.member("projectname", f.projectname);
    j.member("power", f.power);
    j.member("dist1", f.dist1);
    j.member("voltage1", f.voltage1);
    j.member("DU1", f.DU1);
    j.member("pf1", f.pf1);
    j.member("gf1", f.gf1);
    j.member("tf1", f.tf1);
    j.member("Supply", f.Supply);
    j.member("location", f.location);
    j.member("ListBox1", f.ListBox1);
    j.member("current", f.current);
    j.member("DU2", f.DU2);
    j.member("tnum1", f.tnum1);
    j.member("tcross1", f.tcross1);
    j.member("vnum1", f.vnum1);
    j.member("vcross1", f.vcross1);
}

// Writes `key` as a nested object of runs, cables and size; it serves both the capacity choice and
// the recommended choice.
template <class Json>
void putCables(Json& j, const char* key, std::int32_t runs, std::int32_t cables, const std::string& size) {
    j.beginObject(key);
    j.member("runs", runs);
    j.member("cables", cables);
    j.member("size", size);
    j.endObject();
}

template <class Json>
void putResult(Json& j, const CalcOutcome& outcome) {
    const SupplyResult& r = outcome.numbers;
    j.member("current", r.Current);
    j.member("drop_percent", r.DropPercent);
    putCables(j, "capacity", r.CapacityRuns, r.CapacityCount, r.CapacitySize);
    putCables(j, "recommended", r.DropRuns, r.DropCount, r.DropSize);
    // CapacityAdopted true names the current capacity as deciding, false the voltage drop.
    j.member("governed_by", r.CapacityAdopted ? "current capacity" : "voltage drop");
}

// Name, asked and passed (null when not asked), then what it needs or its numbers.
template <class Json>
void putCheckHead(Json& j, const char* name, bool asked, bool passed, const std::string& missing) {
    j.member("name", name);
    j.member("asked", asked);
    // An asked check gets no "missing" key; one not asked gets "passed":null and the text of what
    // it needs.
    if (asked) {
        j.member("passed", passed);
    } else {
        j.member("passed", nullptr);
        j.member("missing", missing);
    }
}

template <class Json>
void putWithstand(Json& j, const WithstandCheck& c) {
    j.beginObject("withstand");
    putCheckHead(j, WithstandName, c.asked, c.passed, c.missing);
    if (c.asked) {
        // Any conductor other than Copper is written as aluminium.
        j.member("conductor", c.conductor == Conductor::Copper ? "copper" : "aluminium");
        // The enum's value indexes InsulationNames, so that table's order must follow the enum's.
        j.member("insulation", InsulationNames[static_cast<int>(c.insulation)]);
        j.member("fault_current_ka", c.faultCurrent);
        j.member("fault_time_s", c.faultTime);
        j.member("energy_a2s", c.energy);
        j.member("k", c.k);
        j.member("conductor_mm2", c.conductorSize);
        j.member("runs", c.runs);
        j.member("cross_section_mm2", c.crossSection);
        j.member("withstand_a2s", c.withstandEnergy);
        j.member("minimum_cross_section_mm2", c.minimumCrossSection);
        j.member("passing_size", c.passingSize);
    }
    j.endObject();
}

template <class Json>
void putOverload(Json& j, const OverloadCheck& c) {
    j.beginObject("overload");
    putCheckHead(j, OverloadName, c.asked, c.passed, c.missing);
    if (c.asked) {
        // DeviceKindNames is indexed the same way, by the enum's value.
        j.member("device_kind", DeviceKindNames[static_cast<int>(c.kind)]);
        j.member("load_current", c.loadCurrent);
        j.member("device_rating", c.deviceRating);
        j.member("rating", c.rating);
        j.member("capacity", c.capacity);
        j.member("trip_factor", c.tripFactor);
        j.member("trip_current", c.tripCurrent);
        j.member("trip_limit", c.tripLimit);
        j.member("load_within_device", c.loadWithinDevice);
        j.member("device_within_capacity", c.deviceWithinCapacity);
        j.member("trip_within_limit", c.tripWithinLimit);
        j.member("largest_protected_rating", c.largestProtected);
        j.member("passing_size", c.passingSize);
    }
    j.endObject();
}

template <class Json>
void putDrop(Json& j, const DropCheck& c) {
    j.beginObject("drop");
    // The drop check is always counted as asked, so its empty missing text is never written.
    putCheckHead(j, DropName, true, c.passed, "");
    j.member("drop", c.drop);
    j.member("allowed_drop", c.allowed);
    j.member("drop_percent", c.dropPercent);
    j.member("permitted_percent", c.permittedPercent);
    j.member("runs", c.runs);
    j.member("passing_size", c.passingSize);
    // The passing drop and its percent are written only when a passing size exists.
    if (c.passingSize) {
        j.member("passing_drop", c.passingDrop);
        j.member("passing_drop_percent", c.passingDropPercent);
    }
    j.endObject();
}

template <class Json>
void putChecks(Json& j, const Checks& checks) {
    // The inputs not taken come first, then one object per check in a fixed order: withstand,
    // overload, drop.
    j.member("input_problems", checks.inputProblems);
    putWithstand(j, checks.withstand);
    putOverload(j, checks.overload);
    putDrop(j, checks.drop);
}

const char* installKindName(InstallKind kind) {
    switch (kind) {
        case InstallKind::Recommended: return "recommended";
        case InstallKind::Larger: return "larger";
        case InstallKind::None: return "none";
    }
    // Reached only by a value outside the three enumerators, as the switch has no default.
    return "";
}

// The kind, then the choice with its runs and cables, or nulls and why there is none.
template <class Json>
void putInstall(Json& j, const InstallSize& install) {
    j.member("kind", installKindName(install.kind));
    // None gets nulls for the choice and a reason key, then returns early, so other kinds never
    // carry a reason.
    if (install.kind == InstallKind::None) {
        j.member("runs", nullptr);
        j.member("cables", nullptr);
        j.member("size", nullptr);
        j.member("reason", install.none);
        return;
    }
    j.member("runs", install.runs);
    j.member("cables", install.cables);
    j.member("size", install.size);
}

template <class Write, class Value>
nlohmann::ordered_json tree(Write write, const Value& value) {
    JsonTree t;
    write(t, value);
    return t.take();
}

}  // namespace

nlohmann::ordered_json fieldsJson(const MainFields& f) { return tree(putFields<JsonTree>, f); }
nlohmann::ordered_json resultJson(const CalcOutcome& outcome) { return tree(putResult<JsonTree>, outcome); }
nlohmann::ordered_json checksJson(const Checks& checks) { return tree(putChecks<JsonTree>, checks); }
nlohmann::ordered_json installJson(const InstallSize& install) { return tree(putInstall<JsonTree>, install); }

// The line forms take the same put functions with JsonLine, so a line carries the same keys in the
// same order as the tree.
void writeFields(JsonLine& line, const MainFields& f) { putFields<JsonLine>(line, f); }
void writeResult(JsonLine& line, const CalcOutcome& outcome) { putResult<JsonLine>(line, outcome); }
void writeChecks(JsonLine& line, const Checks& checks) { putChecks<JsonLine>(line, checks); }
void writeInstall(JsonLine& line, const InstallSize& install) { putInstall<JsonLine>(line, install); }

namespace {

nlohmann::ordered_json sizeDropJson(const SizeDrop& d) {
    // A braced list of key-value pairs becomes an object in nlohmann, here with three keys in this
    // order.
    return {{"size", d.size}, {"drop", d.drop}, {"within_limit", d.withinLimit}};
}

const char* reconciliationText(Reconciliation why) {
    switch (why) {
        case Reconciliation::CapacityMoreRuns: return "current capacity: more runs";
        case Reconciliation::CapacitySameRunsLarger: return "current capacity: same runs, size at least as large";
        case Reconciliation::DropMoreRuns: return "voltage drop: more runs";
        case Reconciliation::DropSameRunsLarger: return "voltage drop: same runs, larger size";
    }
    // Reached only by a value outside the four enumerators.
    return "";
}

}  // namespace

nlohmann::ordered_json workingJson(const Working& w) {
    // walk and chart start as explicit arrays, so an empty list is written as [] instead of null.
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
    // A default ordered_json is null; it is written for each optional that has no value.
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

// A name's own key is free if no earlier column took it. A repeated name tries name_2, name_3 and
// so on, skipping any key that is some column's own name. For names a, a, a_2: the first a keeps
// a. The second finds a taken and a_2 named by another column, so it takes a_3. Then a_2 keeps
// a_2.
std::vector<std::string> distinctKeys(std::span<const std::string_view> names) {
    const std::set<std::string_view> named(names.begin(), names.end());
    std::set<std::string> taken;
    std::vector<std::string> keys;
    for (const std::string_view name : names) {
        const auto free = [&](const std::string& key) {
            // key == name lets a column keep its own name even though named holds it.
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

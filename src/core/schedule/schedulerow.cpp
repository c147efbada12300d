/*
 * Sizes one schedule row at a time in a reused MainFields, and reads the supply, laying and cable
 * choice cells. The constructor maps each text column to a field, using the field's start value
 * when the column is absent, and maps the three choice columns to their cells. size fills the
 * fields from a row, admits the choices in the order supply, laying, cable, runs calculate and
 * applyOutcome, and classifies the result as a RowStatus. failure_ holds the reason for the last
 * rejection, which resultTexts copies out along with the sized fields.
 */
#include "core/schedule/schedulerow.h"

#include "core/error.h"
#include "core/numtext.h"

#include <charconv>

namespace cablecalc {
namespace {

constexpr char Point = '.';

// The names the items of the supply and laying groups take in a schedule, in item order.
constexpr std::string_view SupplyNames[] = {"ac3", "ac1", "dc"};
constexpr std::string_view LayingNames[] = {"ground", "air"};

// A listed name gives its position; any other text is read as a plain integer, so "dc" gives 2 and
// "7" gives 7, which admittedNamed later refuses.
std::optional<int> namedIndex(std::string_view text, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (text == names[i]) return static_cast<int>(i);
    return scheduleCableIndex(text);
}

// "0 (ac3), 1 (ac1) or 2 (dc)"
std::string namedIndexes(std::span<const std::string_view> names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A separator goes before every item but the first: " or " before the last and a comma
        // otherwise, so two names read "0 (ground) or 1 (air)".
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += std::to_string(i) + " (" + std::string(names[i]) + ")";
    }
    return text;
}

// An index outside the admitted choices: "<column>: <reason>", as the error box shows it.
[[noreturn]] void outOfRange(ScheduleColumn column, const std::string& reason) {
    throw Error(std::string(scheduleColumnName(column)) + ": " + reason);
}

int admittedNamed(ScheduleColumn column, int index, std::span<const std::string_view> names) {
    if (index >= 0 && index < static_cast<int>(names.size())) return index;
    // For example, this throws "supply: 5 is out of range; it takes 0 (ac3), 1 (ac1) or 2 (dc)."
    outOfRange(column, std::to_string(index) + " is out of range; it takes " + namedIndexes(names) + ".");
}

int admittedCable(int index, const MainFields& fields) {
    // The bound is the cable list of the supply in force, so the supply must be selected before
    // this runs.
    const int count = static_cast<int>(fields.cables.size());
    if (index >= 0 && index < count) return index;
    const auto& supplies = supplyItems();
    // The supply is named only when its index lies within supplyItems; otherwise the message
    // leaves it out.
    const std::string under = fields.Supply >= 0 && fields.Supply < static_cast<int>(supplies.size())
                                  ? "under " + supplies[static_cast<std::size_t>(fields.Supply)] + " "
                                  : "";
    outOfRange(ScheduleColumn::Cable,
               std::to_string(index) + " is out of range; " + under + "it takes 0 to " + std::to_string(count - 1) + ".");
}

struct TextColumn {
    ScheduleColumn column;
    // The MainFields member that the column's text is copied into.
    std::string MainFields::*field;
};
constexpr TextColumn TextColumns[] = {
    {ScheduleColumn::Project, &MainFields::projectname}, {ScheduleColumn::Power, &MainFields::power},
    {ScheduleColumn::Distance, &MainFields::dist1},      {ScheduleColumn::Voltage, &MainFields::voltage1},
    {ScheduleColumn::Drop, &MainFields::DU1},            {ScheduleColumn::Pf, &MainFields::pf1},
    {ScheduleColumn::Gf, &MainFields::gf1},              {ScheduleColumn::Tf, &MainFields::tf1},
};

constexpr ScheduleColumn ChoiceColumns[] = {ScheduleColumn::Supply, ScheduleColumn::Laying, ScheduleColumn::Cable};

std::optional<int> parseChoice(ScheduleColumn column, std::string_view text) {
    if (column == ScheduleColumn::Supply) return scheduleSupplyIndex(text);
    if (column == ScheduleColumn::Laying) return scheduleLayingIndex(text);
    return scheduleCableIndex(text);
}

}  // namespace

std::optional<int> scheduleCableIndex(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Only text that is wholly a decimal int is accepted. Empty text, a leading plus, trailing
    // characters or a value beyond int give nullopt; a minus sign parses and is left to the range
    // checks.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<int> scheduleSupplyIndex(std::string_view text) { return namedIndex(text, SupplyNames); }

std::optional<int> scheduleLayingIndex(std::string_view text) { return namedIndex(text, LayingNames); }

ScheduleRowSizer::ScheduleRowSizer(const ScheduleLayout& layout) {
    for (const auto& text : TextColumns) {
        // A column the schedule lacks gives its field the start value for every row.
        if (const auto at = layout.index(text.column)) texts_.push_back({text.field, *at});
        else missing_.push_back(text.field);
    }
    // The order of ChoiceColumns makes choices_[0] supply, [1] laying and [2] cable, and size
    // relies on that.
    for (const auto column : ChoiceColumns) choices_.push_back({column, layout.index(column), std::nullopt});
}

// A fresh window over the last row's fields, reusing their buffers: the edits empty (the
// inputs then take their cells or start texts) and the selections as at start. Only a
// change of supply changes the cable list.
void ScheduleRowSizer::startFields() {
    clearEdits(fields_);
    if (fields_.Supply != start_.Supply) fields_.cables = start_.cables;
    fields_.Supply = start_.Supply;
    fields_.location = start_.location;
    fields_.ListBox1 = start_.ListBox1;
}

// The choice cells as indexes; an empty one is left out. False for one that cannot be read.
bool ScheduleRowSizer::takeChoices(std::span<const std::string_view> row) {
    for (auto& choice : choices_) {
        // The previous row's index is dropped, so an empty cell leaves the start selection in
        // force.
        choice.index.reset();
        if (!choice.cell) continue;
        const std::string_view text = row[*choice.cell];
        if (text.empty()) continue;
        choice.index = parseChoice(choice.column, text);
        // Only the first unreadable cell is named, but the loop goes on so the readable choices
        // are still parsed.
        if (!choice.index && failure_.empty())
            failure_ = std::string(scheduleColumnName(choice.column)) + ": not an index or a known name: " +
                       std::string(text);
    }
    return failure_.empty();
}

RowStatus ScheduleRowSizer::size(std::span<const std::string_view> row, Working* working) {
    // failure_ is cleared so that an earlier row's reason never carries over.
    failure_.clear();
    try {
        startFields();
        for (const auto& [field, cell] : texts_) (fields_.*field).assign(row[cell]);
        for (const auto field : missing_) fields_.*field = start_.*field;
        const bool readable = takeChoices(row);
        // Supply, laying, cable: the cable is admitted within the list of the supply in force.
        if (const auto& supply = choices_[0].index)
            selectSupply(fields_, admittedNamed(ScheduleColumn::Supply, *supply, SupplyNames));
        if (const auto& laying = choices_[1].index)
            fields_.location = admittedNamed(ScheduleColumn::Laying, *laying, LayingNames);
        if (const auto& cable = choices_[2].index) fields_.ListBox1 = admittedCable(*cable, fields_);
        // An unreadable choice rejects the row before anything is calculated.
        if (!readable) return RowStatus::Rejected;
        calculate(fields_, outcome_, working);
        applyOutcome(fields_, outcome_);
    } catch (const Error& e) {
        failure_ = errorBoxText(e.what());
        return RowStatus::Rejected;
    }
    // A message or an error from the calculation becomes the failure, with the error put into its
    // box text; any kind but Success rejects the row.
    if (outcome_.kind == OutcomeKind::Message) failure_ = outcome_.text;
    if (outcome_.kind == OutcomeKind::Error) failure_ = errorBoxText(outcome_.text);
    if (outcome_.kind != OutcomeKind::Success) return RowStatus::Rejected;
    if (!outcome_.numbers.CapacityAdopted) return RowStatus::SizedByDrop;
    // With capacity adopted, the drop is compared with the permitted drop field, and a permitted
    // value that does not parse counts as met. For example, DropPercent 4.2 against DU1 "3" gives
    // DropAbovePermitted.
    const auto permitted = parseFieldNumber(fields_.DU1);
    return permitted && outcome_.numbers.DropPercent > *permitted ? RowStatus::DropAbovePermitted
                                                                  : RowStatus::SizedByCapacity;
}

void ScheduleRowSizer::resultTexts(RowStatus status, RowResultTexts& out) const {
    // A rejected row shows only its failure; every sized text is emptied.
    if (status == RowStatus::Rejected) {
        for (auto* text : {&out.current, &out.capacityCables, &out.capacitySize, &out.recommendedCables,
                           &out.recommendedSize, &out.drop, &out.governedBy})
            text->clear();
        out.failure = failure_;
        return;
    }
    const MainFields& f = fields_;
    out.current = f.current;
    out.capacityCables = f.tnum1;
    out.capacitySize = f.tcross1;
    out.recommendedCables = f.vnum1;
    out.recommendedSize = f.vcross1;
    out.drop = f.DU2;
    // The governed_by text follows the criterion the outcome adopted, in step with the SizedByDrop
    // and SizedByCapacity statuses.
    out.governedBy = outcome_.numbers.CapacityAdopted ? "current capacity" : "voltage drop";
    out.failure.clear();
}

const char* rowStatusWord(RowStatus status) {
    switch (status) {
    case RowStatus::SizedByDrop: return "sized by voltage drop";
    case RowStatus::SizedByCapacity: return "sized by current capacity";
    case RowStatus::DropAbovePermitted: return "drop above the permitted";
    // Rejected, and any value outside the enumerators, both fall through to the final return.
    case RowStatus::Rejected: break;
    }
    return "rejected";
}

}  // namespace cablecalc

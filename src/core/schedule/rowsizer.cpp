/*
 * Sizes schedule rows one at a time, reusing one set of fields. The constructor binds each text,
 * choice and check column the layout has to its cell index, and it remembers the text fields with
 * no column so that they take their start values. size() then refills the fields from a row's
 * cells, turning the file's decimal mark into a point. It applies the choices, calculates, and on
 * success fills the checks cell and the install cells, which ResultColumns reads back. The free
 * functions turn those result cells into words, colours and number text for the file.
 */
#include "core/schedule/rowsizer.h"

#include "core/checks/checks.h"
#include "core/incheck.h"
#include "core/numtext.h"
#include "core/wording.h"
#include "core/working/installsize.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace cablecalc {

// Text cells go into their fields as typed, as a text option does.
struct ScheduleRowSizer::TextColumn {
    ScheduleColumn column;
    // A pointer to member, so one table entry serves whichever MainFields the sizer fills.
    std::string MainFields::*field;
    bool number;  // takes the file's decimal mark
};

// Choice cells are read and applied as --supply, --laying and --cable are, by index or by name;
// a cable's name is one of its supply's list.
struct ScheduleRowSizer::ChoiceColumn {
    ScheduleColumn column;
    // Where takeChoices keeps the parsed choice, before applyChoices puts it into the fields.
    std::optional<int> Choices::*choice;
    // The field that scheduleRowCells writes back as an index; a negative value gives an empty
    // cell.
    int MainFields::*index;
    // Gets the supply index so that a cable name is looked up in that supply's list; supply and
    // laying ignore it.
    std::optional<int> (*parse)(std::string_view text, int supply);
};

namespace {

using TextColumn = ScheduleRowSizer::TextColumn;
using ChoiceColumn = ScheduleRowSizer::ChoiceColumn;

// Only the project cell is taken without converting a decimal mark.
constexpr TextColumn TextColumns[] = {
    {ScheduleColumn::Project, &MainFields::projectname, false},
    {ScheduleColumn::Power, &MainFields::power, true},
    {ScheduleColumn::Distance, &MainFields::dist1, true},
    {ScheduleColumn::Voltage, &MainFields::voltage1, true},
    {ScheduleColumn::Drop, &MainFields::DU1, true},
    {ScheduleColumn::Pf, &MainFields::pf1, true},
    {ScheduleColumn::Gf, &MainFields::gf1, true},
    {ScheduleColumn::Tf, &MainFields::tf1, true},
};

// Supply comes before cable: choices_ keeps this order, so takeChoices parses a row's supply
// before its cable and looks the cable up in that supply.
constexpr ChoiceColumn ChoiceColumns[] = {
    {ScheduleColumn::Supply, &Choices::supply, &MainFields::Supply,
     [](std::string_view text, int) { return supplyIndex(text); }},
    {ScheduleColumn::Laying, &Choices::laying, &MainFields::location,
     [](std::string_view text, int) { return layingIndex(text); }},
    {ScheduleColumn::Cable, &Choices::cable, &MainFields::ListBox1, cableIndex},
};

// The checks' cells go into their texts as the check options do.
bool isNumber(const CheckInput& input) { return input.kind == CheckInputKind::Number; }

constexpr char Point = '.';

// The cell's text in `field`, its decimal mark made a point where it is a number. False for a
// number holding a point where the decimal mark is another: "1.000" there is no number.
bool takeCell(std::string& field, std::string_view cell, bool number, char decimalMark) {
    field.assign(cell);
    if (!number || decimalMark == Point) return true;
    // With ',' as the mark, "1,5" becomes "1.5", while "1.000" is refused rather than read as a
    // thousand or as one.
    if (field.find(Point) != std::string::npos) return false;
    std::replace(field.begin(), field.end(), decimalMark, Point);
    return true;
}

// A field's message for a number written with a point in a file whose decimal mark is the comma.
std::string pointRefused(std::string_view message) {
    // The period is moved after the note: "x is not a number." becomes "x is not a number (this
    // file's decimal mark is the comma)."
    const bool period = message.ends_with('.');
    std::string text(message.substr(0, message.size() - (period ? 1 : 0)));
    text += " (this file's decimal mark is the comma)";
    if (period) text += '.';
    return text;
}

// Instantiated once per field, so each column's cell reader is a plain function like the
// capture-free lambdas below.
template <std::string MainFields::*Field>
std::string_view fieldCell(const ScheduleRowSizer& s) {
    return s.fields().*Field;
}

// Their order is the order of the cells results() fills, and scheduleResultIndex finds names by
// position in it. Only "error" has the third flag set, so it is the one cell filled for a rejected
// row. The fourth value is the decimals shownResultCell uses; -1 shows the cell as written.
constexpr ScheduleResultColumn ResultColumns[] = {
    {"current", true, false, 1, fieldCell<&MainFields::current>},
    {"capacity_cables", true, false, -1, fieldCell<&MainFields::tnum1>},
    {"capacity_size", false, false, -1, fieldCell<&MainFields::tcross1>},
    {"recommended_cables", true, false, -1, fieldCell<&MainFields::vnum1>},
    {"recommended_size", false, false, -1, fieldCell<&MainFields::vcross1>},
    {"drop_percent", true, false, 2, fieldCell<&MainFields::DU2>},
    {"governed_by", false, false, -1, [](const ScheduleRowSizer& s) { return s.governedBy(); }},
    {"checks", false, false, -1, [](const ScheduleRowSizer& s) { return s.checksCell(); }},
    {"error", false, true, -1, [](const ScheduleRowSizer& s) { return std::string_view(s.failure()); }},
    {"runs", true, false, -1, [](const ScheduleRowSizer& s) { return s.runsCell(); }},
    {"install_runs", true, false, -1, [](const ScheduleRowSizer& s) { return s.installRunsCell(); }},
    {"install_cables", true, false, -1, [](const ScheduleRowSizer& s) { return s.installCablesCell(); }},
    {"install_size", false, false, -1, [](const ScheduleRowSizer& s) { return s.installSizeCell(); }},
};

}  // namespace

// Failed checks, then moreFailed, then incomplete ones, joined by "; "; a period and the input
// problems, joined by spaces, follow. Failed "A" with problem "P." gives "A. P."; nothing at all
// gives "ok".
void checksCellText(const Checks& checks, std::span<const char* const> moreFailed, std::string& cell) {
    cell.clear();
    for (const std::string& name : checks.failedNames()) cell.append(cell.empty() ? "" : "; ").append(name);
    for (const char* name : moreFailed) cell.append(cell.empty() ? "" : "; ").append(name);
    for (const std::string& name : checks.incompleteNames()) cell.append(cell.empty() ? "" : "; ").append(name);
    if (!cell.empty() && !checks.inputProblems.empty()) cell += '.';
    for (const std::string& problem : checks.inputProblems) cell.append(cell.empty() ? "" : " ").append(problem);
    if (cell.empty()) cell = "ok";
}

const char* rowStatusWord(RowStatus status) {
    switch (status) {
        case RowStatus::VoltageDrop: return "voltage drop";
        case RowStatus::CurrentCapacity: return "current capacity";
        case RowStatus::DropAbovePermitted: return "drop above permitted";
        case RowStatus::CheckFailed: return "check failed";
        case RowStatus::Rejected: return "rejected";
    }
    // Reached only for a value outside the enum's named members.
    return "";
}

const RowStatusColour& rowStatusColour(RowStatus status) {
    // Indexed by the status's value, so the entries must stay in RowStatus's order; the
    // static_assert checks only their count.
    static constexpr RowStatusColour Colours[] = {
        {0xC6EFCE, false},  // voltage drop: green
        {0xDDEBF7, false},  // current capacity: blue
        {0xFFEB9C, true},   // drop above permitted: amber
        {0xE6D8F3, true},   // check failed: lavender
        {0xFFC7CE, true},   // rejected: red
    };
    static_assert(std::size(Colours) == RowStatusCount);
    return Colours[static_cast<std::size_t>(status)];
}

std::span<const ScheduleResultColumn> scheduleResultColumns() { return ResultColumns; }

std::size_t scheduleResultIndex(std::string_view name) {
    const auto* at = std::find_if(std::begin(ResultColumns), std::end(ResultColumns),
                                  [&](const ScheduleResultColumn& c) { return name == c.name; });
    // A name not in the list gives the list's size.
    return static_cast<std::size_t>(at - std::begin(ResultColumns));
}

std::string shownResultCell(const ScheduleResultColumn& column, std::string_view cell) {
    // A column with no decimals, or a cell that is no number, is shown unchanged; otherwise the
    // number is rewritten by formatFixed to the column's decimals.
    const auto value = column.shownDecimals < 0 ? std::nullopt : parseResultNumber(cell);
    return value ? formatFixed(*value, 0, column.shownDecimals) : std::string(cell);
}

namespace {

std::int32_t countCell(std::string_view cell) {
    std::int32_t count = 0;
    // from_chars leaves count at 0 for an empty or non-numeric cell, and reads "2x" as 2.
    std::from_chars(cell.data(), cell.data() + cell.size(), count);
    return count;
}

// Runs, size and cables in words, from the cells of those three columns.
std::string runsAndCablesOf(std::span<const std::string_view> results, std::string_view runs, std::string_view size,
                            std::string_view cables) {
    const auto cell = [&](std::string_view name) { return results[scheduleResultIndex(name)]; };
    // A rejected row's size cell is empty, so it has no words.
    if (cell(size).empty()) return {};
    return runsAndCables(countCell(cell(runs)), std::string(cell(size)), countCell(cell(cables)));
}

}  // namespace

std::string recommendationText(std::span<const std::string_view> results) {
    return runsAndCablesOf(results, "runs", "recommended_size", "recommended_cables");
}

std::string capacityText(std::span<const std::string_view> results) {
    const std::string_view size = results[scheduleResultIndex("capacity_size")];
    if (size.empty()) return {};
    return sizeAndCables(std::string(size), countCell(results[scheduleResultIndex("capacity_cables")]));
}

std::string installText(std::span<const std::string_view> results) {
    const std::string_view size = results[scheduleResultIndex("install_size")];
    // InstallCells::set writes the reason with this prefix when there is no size, and the reason
    // is shown as it stands.
    if (size.starts_with("none: ")) return std::string(size);
    return runsAndCablesOf(results, "install_runs", "install_size", "install_cables");
}

std::optional<double> scheduleCellNumber(std::string_view cell, char decimalMark) {
    std::string text;
    // "1.000" in a comma file is refused before any parse; the converted text must also pass
    // IsRealText.
    if (!takeCell(text, cell, true, decimalMark) || !IsRealText(text)) return std::nullopt;
    return parseFieldNumber(text);
}

std::string numberCellText(std::string_view text, char decimalMark) {
    std::string cell(text);
    // The reverse of takeCell: "2.5" with ',' becomes "2,5".
    std::replace(cell.begin(), cell.end(), Point, decimalMark);
    return cell;
}

std::vector<std::string> scheduleRowCells(const MainFields& fields, const ScheduleLayout& layout, std::size_t width,
                                          char decimalMark) {
    // Cells of columns the layout lacks, and any beyond the known columns, stay empty.
    std::vector<std::string> cells(width);
    const auto put = [&](ScheduleColumn column, std::string_view text, bool number) {
        if (const auto at = layout.index(column))
            cells[*at] = number ? numberCellText(text, decimalMark) : std::string(text);
    };
    for (const auto& text : TextColumns) put(text.column, fields.*text.field, text.number);
    for (const auto& choice : ChoiceColumns) {
        const int index = fields.*choice.index;
        put(choice.column, index >= 0 ? std::to_string(index) : std::string(), false);
    }
    for (const auto& check : CheckInputTable) put(checkInputColumn(check), fields.checks.*check.field, isNumber(check));
    return cells;
}

ScheduleRowSizer::ScheduleRowSizer(const ScheduleLayout& layout, char decimalMark)
    : decimalMark_(decimalMark), unasked_(unaskedChecks({})) {
    // A text column the schedule lacks is filled from start_ on every row, through startTexts_.
    for (const auto& text : TextColumns) {
        if (const auto at = layout.index(text.column))
            texts_.push_back({&text, *at});
        else
            startTexts_.push_back(text.field);
    }
    for (const auto& choice : ChoiceColumns)
        if (const auto at = layout.index(choice.column)) choices_.push_back({&choice, *at});
    for (const auto& check : CheckInputTable)
        if (const auto at = layout.index(checkInputColumn(check))) checkCells_.push_back({&check, *at});
}

bool ScheduleRowSizer::size(std::span<const std::string_view> row, Working* working) {
    // Reset first, so a failure or sized flag from the previous row cannot leak into this one.
    failure_.clear();
    sized_ = false;
    try {
        startFields();
        // Only the first refused number is reported, but every cell is still taken so the fields
        // match the row.
        for (const auto& [text, cell] : texts_)
            if (!takeCell(fields_.*text->field, row[cell], text->number, decimalMark_) && failure_.empty())
                failure_ = pointRefused(notANumberMessage(text->field));
        for (const auto field : startTexts_) fields_.*field = start_.*field;
        // Reset as a whole, so check fields without a column are empty on every row.
        fields_.checks = {};
        for (const auto& [check, cell] : checkCells_)
            if (!takeCell(fields_.checks.*check->field, row[cell], isNumber(*check), decimalMark_) && failure_.empty())
                failure_ = pointRefused(checkNumberProblem(check->field));
        tidyCheckFields(fields_.checks);
        // The row's own fault current wins; setNetworkFault supplies the fallback.
        if (fields_.checks.faultCurrent.empty()) fields_.checks.faultCurrent = networkFault_;
        const bool readable = takeChoices(row);  // false too after a refused number
        // Applied even when a cell was refused, so the fields show what the row asked for before
        // the row is rejected.
        applyChoices(choicesGiven_, fields_);
        if (!readable) return false;
        calculateRow(working != nullptr);
        applyOutcome(fields_, outcome_);
    } catch (const Error& e) {
        failure_ = errorBoxText(e.what());
        return false;
    }
    if (outcome_.kind == OutcomeKind::Message) failure_ = outcome_.text;
    if (outcome_.kind == OutcomeKind::Error)
        failure_ = outcome_.notANumber ? notANumberFailure(outcome_.notANumber) : errorBoxText(outcome_.text);
    // Only a Success outcome is sized; Message and Error outcomes keep their text in failure_.
    sized_ = outcome_.kind == OutcomeKind::Success;
    if (!sized_) return false;
    checksCellText(checks(), {}, checksCell_);
    // Without recorded working, the recommended install is derived from the outcome's numbers.
    if (!recorded_) setRecommendedInstall(recommendedInstall_, outcome_.numbers);
    cells_.set(outcome_.numbers.DropRuns, install());
    // Copied out only when the caller passed a Working.
    if (working) *working = working_;
    return true;
}

void ScheduleRowSizer::setNetworkFault(std::optional<double> ka) {
    // nullopt empties the fallback, so a later row does not inherit an earlier fault current.
    networkFault_ = ka ? formatGeneral(*ka) : std::string();
}

// "power: no value", "power: '-' is not a number", or, where the schedule has no such column,
// "power: no value: the schedule has no power column".
std::string ScheduleRowSizer::notANumberFailure(std::string MainFields::*field) const {
    const auto column = std::find_if(std::begin(TextColumns), std::end(TextColumns),
                                     [&](const TextColumn& c) { return c.field == field; });
    // Empty when the field is not one of the text columns.
    const std::string name = column == std::end(TextColumns) ? std::string() : scheduleColumnName(column->column);
    const std::string& text = fields_.*field;
    if (!text.empty()) return name + ": '" + text + "' is not a number";
    // A blank cell says only "no value"; a field with no column also names the missing column.
    const bool inSchedule =
        std::any_of(texts_.begin(), texts_.end(), [&](const auto& bound) { return bound.column->field == field; });
    return name + ": no value" + (inSchedule ? "" : ": the schedule has no " + name + " column");
}

// The working is recorded only where something reads it: the caller, a check that was asked,
// or a drop above the permitted one, whose check names the size that would pass. Otherwise the
// drop check comes from the sizing's own numbers.
void ScheduleRowSizer::calculateRow(bool workingWanted) {
    // If nothing asks for working and the drop check passes, the row is calculated once without
    // it. If the drop fails, the row is calculated again with working, and recorded_ then keeps
    // size() from deriving the install from the numbers.
    recorded_ = workingWanted || fields_.checks.anySet();
    calculate(fields_, outcome_, recorded_ ? &working_ : nullptr);
    if (recorded_ || outcome_.kind != OutcomeKind::Success) return;
    const SupplyResult& n = outcome_.numbers;
    unasked_.drop =
        dropVerdict(n.Drop, n.AllowedDrop, n.DropPercent, parseFieldNumber(fields_.DU1).value_or(0), n.DropRuns);
    if (unasked_.drop.passed) return;
    recorded_ = true;
    calculate(fields_, outcome_, &working_);
}

void ScheduleRowSizer::Count::set(std::int32_t count) {
    // `used` marks the end of the digits written into the buffer.
    used = std::to_chars(digits, digits + sizeof digits, count).ptr;
}

void ScheduleRowSizer::InstallCells::set(std::int32_t recommendedRuns, const InstallSize& install) {
    runs.set(recommendedRuns);
    // Without a size, both counts are cleared and the reason is kept behind "none: ", which
    // installText recognises.
    if (install.kind == InstallKind::None) {
        installRuns.clear();
        installCables.clear();
        none.assign("none: ").append(install.none);
        return;
    }
    installRuns.set(install.runs);
    installCables.set(install.cables);
}

std::string_view ScheduleRowSizer::InstallCells::installSizeCell(const InstallSize& install) const {
    // The view points into `none` or into install.size, so it is valid only while they are
    // unchanged.
    return install.kind == InstallKind::None ? std::string_view(none) : std::string_view(install.size);
}

// In words from the row's own cells, as a schedule kept as cells says them.
std::string ScheduleRowSizer::recommendationText() const {
    std::vector<std::string_view> cells;
    results(cells);
    return cablecalc::recommendationText(cells);
}

std::string ScheduleRowSizer::installText() const {
    std::vector<std::string_view> cells;
    results(cells);
    return cablecalc::installText(cells);
}

// Empty for an unsized row.
std::string_view ScheduleRowSizer::installNote() const { return sized_ ? cablecalc::installNote(install().kind) : ""; }

RowStatus ScheduleRowSizer::status() const {
    // Checked in this order: rejected, then a failed asked check, then drop-governed, and last a
    // capacity-governed row split by the permitted drop; 4.2 % against "4" gives
    // DropAbovePermitted.
    if (!sized_) return RowStatus::Rejected;
    if (checks().askedCheckFailed()) return RowStatus::CheckFailed;
    if (!outcome_.numbers.CapacityAdopted) return RowStatus::VoltageDrop;
    // The permitted drop is a number here: the Calculate command accepted it.
    const double permitted = parseFieldNumber(fields_.DU1).value_or(0);
    return outcome_.numbers.DropPercent > permitted ? RowStatus::DropAbovePermitted : RowStatus::CurrentCapacity;
}

std::string_view ScheduleRowSizer::governedBy() const {
    if (!sized_) return {};
    return outcome_.numbers.CapacityAdopted ? "current capacity" : "voltage drop";
}

void ScheduleRowSizer::results(std::vector<std::string_view>& cells) const {
    cells.clear();
    // An unsized row fills only the columns marked for rejected rows, leaving the rest empty.
    for (const auto& column : ResultColumns) cells.push_back(sized_ || column.rejected ? column.cell(*this) : "");
}

// A fresh window over the last row's fields, reusing their buffers: the edits empty (the
// inputs then take their cells or start texts) and the selections as at start. Only a
// change of supply changes the cable list.
void ScheduleRowSizer::startFields() {
    clearEdits(fields_);
    // The cable list is copied back only when the supply changed, so a row with the start supply
    // does not copy it again.
    if (fields_.Supply != start_.Supply) fields_.cables = start_.cables;
    fields_.Supply = start_.Supply;
    fields_.location = start_.location;
    fields_.ListBox1 = start_.ListBox1;
}

// The choice cells as choices; an empty one is left out. False for one that cannot be read.
bool ScheduleRowSizer::takeChoices(std::span<const std::string_view> row) {
    // Every choice is reset first, so a blank cell cannot keep the previous row's choice.
    for (const auto& choice : ChoiceColumns) (choicesGiven_.*choice.choice).reset();
    for (const auto& [choice, cell] : choices_) {
        const std::string_view text = row[cell];
        if (text.empty()) continue;
        auto& given = choicesGiven_.*choice->choice;
        // The row's supply, parsed just before this, chooses the list a cable name is looked up
        // in; otherwise the start supply does.
        given = choice->parse(text, choicesGiven_.supply.value_or(start_.Supply));
        if (!given && failure_.empty())
            failure_ = std::string(scheduleColumnName(choice->column)) +
                       ": not an index or a known name: " + std::string(text);
    }
    // Also false when a number was refused earlier, since failure_ is then already set.
    return failure_.empty();
}

}  // namespace cablecalc

#pragma once
// One schedule row sized as a fresh main window with that row's fields would size it: the
// same Calculate call, the same texts, the same messages. cablesize --batch, the schedule
// window and the workbook all size rows through this.

#include "core/calculate.h"
#include "core/choices.h"
#include "core/mainfields.h"
#include "core/schedule/schedulelayout.h"
#include "core/working/working.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

// How a row came out, in words that read without colour.
enum class RowStatus {
    VoltageDrop,         // sized by the voltage drop
    CurrentCapacity,     // sized by the current capacity
    DropAbovePermitted,  // the current capacity governs and the drop is above the permitted one
    CheckFailed,         // an asked check (withstand or overload) fails, whatever the drop
    Rejected,            // the Calculate command gave a message or an error
};
// "voltage drop", "current capacity", "drop above permitted", "check failed", "rejected"
const char* rowStatusWord(RowStatus status);
inline constexpr std::size_t RowStatusCount = static_cast<std::size_t>(RowStatus::Rejected) + 1;

// How a status is coloured wherever it is: a light fill, 0xRRGGBB, that dark text reads on. A
// workbook fills every status cell with it; a table tints only the rows that want a look.
struct RowStatusColour {
    std::uint32_t fill;
    bool tintsRow;  // the ok statuses' rows stay plain
};
const RowStatusColour& rowStatusColour(RowStatus status);

class ScheduleRowSizer;

// The result columns written after a schedule's own, in order: a column is added here alone.
struct ScheduleResultColumn {
    const char* name;   // "current", ... "error"
    bool number;        // a number text on success (written with the file's decimal mark)
    bool rejected;      // filled on a rejected row too; the others are empty then
    int shownDecimals;  // digits after the point where people read it (window, print, workbook); -1: as written
    std::string_view (*cell)(const ScheduleRowSizer& sizer);
};
std::span<const ScheduleResultColumn> scheduleResultColumns();
// Where a result column is in that table, by its name ("current").
std::size_t scheduleResultIndex(std::string_view name);
// A result cell as people read it: a number to its column's shown decimals ("12.3"), anything
// else as written. The cell itself keeps every digit.
std::string shownResultCell(const ScheduleResultColumn& column, std::string_view cell);

// A sized row's recommendation and size to install in words, out of its result cells (in
// scheduleResultColumns() order): "2 runs of 1x150mm2, 7 cables"; the size to install may be
// "none: " and why. Empty for a rejected row's cells.
std::string recommendationText(std::span<const std::string_view> results);
// The smallest size by current capacity with its cables: "1x150mm2, 7 cables".
std::string capacityText(std::span<const std::string_view> results);
std::string installText(std::span<const std::string_view> results);

// A number cell's value as a row is sized with it, in a file of this decimal mark; nullopt for
// a cell that is no number there ("1.000" where the mark is the comma).
std::optional<double> scheduleCellNumber(std::string_view cell, char decimalMark);
// A number text with the point, as a cell of a file of this decimal mark holds it.
std::string numberCellText(std::string_view text, char decimalMark);
// The cells of a row that sizes to these fields, `width` of them placed by `layout`: the other
// cells empty, numbers with the file's decimal mark, choices by index, the checks' by name.
std::vector<std::string> scheduleRowCells(const MainFields& fields, const ScheduleLayout& layout, std::size_t width,
                                          char decimalMark);

// A sized row's checks cell: "ok", or the failed checks' names, then those of `moreFailed`
// (a network's), the checks not asked for want of an input, "; " between them, and each check
// input not taken as a sentence of its own.
void checksCellText(const Checks& checks, std::span<const char* const> moreFailed, std::string& cell);

class ScheduleRowSizer {
public:
    // `decimalMark` ',' reads the decimal commas of the number columns as points.
    explicit ScheduleRowSizer(const ScheduleLayout& layout, char decimalMark = '.');

    // Sizes a row (cells as the layout places them); false when it was rejected. With
    // `working`, the working of a sized row is recorded there too, as Show Working draws it.
    bool size(std::span<const std::string_view> row, Working* working = nullptr);
    // The fault current (kA) the withstand check takes where the row's fault_ka is empty: the
    // network's at the row's origin. Kept for the rows sized after, until set again.
    void setNetworkFault(std::optional<double> ka);

    bool sized() const { return sized_; }
    RowStatus status() const;
    // The window's fields after the calculation, the outcome, and a rejected row's text
    // (the message, or the error box's text).
    const MainFields& fields() const { return fields_; }
    const CalcOutcome& outcome() const { return outcome_; }
    const std::string& failure() const { return failure_; }
    // "current capacity" or "voltage drop".
    std::string_view governedBy() const;
    // The advisory checks of a sized row, and its checks cell: "ok", or the failed checks'
    // names, the checks not asked for want of an input and the check inputs not taken, "; "
    // between them.
    const Checks& checks() const { return recorded_ ? working_.checks : unasked_; }
    std::string_view checksCell() const { return checksCell_; }

    // What to install: the recommendation when it passes every asked check, else the smallest
    // larger choice that does, else none (valid for a sized row).
    const InstallSize& install() const { return recorded_ ? working_.install : recommendedInstall_; }
    // "to install: larger", "to install: none", or "" where the recommendation is to be
    // installed or the row was not sized.
    std::string_view installNote() const;
    // The recommendation and the size to install with their runs and cables, not to be misread:
    // "2 runs of 1x150mm2, 7 cables"; the size to install may be "none: " and why. Empty for a
    // row not sized.
    std::string recommendationText() const;
    std::string installText() const;

    // The cells of the recommendation's runs and of the size to install ("none: " and why).
    std::string_view runsCell() const { return cells_.runs.view(); }
    std::string_view installRunsCell() const { return cells_.installRuns.view(); }
    std::string_view installCablesCell() const { return cells_.installCables.view(); }
    std::string_view installSizeCell() const { return cells_.installSizeCell(install()); }

    // The row's cell of each result column, into `cells`; valid until the next size().
    void results(std::vector<std::string_view>& cells) const;

    // How the columns of ours reach the fields (defined with the sizer).
    struct TextColumn;
    struct ChoiceColumn;

private:
    // A count's text, kept without allocating.
    struct Count {
        char digits[12];
        char* used = digits;
        void set(std::int32_t count);
        void clear() { used = digits; }
        std::string_view view() const { return {digits, static_cast<std::size_t>(used - digits)}; }
    };
    // The cells of the recommendation's runs and of the size to install.
    struct InstallCells {
        Count runs, installRuns, installCables;
        std::string none;  // "none: " and why
        void set(std::int32_t recommendedRuns, const InstallSize& install);
        std::string_view installSizeCell(const InstallSize& install) const;
    };

    void startFields();
    void calculateRow(bool workingWanted);
    bool takeChoices(std::span<const std::string_view> row);
    // The failure of a field whose text is no number, naming its column.
    std::string notANumberFailure(std::string MainFields::*field) const;

    template <typename Column>
    struct Bound {
        const Column* column;
        std::size_t cell;
    };

    std::vector<Bound<TextColumn>> texts_;               // in the schedule
    std::vector<std::string MainFields::*> startTexts_;  // not in it: their start texts
    std::vector<Bound<ChoiceColumn>> choices_;
    std::vector<Bound<CheckInput>> checkCells_;
    char decimalMark_;
    Choices choicesGiven_;
    const MainFields start_;
    MainFields fields_;
    CalcOutcome outcome_;
    Working working_;
    bool recorded_ = false;  // working_ holds this row's working and checks
    Checks unasked_;         // otherwise: no check input given, the drop check from the sizing
    std::string checksCell_;
    InstallSize recommendedInstall_;  // install() where no working was recorded
    InstallCells cells_;
    std::string failure_;
    std::string networkFault_;  // "" for none
    bool sized_ = false;
};

}  // namespace cablecalc

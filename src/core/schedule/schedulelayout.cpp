/*
 * Maps a cable schedule's header cells to the ScheduleColumnCount columns by exact name, and flags
 * header names that come close to one. The ScheduleLayout constructor records the cell of each
 * column, keeps every other cell as an extra, and tests each cell with resembledColumn.
 * resembledColumn weighs a name with slips, a case-blind edit count that also allows swapping
 * neighbours, against the allowance from slipsAllowed. Column names come from SizingColumnNames
 * for Project to Cable and from CheckInputTable from Insulation on.
 */
#include "core/schedule/schedulelayout.h"

#include "core/checks/checkinputs.h"
#include "core/schedule/csvreader.h"
#include "core/schedule/networkcolumns.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace cablecalc {
namespace {

// The sizing's columns, then the checks' inputs as their table names them.
constexpr const char* SizingColumnNames[] = {"project", "power", "distance", "voltage", "drop", "pf",
                                             "gf",      "tf",    "supply",   "laying",  "cable"};
// Names are looked up by enum value, so the sizing's names must fill Project to Cable and the
// check table the rest; a count that disagrees fails to compile.
static_assert(std::size(SizingColumnNames) + std::size(CheckInputTable) == ScheduleColumnCount);

// The cast to unsigned char keeps tolower defined for bytes above 127 held in a signed char.
char lower(char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); }

// Edits (insert, delete, change, swap of neighbours) between two texts, letter case aside.
std::size_t slips(std::string_view a, std::string_view b) {
    const std::size_t n = b.size();
    // Only three rows of the table are kept: before is row i-2 for the swap case, previous is row
    // i-1, and current is row i being filled.
    std::vector<std::size_t> before(n + 1), previous(n + 1), current(n + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= n; ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            // A swap of neighbours costs one edit, so "pwoer" against "power" gives 1 rather than
            // 2.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // The two swaps rotate the rows and reuse the oldest as scratch, so previous holds the
        // last row when the loop ends; when a is empty it is still row 0 and the result is n.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[n];
}

// Slips a name of ours may take and still be recognised: none in the two-letter factors,
// where one letter makes another word.
std::size_t slipsAllowed(std::string_view name) { return name.size() <= 2 ? 0 : name.size() <= 5 ? 1 : 2; }

}  // namespace

std::optional<ScheduleColumn> resembledColumn(std::string_view name) {
    // An exact name is the column itself, not a lookalike, so it yields nullopt before any near
    // match is tried.
    for (std::size_t c = 0; c < ScheduleColumnCount; ++c)
        if (name == scheduleColumnName(static_cast<ScheduleColumn>(c))) return std::nullopt;
    for (std::size_t c = 0; c < ScheduleColumnCount; ++c) {
        const std::string_view ours = scheduleColumnName(static_cast<ScheduleColumn>(c));
        // The length difference is a floor on the edit count, so it skips the table cheaply. The
        // first column in enum order within its allowance wins: "Power" matches "power" with 0
        // slips, and "PF" matches "pf" though two-letter names allow none.
        const std::size_t apart = ours.size() > name.size() ? ours.size() - name.size() : name.size() - ours.size();
        if (apart <= slipsAllowed(ours) && slips(name, ours) <= slipsAllowed(ours))
            return static_cast<ScheduleColumn>(c);
    }
    return std::nullopt;
}

std::string lookalikeWarning(const LookalikeColumn& lookalike) {
    return "column '" + lookalike.name + "' is not read as '" + scheduleColumnName(lookalike.resembles) +
           "' (carried through as it is)";
}

const char* scheduleColumnName(ScheduleColumn column) {
    if (const CheckInput* input = scheduleCheckInput(column)) return input->name;
    return SizingColumnNames[static_cast<std::size_t>(column)];
}

ScheduleLayout::ScheduleLayout(std::span<const std::string_view> header, long line) {
    // In a network, its own columns (device_ka beside device_a) are no slips for ours.
    const bool network = NetworkLayout(header).active();
    for (std::size_t cell = 0; cell < header.size(); ++cell) {
        bool ours = false;
        for (std::size_t c = 0; c < ScheduleColumnCount; ++c) {
            if (header[cell] != scheduleColumnName(static_cast<ScheduleColumn>(c))) continue;
            // cells_[c] is already set only when an earlier header cell had this same name.
            if (cells_[c]) throw MalformedCsv(line, "column '" + std::string(header[cell]) + "' appears twice");
            cells_[c] = cell;
            ours = true;
        }
        if (!ours) extras_.push_back(cell);
        // Cells the network names still count as extras above; they only skip the lookalike test.
        if (network && NetworkLayout::names(header[cell])) continue;
        if (const auto column = resembledColumn(header[cell]))
            lookalikes_.push_back({cell, std::string(header[cell]), *column});
    }
}

const CheckInput* scheduleCheckInput(ScheduleColumn column) {
    const auto c = static_cast<std::size_t>(column), first = static_cast<std::size_t>(ScheduleColumn::Insulation);
    // c is compared with first before the subtraction, so the unsigned difference never wraps.
    return c >= first && c - first < std::size(CheckInputTable) ? &CheckInputTable[c - first] : nullptr;
}

ScheduleColumn checkInputColumn(const CheckInput& input) {
    // input must be an element of CheckInputTable; its position there, counted from Insulation,
    // gives the column, which inverts scheduleCheckInput.
    return static_cast<ScheduleColumn>(static_cast<std::size_t>(ScheduleColumn::Insulation) +
                                       static_cast<std::size_t>(&input - CheckInputTable));
}

}  // namespace cablecalc

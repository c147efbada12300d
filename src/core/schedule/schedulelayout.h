#pragma once
// The columns of a cable schedule: which cell of a row holds which field.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

struct CheckInput;

enum class ScheduleColumn {
    Project,
    Power,
    Distance,
    Voltage,
    Drop,
    Pf,
    Gf,
    Tf,
    Supply,
    Laying,
    Cable,
    // the checks' inputs, all optional
    Insulation,
    FaultKa,
    FaultS,
    LetThrough,
    DeviceA,
    DeviceKind,
};
inline constexpr std::size_t ScheduleColumnCount = 17;
// A new schedule's columns: the sizing's, Project to Cable; the checks' are added by hand.
inline constexpr std::size_t NewScheduleColumnCount = 11;

// The header name of a column: "project", "power", ... "cable".
const char* scheduleColumnName(ScheduleColumn column);

// The checks' columns hold the check inputs, in their table's order from Insulation on.
const CheckInput* scheduleCheckInput(ScheduleColumn column);  // null: a column of the sizing's
ScheduleColumn checkInputColumn(const CheckInput& input);

// The column of ours that `name` resembles without being it: the same but for letter case, or
// for a slip of a letter (names of 3 to 5 letters) or two (longer names). Such a column is
// carried through like any other; whoever reads the schedule says so, and guesses nothing.
std::optional<ScheduleColumn> resembledColumn(std::string_view name);

// A header cell that resembles a column of ours.
struct LookalikeColumn {
    std::size_t cell;
    std::string name;
    ScheduleColumn resembles;
};

// "column 'Power' is not read as 'power' (carried through as it is)"
std::string lookalikeWarning(const LookalikeColumn& lookalike);

class ScheduleLayout {
public:
    // Every other header cell is a column carried through. Throws MalformedCsv naming
    // `line` when a column of ours is named twice.
    explicit ScheduleLayout(std::span<const std::string_view> header, long line = 1);

    // Where a column's cell is in each row; nullopt when the schedule has no such column.
    std::optional<std::size_t> index(ScheduleColumn column) const { return cells_[static_cast<std::size_t>(column)]; }

    // The row's cell of a column; nullopt when the schedule has no such column.
    std::optional<std::string_view> cell(std::span<const std::string_view> row, ScheduleColumn column) const {
        const auto at = index(column);
        if (!at) return std::nullopt;
        return row[*at];
    }

    // The header cells that are no column of ours, left to right.
    const std::vector<std::size_t>& extraCells() const { return extras_; }

    // The header cells that resemble a column of ours, left to right.
    const std::vector<LookalikeColumn>& lookalikes() const { return lookalikes_; }

private:
    std::array<std::optional<std::size_t>, ScheduleColumnCount> cells_;
    std::vector<std::size_t> extras_;
    std::vector<LookalikeColumn> lookalikes_;
};

}  // namespace cablecalc

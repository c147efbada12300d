#pragma once
// The columns of a cable schedule: which cell of a row holds which field.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace cablecalc {

enum class ScheduleColumn {
    Project, Power, Distance, Voltage, Drop, Pf, Gf, Tf, Supply, Laying, Cable,
    // the checks' inputs, all optional
    Insulation, FaultKa, FaultS, LetThrough, DeviceA, DeviceKind,
};
inline constexpr std::size_t ScheduleColumnCount = 17;

// The header name of a column: "project", "power", ... "cable".
const char* scheduleColumnName(ScheduleColumn column);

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

private:
    std::array<std::optional<std::size_t>, ScheduleColumnCount> cells_;
};

}  // namespace cablecalc

#include "core/schedule/schedulelayout.h"

#include "core/schedule/csvreader.h"

#include <string>

namespace cablecalc {
namespace {

constexpr const char* ColumnNames[ScheduleColumnCount] = {
    "project", "power", "distance", "voltage", "drop",     "pf",      "gf",       "tf",         "supply",
    "laying",  "cable", "insulation", "fault_ka", "fault_s", "let_through", "device_a", "device_kind"};

}  // namespace

const char* scheduleColumnName(ScheduleColumn column) { return ColumnNames[static_cast<std::size_t>(column)]; }

ScheduleLayout::ScheduleLayout(std::span<const std::string_view> header, long line) {
    for (std::size_t cell = 0; cell < header.size(); ++cell) {
        for (std::size_t c = 0; c < ScheduleColumnCount; ++c) {
            if (header[cell] != ColumnNames[c]) continue;
            if (cells_[c]) throw MalformedCsv(line, "column '" + std::string(header[cell]) + "' appears twice");
            cells_[c] = cell;
        }
    }
}

}  // namespace cablecalc

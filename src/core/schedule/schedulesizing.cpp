#include "core/schedule/schedulesizing.h"

namespace cablecalc {
namespace {

constexpr std::size_t RowsBetweenProgress = 4096;

// The result column a rejected row fills: its message, kept apart from the packed cells.
bool isFailureColumn(const ScheduleResultColumn& column) { return column.rejected; }

}  // namespace

RowFindings sizeScheduleRow(ScheduleRowSizer& sizer, std::span<const std::string_view> cells) {
    RowFindings found;
    const bool sized = sizer.size(cells);
    found.status = sizer.status();
    if (!sized) return found;
    const Checks& checks = sizer.checks();
    found.dropAbove = !checks.drop.passed;
    found.checkFailed = checks.askedCheckFailed();
    found.unasked = checks.anyIncomplete();
    found.install = sizer.install().kind;
    return found;
}

void ScheduleSummary::add(const RowFindings& row) {
    ++rows;
    tally(row, 1);
}

void ScheduleSummary::remove(const RowFindings& row) {
    --rows;
    tally(row, -1);
}

void ScheduleSummary::replace(const RowFindings& was, const RowFindings& now) {
    tally(was, -1);
    tally(now, 1);
}

void ScheduleSummary::tally(const RowFindings& row, long sign) {
    if (row.status == RowStatus::Rejected) rejected += sign;
    if (row.dropAbove) dropAbove += sign;
    if (row.checkFailed) checkFailed += sign;
}

ScheduleSizing ScheduleSizing::of(const ScheduleDocument& document, const Progress& progress) {
    ScheduleSizing sizing;
    const std::size_t rows = document.rowCount();
    sizing.insertRows(0, rows);
    ScheduleRowSizer sizer = document.makeSizer();
    for (std::size_t row = 0; row < rows; ++row) {
        sizing.sizeRow(row, document, sizer);
        if (progress && (row + 1) % RowsBetweenProgress == 0 && !progress(row + 1)) break;
    }
    return sizing;
}

std::string_view ScheduleSizing::resultCell(std::size_t row, std::size_t column) const {
    const Row& state = rows_[row];
    const auto columns = scheduleResultColumns();
    if (isFailureColumn(columns[column]))
        return state.findings.status == RowStatus::Rejected ? std::string_view(failures_[state.failure])
                                                            : std::string_view();
    std::size_t packed = 0;
    for (std::size_t i = 0; i < column; ++i)
        if (!isFailureColumn(columns[i])) ++packed;
    return state.results.cell(packed);
}

std::vector<std::string> ScheduleSizing::resultCells(std::size_t row) const {
    std::vector<std::string> cells;
    for (std::size_t column = 0; column < scheduleResultColumns().size(); ++column)
        cells.emplace_back(resultCell(row, column));
    return cells;
}

void ScheduleSizing::sizeRow(std::size_t row, const ScheduleDocument& document, ScheduleRowSizer& sizer) {
    document.rowCells(row, cells_);
    size(rows_[row], cells_, sizer);
}

void ScheduleSizing::size(Row& state, std::span<const std::string_view> cells, ScheduleRowSizer& sizer) {
    const RowFindings found = sizeScheduleRow(sizer, cells);
    summary_.replace(state.findings, found);
    state.findings = found;
    sizer.results(scratch_);
    state.results.assign({});
    const auto columns = scheduleResultColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!isFailureColumn(columns[i])) state.results.append(scratch_[i]);
    state.results.shrink();
    state.failure = found.status == RowStatus::Rejected ? failureIndex(sizer.failure()) : 0;
}

ScheduleSizing ScheduleSizing::ofRows(std::span<const std::vector<std::string>> rows, ScheduleRowSizer& sizer,
                                      const Progress& progress) {
    ScheduleSizing sizing;
    sizing.insertRows(0, rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        sizing.cells_.assign(rows[row].begin(), rows[row].end());
        sizing.size(sizing.rows_[row], sizing.cells_, sizer);
        if (progress && (row + 1) % RowsBetweenProgress == 0 && !progress(row + 1)) break;
    }
    return sizing;
}

ScheduleSizing ScheduleSizing::rowsAt(std::span<const std::size_t> rows) const {
    ScheduleSizing part;
    part.rows_.reserve(rows.size());
    for (const std::size_t row : rows) {
        part.rows_.push_back(part.adopted(rows_[row], *this));
        part.summary_.add(part.rows_.back().findings);
    }
    return part;
}

void ScheduleSizing::insertSized(std::size_t row, ScheduleSizing sized) {
    for (Row& state : sized.rows_) {
        state = adopted(std::move(state), sized);
        summary_.add(state.findings);
    }
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), std::make_move_iterator(sized.rows_.begin()),
                 std::make_move_iterator(sized.rows_.end()));
}

void ScheduleSizing::putSized(std::size_t row, const ScheduleSizing& sized, std::size_t from) {
    Row state = adopted(sized.rows_[from], sized);
    summary_.replace(rows_[row].findings, state.findings);
    rows_[row] = std::move(state);
}

ScheduleSizing::Row ScheduleSizing::adopted(Row state, const ScheduleSizing& from) {
    if (state.findings.status == RowStatus::Rejected) state.failure = failureIndex(from.failures_[state.failure]);
    return state;
}

void ScheduleSizing::insertRows(std::size_t row, std::size_t count) {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), count, Row{});
    for (std::size_t i = 0; i < count; ++i) summary_.add(RowFindings{});
}

ScheduleSizing ScheduleSizing::removeRows(std::size_t row, std::size_t count) {
    const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(row);
    const auto last = first + static_cast<std::ptrdiff_t>(count);
    ScheduleSizing taken;
    taken.rows_.reserve(count);
    for (auto it = first; it != last; ++it) {
        summary_.remove(it->findings);
        taken.rows_.push_back(taken.adopted(std::move(*it), *this));
        taken.summary_.add(taken.rows_.back().findings);
    }
    rows_.erase(first, last);
    return taken;
}

std::uint32_t ScheduleSizing::failureIndex(const std::string& text) {
    const auto [at, added] = failureIndexes_.try_emplace(text, static_cast<std::uint32_t>(failures_.size()));
    if (added) failures_.push_back(text);
    return at->second;
}

}  // namespace cablecalc

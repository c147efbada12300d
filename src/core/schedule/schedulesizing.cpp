/*
 * Sizes schedule rows and keeps what they gave. sizeScheduleRow turns one sizing into RowFindings,
 * and sizeEachRow streams each row's findings to a callback. A network document takes two passes:
 * takeNetworkRow feeds every row into the ScheduleNetwork, compute() runs once, then
 * sizeNetworkRow sizes each row again with the network's fault and verdicts. ScheduleSizing keeps
 * each row's findings, packed result cells and an index into a shared table of failure texts, and
 * keeps its ScheduleSummary in step through add, remove and replace. In a network, sizeRow only
 * marks a row stale, so updateNetwork() must follow before its results are stored.
 */
#include "core/schedule/schedulesizing.h"

namespace cablecalc {
namespace {

// The progress callback runs after every 4096th row; with 10000 rows it is called at 4096 and 8192
// but not at the end.
constexpr std::size_t RowsBetweenProgress = 4096;

// The result column a rejected row fills: its message, kept apart from the packed cells.
bool isFailureColumn(const ScheduleResultColumn& column) { return column.rejected; }

}  // namespace

// The findings start as the defaults: Rejected, with no flags set.
RowFindings sizeScheduleRow(ScheduleRowSizer& sizer, std::span<const std::string_view> cells) {
    RowFindings found;
    const bool sized = sizer.size(cells);
    found.status = sizer.status();
    // An unsized row keeps dropAbove, checkFailed and unasked false and install at its default, so
    // the summary counts it only by its status.
    if (!sized) return found;
    const Checks& checks = sizer.checks();
    found.dropAbove = !checks.drop.passed;
    found.checkFailed = checks.askedCheckFailed();
    found.unasked = checks.anyIncomplete();
    found.install = sizer.install().kind;
    return found;
}

const char* findingsWord(const RowFindings& found) { return found.source ? "source" : rowStatusWord(found.status); }

void takeNetworkRow(ScheduleRowSizer& sizer, ScheduleNetwork& network, std::size_t row,
                    std::span<const std::string_view> cells) {
    const bool source = network.source(cells);
    // Clearing the fault keeps one set by a previous sizeNetworkRow out of this first pass.
    sizer.setNetworkFault(std::nullopt);  // the network's inputs are the row's own
    if (!source) sizer.size(cells);
    // A source passes nullptr, so the network takes nothing from the sizer for that row.
    network.set(row, cells, source ? nullptr : &sizer);
}

RowFindings sizeNetworkRow(ScheduleRowSizer& sizer, const ScheduleNetwork& network, std::size_t row,
                           std::span<const std::string_view> cells, NetworkCells& out) {
    out.source = network.source(cells);
    out.refusal = network.refusal(row);
    network.cells(row, out.cells);
    // The fault is set before sizing so that the row's withstand check uses the network's figure.
    sizer.setNetworkFault(network.networkFault(row));
    RowFindings found = sizeScheduleRow(sizer, cells);
    // These are cleared before any return, so `out` never carries the previous row's failed names
    // or check text.
    out.failed.clear();
    out.checks.clear();
    // A refused row drops whatever the sizing found and returns the defaults, which read as
    // Rejected with no check flags.
    if (!out.refusal.empty()) return RowFindings{};  // refused: rejected, nothing else
    // A source reports only `source`, so tally never counts it as rejected even though its status
    // stays the default Rejected.
    if (out.source) {
        RowFindings source;
        source.source = true;
        return source;
    }
    if (!sizer.sized()) return found;
    // The network's verdicts are advisory: they fail the row's checks, never change its size.
    out.failed = failedCheckNames(network.result(row));
    if (out.failed.empty()) return found;
    checksCellText(sizer.checks(), out.failed, out.checks);
    found.checkFailed = true;
    // A failed network verdict overrides the sized status but leaves the size itself alone.
    found.status = RowStatus::CheckFailed;
    return found;
}

void sizeEachRow(const ScheduleDocument& document, const EachSizedRow& row) {
    ScheduleRowSizer sizer = document.makeSizer();
    std::vector<std::string_view> cells;
    std::vector<std::string_view> header;
    for (std::size_t c = 0; c < document.columnCount(); ++c) header.push_back(document.columnName(c));
    const NetworkLayout layout(header);
    // With no active network layout, each row is sized once, in order, and handed straight to the
    // callback.
    if (!layout.active()) {
        for (std::size_t i = 0; i < document.rowCount(); ++i) {
            document.rowCells(i, cells);
            row(cells, sizer, sizeScheduleRow(sizer, cells), nullptr);
        }
        return;
    }
    // A network: every row taken in before any is sized with the network's figures.
    ScheduleNetwork network(document.layout(), layout, document.format().decimalMark);
    // The network needs a slot for every row before takeNetworkRow can set it.
    network.insertRows(0, document.rowCount());
    for (std::size_t i = 0; i < document.rowCount(); ++i) {
        document.rowCells(i, cells);
        takeNetworkRow(sizer, network, i, cells);
    }
    // Compute runs only after every row is in, because a row's network results depend on the other
    // rows.
    network.compute();
    NetworkCells results;
    for (std::size_t i = 0; i < document.rowCount(); ++i) {
        document.rowCells(i, cells);
        const RowFindings found = sizeNetworkRow(sizer, network, i, cells, results);
        row(cells, sizer, found, &results);
    }
}

// Only add and remove change `rows`; replace keeps the row count.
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

// A sign of -1 undoes an earlier +1, so replace(was, now) shifts the counts without touching
// `rows`.
void ScheduleSummary::tally(const RowFindings& row, long sign) {
    if (row.status == RowStatus::Rejected && !row.source) rejected += sign;
    if (row.dropAbove) dropAbove += sign;
    if (row.checkFailed) checkFailed += sign;
}

ScheduleSizing ScheduleSizing::of(const ScheduleDocument& document, const Progress& progress) {
    ScheduleSizing sizing;
    std::vector<std::string_view> header;
    for (std::size_t c = 0; c < document.columnCount(); ++c) header.push_back(document.columnName(c));
    // The network state exists only when the header has an active network layout; isNetwork() and
    // updateNetwork() rely on this.
    if (const NetworkLayout network(header); network.active())
        sizing.network_ = std::make_unique<NetworkState>(
            NetworkState{ScheduleNetwork(document.layout(), network, document.format().decimalMark), {}});
    const std::size_t rows = document.rowCount();
    // Each row is first counted with default findings, and store's replace later swaps that
    // default for the real findings, so the counts stay exact.
    sizing.insertRows(0, rows);
    ScheduleRowSizer sizer = document.makeSizer();
    for (std::size_t row = 0; row < rows; ++row) {
        sizing.sizeRow(row, document, sizer);
        // Stopping here skips updateNetwork, and later rows keep their unsized defaults.
        if (progress && (row + 1) % RowsBetweenProgress == 0 && !progress(row + 1)) return sizing;
    }
    // In a network, sizeRow only marked rows stale, so this call is what stores their results.
    sizing.updateNetwork(document, sizer);
    return sizing;
}

std::string_view ScheduleSizing::resultCell(std::size_t row, std::size_t column) const {
    const Row& state = rows_[row];
    const auto columns = scheduleResultColumns();
    // The failure column comes from the shared text table, and only for rejected rows; any other
    // row gives an empty cell.
    if (isFailureColumn(columns[column]))
        return state.findings.status == RowStatus::Rejected ? std::string_view(failures_[state.failure])
                                                            : std::string_view();
    // Packed cells skip the failure column. For columns [a, failure, b], column 2 maps to packed
    // index 1.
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
    document.rowCells(row, scratch_);
    if (network_) {
        takeNetworkRow(sizer, network_->network, row, scratch_);
        // Marking the row stale makes updateNetwork store it even when its fault, refusal and
        // verdicts are unchanged.
        network_->rows[row].stale = true;
        return;
    }
    store(rows_[row], sizer, sizeScheduleRow(sizer, scratch_), nullptr);
}

void ScheduleSizing::store(Row& state, const ScheduleRowSizer& sizer, const RowFindings& found,
                           const NetworkCells* network) {
    // The old findings must leave the summary before they are overwritten.
    summary_.replace(state.findings, found);
    state.findings = found;
    sizer.results(results_);
    if (network) networkRowResults(*network, results_);
    // The packed cells are rebuilt in column order, leaving out the failure column, to match the
    // indexing in resultCell.
    state.results.assign({});
    const auto columns = scheduleResultColumns();
    std::string_view failure;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (isFailureColumn(columns[i]))
            failure = results_[i];
        else
            state.results.append(results_[i]);
    state.results.shrink();
    // Non-rejected rows get index 0, which resultCell never reads because it checks the status
    // first.
    state.failure = found.status == RowStatus::Rejected ? failureIndex(failure) : 0;
}

std::vector<std::size_t> ScheduleSizing::updateNetwork(const ScheduleDocument& document, ScheduleRowSizer& sizer) {
    std::vector<std::size_t> changed;
    if (!network_) return changed;
    ScheduleNetwork& network = network_->network;
    network.compute();
    NetworkCells out;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        NetworkRowState& was = network_->rows[row];
        const std::optional<double> fault = network.networkFault(row);
        // Any of these four changes re-sizes the row; otherwise only its network result cells are
        // compared below.
        if (was.stale || fault != was.fault || network.refusal(row) != was.refusal ||
            failedCheckNames(network.result(row)) != was.failed) {
            document.rowCells(row, scratch_);
            store(rows_[row], sizer, sizeNetworkRow(sizer, network, row, scratch_, out), &out);
            // Swapped, not moved: the buffers go round again for the next row.
            was.stale = false;
            was.fault = fault;
            was.refusal = network.refusal(row);
            // Swapping leaves the old vectors in `out`, so their capacity is reused for the next
            // row.
            was.cells.swap(out.cells);
            was.failed.swap(out.failed);
            changed.push_back(row);
            continue;
        }
        // The row keeps its sizing, but its shown network cells may still have changed and are
        // reported.
        network.cells(row, out.cells);
        if (out.cells == was.cells) continue;
        was.cells.swap(out.cells);
        changed.push_back(row);
    }
    return changed;
}

std::span<const std::string> ScheduleSizing::networkCells(std::size_t row) const {
    if (!network_) return {};
    return network_->rows[row].cells;
}

std::optional<double> ScheduleSizing::networkFault(std::size_t row) const {
    if (!network_) return std::nullopt;
    return network_->rows[row].fault;
}

ScheduleSizing ScheduleSizing::ofRows(std::span<const std::vector<std::string>> rows, ScheduleRowSizer& sizer,
                                      const Progress& progress) {
    ScheduleSizing sizing;
    sizing.insertRows(0, rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        sizing.scratch_.assign(rows[row].begin(), rows[row].end());
        // ofRows has no network state, so every row is stored directly.
        sizing.store(sizing.rows_[row], sizer, sizeScheduleRow(sizer, sizing.scratch_), nullptr);
        // A stop breaks out of the loop, leaving the remaining rows as unsized Rejected defaults.
        if (progress && (row + 1) % RowsBetweenProgress == 0 && !progress(row + 1)) break;
    }
    return sizing;
}

ScheduleSizing ScheduleSizing::rowsAt(std::span<const std::size_t> rows) const {
    ScheduleSizing part;
    part.rows_.reserve(rows.size());
    for (const std::size_t row : rows) {
        // Failure indexes belong to this sizing's table, so adopted re-enters each text into the
        // table of `part`.
        part.rows_.push_back(part.adopted(rows_[row], *this));
        part.summary_.add(part.rows_.back().findings);
    }
    return part;
}

void ScheduleSizing::insertSized(std::size_t row, ScheduleSizing sized) {
    for (Row& state : sized.rows_) {
        // The texts are adopted before the rows move, while `sized` still owns its table.
        state = adopted(std::move(state), sized);
        summary_.add(state.findings);
    }
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), std::make_move_iterator(sized.rows_.begin()),
                 std::make_move_iterator(sized.rows_.end()));
}

void ScheduleSizing::putSized(std::size_t row, const ScheduleSizing& sized, std::size_t from) {
    Row state = adopted(sized.rows_[from], sized);
    // The summary swaps the replaced row's findings for the adopted ones.
    summary_.replace(rows_[row].findings, state.findings);
    rows_[row] = std::move(state);
}

ScheduleSizing::Row ScheduleSizing::adopted(Row state, const ScheduleSizing& from) {
    // Only a rejected row's index is meaningful, so only those are mapped into this table.
    if (state.findings.status == RowStatus::Rejected) state.failure = failureIndex(from.failures_[state.failure]);
    return state;
}

void ScheduleSizing::insertRows(std::size_t row, std::size_t count) {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), count, Row{});
    // New rows count as Rejected until they are sized.
    for (std::size_t i = 0; i < count; ++i) summary_.add(RowFindings{});
    if (!network_) return;
    network_->network.insertRows(row, count);
    network_->rows.insert(network_->rows.begin() + static_cast<std::ptrdiff_t>(row), count, NetworkRowState{});
}

// The taken rows get their own failure table and summary; this sizing's failure table is left as
// it is.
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
    if (network_) {
        network_->network.removeRows(row, count);
        const auto at = network_->rows.begin() + static_cast<std::ptrdiff_t>(row);
        network_->rows.erase(at, at + static_cast<std::ptrdiff_t>(count));
    }
    return taken;
}

// Each distinct text is stored once: "A" gets 0, "B" gets 1, and "A" again returns 0 without
// growing failures_.
std::uint32_t ScheduleSizing::failureIndex(std::string_view text) {
    const auto [at, added] =
        failureIndexes_.try_emplace(std::string(text), static_cast<std::uint32_t>(failures_.size()));
    if (added) failures_.emplace_back(text);
    return at->second;
}

}  // namespace cablecalc

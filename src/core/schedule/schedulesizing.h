#pragma once
// Schedule rows sized and counted: the one step every face sizes a row with, the counts over
// rows sized so, and a whole document's rows sized and kept for showing.

#include "core/schedule/packedcells.h"
#include "core/schedule/rowsizer.h"
#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulenetwork.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cablecalc {

// What a row's sizing found: its status and each check's own result (a row may have both).
struct RowFindings {
    RowStatus status = RowStatus::Rejected;
    bool dropAbove = false;                          // its drop above the permitted
    bool checkFailed = false;                        // an asked withstand or overload check failed
    bool unasked = false;                            // a check not asked for want of an input
    InstallKind install = InstallKind::Recommended;  // whether the size to install is the recommendation
    bool source = false;                             // a network's source: not sized, not rejected
};

// The status in a word: "source" for a network's source, else rowStatusWord's.
const char* findingsWord(const RowFindings& found);

// Sizes one row (cells as the sizer's layout places them) and says what it found; the sizer
// then holds the row's fields, results and checks.
RowFindings sizeScheduleRow(ScheduleRowSizer& sizer, std::span<const std::string_view> cells);
// A network's first pass: the row sized without any network fault (a source is not sized)
// and taken into the network as its row `row`.
void takeNetworkRow(ScheduleRowSizer& sizer, ScheduleNetwork& network, std::size_t row,
                    std::span<const std::string_view> cells);
// The second, once the network is computed: sizes a row the sizer takes the network's fault at the row's
// origin first, `out` gets the row's network results; a refused row is rejected, a source is
// a source whatever its sizing said.
RowFindings sizeNetworkRow(ScheduleRowSizer& sizer, const ScheduleNetwork& network, std::size_t row,
                           std::span<const std::string_view> cells, NetworkCells& out);

// Each row of a document sized in the rows' order, as every face that writes a whole schedule
// sizes it, a network's rows with the network's figures: `row` is given the row's cells, the
// sizer that has just sized them, what it found, and in a network the row's network results.
using EachSizedRow = std::function<void(std::span<const std::string_view> cells, const ScheduleRowSizer& sizer,
                                        const RowFindings& found, const NetworkCells* network)>;
void sizeEachRow(const ScheduleDocument& document, const EachSizedRow& row);

// Counts over rows: they read what the status filters pick, the status and each check's own result.
struct ScheduleSummary {
    long rows = 0, rejected = 0, dropAbove = 0, checkFailed = 0;

    void add(const RowFindings& row);
    void remove(const RowFindings& row);
    // A row sized again.
    void replace(const RowFindings& was, const RowFindings& now);
    // Some row failed a check, its drop above the permitted included.
    bool anyCheckFailed() const { return dropAbove > 0 || checkFailed > 0; }

private:
    void tally(const RowFindings& row, long sign);
};

// Every row of a document sized: made apart from any window (in a worker while a file opens),
// then kept in step with the document's changes by whoever changes it.
class ScheduleSizing {
public:
    // Told the rows sized now and then; false stops (the sizing is then of no use).
    using Progress = std::function<bool(std::size_t done)>;
    static ScheduleSizing of(const ScheduleDocument& document, const Progress& progress = {});
    // Rows of cells sized apart from any document (a paste worked out in a worker), in their
    // order; cells as the sizer's layout places them.
    static ScheduleSizing ofRows(std::span<const std::vector<std::string>> rows, ScheduleRowSizer& sizer,
                                 const Progress& progress = {});

    std::size_t rowCount() const { return rows_.size(); }
    const RowFindings& findings(std::size_t row) const { return rows_[row].findings; }
    const ScheduleSummary& summary() const { return summary_; }
    // The row's cell of a result column (an index into scheduleResultColumns()), as
    // cablesize --batch writes it.
    std::string_view resultCell(std::size_t row, std::size_t column) const;
    std::vector<std::string> resultCells(std::size_t row) const;

    // Sizes a row of the document again into its place, counting it anew. In a network the
    // row's results wait for updateNetwork().
    void sizeRow(std::size_t row, const ScheduleDocument& document, ScheduleRowSizer& sizer);
    // Rows inserted at `row`, not yet sized: rejected until they are.
    void insertRows(std::size_t row, std::size_t count);
    // Gives the rows taken out, as rowsAt() gives them.
    ScheduleSizing removeRows(std::size_t row, std::size_t count);

    // Rows sized elsewhere put in place without sizing them again (not in a network, whose rows
    // hang on each other): the rows named, as they are
    // now, to be put back later (undo); all of `sized` inserted at `row`; or its row `from` in
    // place of `row`. Each counted anew.
    ScheduleSizing rowsAt(std::span<const std::size_t> rows) const;
    void insertSized(std::size_t row, ScheduleSizing sized);
    void putSized(std::size_t row, const ScheduleSizing& sized, std::size_t from);

    // Whether the document is a network (it has a fed_from column): its rows have network
    // results too, and every change is followed by updateNetwork().
    bool isNetwork() const { return network_ != nullptr; }
    // After rows were sized, inserted or removed: the network computed again, and the rows
    // whose network fault, refusal or failed checks changed sized again with it. The rows whose results
    // changed, in order; none where the document is no network.
    std::vector<std::size_t> updateNetwork(const ScheduleDocument& document, ScheduleRowSizer& sizer);
    // The row's network result cells (networkResultColumns() order, numbers with the point):
    // empty where the document is no network.
    std::span<const std::string> networkCells(std::size_t row) const;
    // The fault the row's withstand check took from the network (nullopt: none).
    std::optional<double> networkFault(std::size_t row) const;
    // The computed network, nullptr where the document is no network.
    const ScheduleNetwork* network() const { return network_ ? &network_->network : nullptr; }

private:
    struct Row {
        std::uint32_t failure = 0;  // index into failures_ when rejected
        RowFindings findings;
        PackedCells results;  // the result cells but the failure, in scheduleResultColumns() order
    };
    // A network's rows as last computed, to find what a recompute changed.
    struct NetworkRowState {
        bool stale = true;  // sized anew, its results not yet stored
        std::optional<double> fault;
        std::string refusal;
        std::vector<std::string> cells;
        std::vector<const char*> failed;  // the network's checks that fail
    };
    struct NetworkState {
        ScheduleNetwork network;
        std::vector<NetworkRowState> rows;
    };
    std::uint32_t failureIndex(std::string_view text);
    // The row's results, as the sizer has just sized it, into `state`, counted anew.
    void store(Row& state, const ScheduleRowSizer& sizer, const RowFindings& found, const NetworkCells* network);
    // Another sizing's row, its failure text among ours.
    Row adopted(Row state, const ScheduleSizing& from);
    std::unique_ptr<NetworkState> network_;
    std::vector<std::string_view> results_;

    std::vector<Row> rows_;
    std::vector<std::string> failures_;  // each text once: rejected rows share a handful
    std::unordered_map<std::string, std::uint32_t> failureIndexes_;
    ScheduleSummary summary_;
    std::vector<std::string_view> scratch_;  // a row's cells
};

}  // namespace cablecalc

#pragma once
// Schedule rows sized and counted: the one step every face sizes a row with, the counts over
// rows sized so, and a whole document's rows sized and kept for showing.

#include "core/schedule/packedcells.h"
#include "core/schedule/rowsizer.h"
#include "core/schedule/scheduledocument.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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
};

// Sizes one row (cells as the sizer's layout places them) and says what it found; the sizer
// then holds the row's fields, results and checks.
RowFindings sizeScheduleRow(ScheduleRowSizer& sizer, std::span<const std::string_view> cells);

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

    // Sizes a row of the document again into its place, counting it anew.
    void sizeRow(std::size_t row, const ScheduleDocument& document, ScheduleRowSizer& sizer);
    // Rows inserted at `row`, not yet sized: rejected until they are.
    void insertRows(std::size_t row, std::size_t count);
    // Gives the rows taken out, as rowsAt() gives them.
    ScheduleSizing removeRows(std::size_t row, std::size_t count);

    // Rows sized elsewhere put in place without sizing them again: the rows named, as they are
    // now, to be put back later (undo); all of `sized` inserted at `row`; or its row `from` in
    // place of `row`. Each counted anew.
    ScheduleSizing rowsAt(std::span<const std::size_t> rows) const;
    void insertSized(std::size_t row, ScheduleSizing sized);
    void putSized(std::size_t row, const ScheduleSizing& sized, std::size_t from);

private:
    struct Row {
        std::uint32_t failure = 0;  // index into failures_ when rejected
        RowFindings findings;
        PackedCells results;  // the result cells but the failure, in scheduleResultColumns() order
    };
    std::uint32_t failureIndex(const std::string& text);
    // Sizes `cells` into `state`; `scratch_` then holds the results.
    void size(Row& state, std::span<const std::string_view> cells, ScheduleRowSizer& sizer);
    // Another sizing's row, its failure text among ours.
    Row adopted(Row state, const ScheduleSizing& from);

    std::vector<Row> rows_;
    std::vector<std::string> failures_;  // each text once: rejected rows share a handful
    std::unordered_map<std::string, std::uint32_t> failureIndexes_;
    ScheduleSummary summary_;
    std::vector<std::string_view> cells_, scratch_;  // a row's cells, its results
};

}  // namespace cablecalc

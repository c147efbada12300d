// A document's rows sized and counted: each row's findings, the counts kept in step as rows are
// sized again, inserted and removed, and the result cells as cablesize --batch writes them.

#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulesizing.h"
#include "support/checkedschedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cablecalc;

namespace {

const std::string Checked = testsupport::CheckedSchedule;

enum Column { Pf = 2, FaultKa = 12, DeviceA = 15 };

void expectSummary(const ScheduleSummary& s, long rows, long rejected, long dropAbove, long checkFailed) {
    EXPECT_EQ(s.rows, rows);
    EXPECT_EQ(s.rejected, rejected);
    EXPECT_EQ(s.dropAbove, dropAbove);
    EXPECT_EQ(s.checkFailed, checkFailed);
}

// The counts kept in step must be the counts of the rows sized afresh.
void expectCountsAfresh(const ScheduleSizing& sizing, const ScheduleDocument& document) {
    const ScheduleSummary fresh = ScheduleSizing::of(document).summary();
    expectSummary(sizing.summary(), fresh.rows, fresh.rejected, fresh.dropAbove, fresh.checkFailed);
}

TEST(ScheduleSizing, EachRowsFindingsAndTheCounts) {
    const ScheduleDocument document = ScheduleDocument::fromBytes(Checked);
    const ScheduleSizing sizing = ScheduleSizing::of(document);
    const struct {
        RowStatus status;
        bool dropAbove, checkFailed, unasked;
    } rows[] = {
        {RowStatus::VoltageDrop, false, false, false},      {RowStatus::CheckFailed, false, true, false},
        {RowStatus::DropAbovePermitted, true, false, true}, {RowStatus::VoltageDrop, false, false, true},
        {RowStatus::Rejected, false, false, false},
    };
    ASSERT_EQ(sizing.rowCount(), std::size(rows));
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(r);
        const RowFindings& found = sizing.findings(r);
        EXPECT_EQ(found.status, rows[r].status);
        EXPECT_EQ(found.dropAbove, rows[r].dropAbove);
        EXPECT_EQ(found.checkFailed, rows[r].checkFailed);
        EXPECT_EQ(found.unasked, rows[r].unasked);
    }
    expectSummary(sizing.summary(), 5, 1, 1, 1);
    EXPECT_TRUE(sizing.summary().anyCheckFailed());
}

// Where the rejected row's message is among the result cells.
std::size_t errorColumn() {
    const auto columns = scheduleResultColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (std::string_view(columns[i].name) == "error") return i;
    ADD_FAILURE() << "no error column";
    return 0;
}

// Each row's result cells are the sizer's, the rejected row's message included.
TEST(ScheduleSizing, ResultCellsAreTheSizersOwn) {
    const ScheduleDocument document = ScheduleDocument::fromBytes(Checked);
    const ScheduleSizing sizing = ScheduleSizing::of(document);
    ScheduleRowSizer sizer = document.makeSizer();
    std::vector<std::string_view> cells, results;
    for (std::size_t r = 0; r < document.rowCount(); ++r) {
        SCOPED_TRACE(r);
        document.rowCells(r, cells);
        sizeScheduleRow(sizer, cells);
        sizer.results(results);
        EXPECT_EQ(sizing.resultCells(r), std::vector<std::string>(results.begin(), results.end()));
    }
    EXPECT_EQ(sizing.resultCells(4)[errorColumn()], "Invalid Cos(PHI)");
    EXPECT_EQ(sizing.resultCells(0)[errorColumn()], "");
}

// A row sized again leaves its old findings' counts and takes its new ones, once however often
// it is sized; inserted rows count as rejected until sized; removed rows leave the counts.
TEST(ScheduleSizing, CountsFollowRowsSizedAgainInsertedAndRemoved) {
    ScheduleDocument document = ScheduleDocument::fromBytes(Checked);
    ScheduleSizing sizing = ScheduleSizing::of(document);
    ScheduleRowSizer sizer = document.makeSizer();

    document.setCell(4, Pf, "0.8");  // the rejected row now sizes, and fails its asked check
    sizing.sizeRow(4, document, sizer);
    sizing.sizeRow(4, document, sizer);
    expectSummary(sizing.summary(), 5, 0, 1, 2);
    EXPECT_EQ(sizing.resultCells(4)[errorColumn()], "");
    expectCountsAfresh(sizing, document);

    document.setCell(1, FaultKa, "");
    document.setCell(1, DeviceA, "200");  // the device now fits the cable
    sizing.sizeRow(1, document, sizer);
    expectSummary(sizing.summary(), 5, 0, 1, 1);
    expectCountsAfresh(sizing, document);

    document.insertRow(1, {"New", "1"});
    document.insertRow(1, {"Newer", "2"});
    sizing.insertRows(1, 2);
    expectSummary(sizing.summary(), 7, 2, 1, 1);
    sizing.sizeRow(1, document, sizer);
    sizing.sizeRow(2, document, sizer);
    expectSummary(sizing.summary(), 7, 2, 1, 1);  // no distance: rejected once sized too
    EXPECT_EQ(sizing.findings(2).status, RowStatus::Rejected);
    expectCountsAfresh(sizing, document);

    document.removeRows(3, 2);  // the old rows 1 and 2: passing now, and the drop above the permitted
    sizing.removeRows(3, 2);
    expectSummary(sizing.summary(), 5, 2, 0, 1);
    expectCountsAfresh(sizing, document);
}

// Every row's findings and result cells, for comparing two sizings of the same rows.
void expectSameRows(const ScheduleSizing& got, const ScheduleSizing& want) {
    ASSERT_EQ(got.rowCount(), want.rowCount());
    for (std::size_t r = 0; r < want.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(got.findings(r).status, want.findings(r).status);
        EXPECT_EQ(got.findings(r).dropAbove, want.findings(r).dropAbove);
        EXPECT_EQ(got.findings(r).checkFailed, want.findings(r).checkFailed);
        EXPECT_EQ(got.resultCells(r), want.resultCells(r));
    }
    expectSummary(got.summary(), want.summary().rows, want.summary().rejected, want.summary().dropAbove,
                  want.summary().checkFailed);
}

std::vector<std::string> rowOf(const ScheduleDocument& document, std::size_t row) {
    std::vector<std::string_view> cells;
    document.rowCells(row, cells);
    return {cells.begin(), cells.end()};
}

// Rows sized apart from the document (as a paste is, in a worker) and put in without sizing
// them again: inserted, in place of rows, and rows taken as they were put back. Each ends as
// the document sized afresh, rejected rows' own messages included.
TEST(ScheduleSizing, RowsSizedApartArePutInAsSizedAfresh) {
    ScheduleDocument document = ScheduleDocument::fromBytes(Checked);
    ScheduleSizing sizing = ScheduleSizing::of(document);
    const ScheduleSizing before = ScheduleSizing::of(document);
    ScheduleRowSizer sizer = document.makeSizer();

    // Two added rows, both rejected for their own reasons, then one in the middle that sizes.
    std::vector<std::vector<std::string>> added = {rowOf(document, 0), rowOf(document, 4), rowOf(document, 1)};
    added[0][Pf] = "7";
    added[2][0] = "Copy";
    ScheduleSizing addedSizing = ScheduleSizing::ofRows(added, sizer);
    for (std::size_t i = 0; i < added.size(); ++i) document.insertRow(document.rowCount(), added[i]);
    sizing.insertSized(5, std::move(addedSizing));
    expectSameRows(sizing, ScheduleSizing::of(document));
    EXPECT_EQ(sizing.resultCells(5)[errorColumn()], "Invalid Cos(PHI)");

    // Rows 0 and 4 changed: the plain row rejected, the rejected one mended.
    const std::vector<std::size_t> changed = {0, 4};
    const ScheduleSizing old = sizing.rowsAt(changed);
    std::vector<std::vector<std::string>> now = {rowOf(document, 0), rowOf(document, 4)};
    now[0][Pf] = "";
    now[1][Pf] = "0.8";
    const ScheduleSizing nowSizing = ScheduleSizing::ofRows(now, sizer);
    document.setCell(0, Pf, now[0][Pf]);
    document.setCell(4, Pf, now[1][Pf]);
    for (std::size_t i = 0; i < changed.size(); ++i) sizing.putSized(changed[i], nowSizing, i);
    expectSameRows(sizing, ScheduleSizing::of(document));

    // Undone: the old rows back in place, the added ones taken out.
    for (std::size_t i = 0; i < changed.size(); ++i) sizing.putSized(changed[i], old, i);
    sizing.removeRows(5, added.size());
    expectSameRows(sizing, before);
}

TEST(ScheduleSizing, ProgressStopsTheSizing) {
    std::string many = "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable\n";
    for (int i = 0; i < 10000; ++i) many += "Pump,100,0.8,1,1,500,400,3,0,0,0\n";
    const ScheduleDocument document = ScheduleDocument::fromBytes(many);
    std::vector<std::size_t> told;
    const ScheduleSizing sizing = ScheduleSizing::of(document, [&](std::size_t done) {
        told.push_back(done);
        return false;
    });
    EXPECT_EQ(told, std::vector<std::size_t>{4096});
    EXPECT_EQ(sizing.findings(4095).status, RowStatus::VoltageDrop);
    EXPECT_EQ(sizing.findings(4096).status, RowStatus::Rejected);  // never sized
}

}  // namespace

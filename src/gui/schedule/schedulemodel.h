#pragma once
// The schedule as a table: the file's columns in its order, then the results of each row,
// sized by the core's schedule sizing, the same row step as cablesize --batch, whenever the
// row changes. Every change goes through the undo stack; the model only shows.

#include "core/schedule/rowsizer.h"
#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulelayout.h"
#include "core/schedule/schedulesizing.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QUndoStack;

namespace cablecalc {

struct PastePlan;

class ScheduleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Result { Status, Current, Capacity, Recommended, Drop, GovernedBy, Checks, Message, Runs, Install };
    static constexpr int ResultCount = 10;
    // The row's status as a number, for filters and tests.
    static constexpr int StatusRole = Qt::UserRole + 1;
    // What a cell sorts by: a number cell's value as its row is sized with it, else its text.
    static constexpr int SortRole = Qt::UserRole + 2;
    // What the row's own checks found, as booleans: its drop above the permitted, an asked
    // withstand or overload check failed (a row may have both).
    static constexpr int DropAboveRole = Qt::UserRole + 3;
    static constexpr int CheckFailedRole = Qt::UserRole + 4;
    // Whether the row is a network's source, neither sized nor rejected.
    static constexpr int SourceRole = Qt::UserRole + 5;

    // The core's counts of the rows shown: a table's rows fit an int.
    struct Summary {
        int rows = 0, rejected = 0, dropAbove = 0, checkFailed = 0;
    };

    explicit ScheduleModel(QUndoStack* undo, QObject* parent = nullptr);
    ~ScheduleModel() override;

    // Shows a document read from a file, or a new one, with its rows sized.
    void setDocument(ScheduleDocument document);
    void setDocument(ScheduleDocument document, ScheduleSizing sizing);
    const ScheduleDocument& document() const { return document_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit by the user: one undoable change. A choice column takes an item text or an index.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // How the file's columns are read, and which of them resemble a column of ours.
    const ScheduleLayout& layout() const { return document_.layout(); }
    int inputColumnCount() const { return static_cast<int>(document_.columnCount()); }
    bool isResultColumn(int column) const { return column >= inputColumnCount(); }
    int resultColumn(Result result) const { return inputColumnCount() + static_cast<int>(result); }
    // A network's result columns (networkResultColumns() order) after those, where the schedule
    // has a fed_from column; none otherwise.
    int networkColumnCount() const;
    bool isNetworkColumn(int column) const { return column >= inputColumnCount() + ResultCount; }
    // The sizing shown, its network included (the tree, each row's results).
    const ScheduleSizing& sizing() const { return sizing_; }
    // A network's source row: not sized, its status "source".
    bool isSource(int row) const { return sizing_.findings(static_cast<std::size_t>(row)).source; }
    // The schedule column a file column is, if any.
    std::optional<ScheduleColumn> scheduleColumn(int column) const;
    int columnOf(ScheduleColumn column) const;  // -1: not in the file

    QString cellText(int row, int column) const;  // as stored in the file
    // As people read it: results rounded to their shown decimals. fullText() keeps every digit
    // (the edit field, the tooltip, sorting).
    QString displayText(int row, int column) const;
    QString fullText(int row, int column) const;
    RowStatus status(int row) const { return sizing_.findings(static_cast<std::size_t>(row)).status; }
    // The item texts a choice cell offers in this row: the cable list follows the row's supply.
    QStringList choiceItems(int row, int column) const;
    // What a typed or pasted text is stored as: a choice's item text becomes its index.
    QString storedText(int row, int column, const QString& typed) const;
    // The row's result cells as cablesize --batch writes them, in scheduleResultColumns() order.
    std::vector<std::string> resultCells(int row) const { return sizing_.resultCells(static_cast<std::size_t>(row)); }
    // The row's fields as the main window holds them after Go! on them (in a network, an empty
    // fault current is the network's at the row's origin), and into `checks` what their checks
    // found (none for a rejected row).
    MainFields rowFields(int row, Checks* checks = nullptr) const;
    // Sizes the row again recording the working; nullopt when it was rejected.
    std::optional<Working> rowWorking(int row) const;

    Summary summary() const;

    // Undoable changes, in file rows.
    struct CellChange {
        int row, column;
        QString text;
    };
    // Both refuse, saying so and changing nothing, when a row would be longer than the reader
    // takes; false then.
    bool changeCells(const std::vector<CellChange>& changes, const QString& what);
    bool addRows(int at, const std::vector<std::vector<QString>>& rows, const QString& what);
    // Whether the rows the changes leave can be read again, rows past the last being new empty
    // rows; if not, says so.
    bool rowsFit(const std::vector<CellChange>& changes) const;
    void removeRowsAt(std::vector<int> rows, const QString& what);
    // The checks' input columns the schedule lacks, in the file format's order; adding them
    // appends empty cells to every row, as one undo step (refused as above when a row would
    // then be too long).
    std::vector<ScheduleColumn> missingCheckColumns() const;
    bool hasCheckColumns() const { return missingCheckColumns().size() < ScheduleColumnCount - NewScheduleColumnCount; }
    void addCheckColumns(const QString& what);
    // A paste worked out apart (rows read and sized in a worker), as one undo step; refused
    // as above when a row would be too long.
    bool paste(PastePlan plan, const QString& what);
    // While a paste is worked out from the schedule, every change above is refused, saying so:
    // the worker reads the rows as they stand.
    void holdChanges(bool held) { held_ = held; }
    bool changesHeld() const { return held_; }
    // True, having said so, while changes are held.
    bool refusedWhileHeld() const;

    // Without undo: what the undo commands call. Cells as the file's bytes, so that undo gives
    // back a cell that is not UTF-8 as it was.
    struct CellBytes {
        int row, column;
        std::string bytes;
    };
    std::string cellBytes(int row, int column) const;
    void setCellsNow(const std::vector<CellBytes>& changes);
    // `sized`: the rows as sized already, so that none is sized again; without it each is sized here.
    void insertRowsNow(int at, std::vector<ScheduleRow> rows, std::optional<ScheduleSizing> sized = std::nullopt);
    // Whole rows put in place of the rows `at` (ascending, each once), as sized already: the
    // rows that were there come back in `rows`.
    void exchangeRowsNow(const std::vector<std::size_t>& at, std::vector<ScheduleRow>& rows,
                         const ScheduleSizing& sized);
    // The rows taken out, as they stood and as they were sized: to be put back as they were.
    struct TakenRows {
        std::vector<ScheduleRow> rows;
        ScheduleSizing sizing;
    };
    TakenRows removeRowsNow(int at, int count);
    void appendColumnsNow(const std::vector<std::string>& names);
    void removeLastColumnsNow(int count);
    QString columnName(int column) const;

signals:
    void summaryChanged();
    // A row's cells or results changed (file row).
    void rowChanged(int row);
    // The network was computed again after a change.
    void networkChanged();

private:
    void sizeRow(int row);
    // After rows changed: the network computed again, the rows whose results it changed told.
    void updateNetwork();
    QString networkText(int row, int column, bool shown) const;
    // "source" for a network's source, else the status's word.
    QString statusWord(int row) const;
    QString resultText(int row, Result result, bool shown = false) const;
    QString cellText(int row, int column, bool shown) const;
    QString choiceText(int row, int column, ScheduleColumn which) const;
    QString checksNote(int row) const;
    // The status in words, with the rejected row's message or the checks' note.
    QString statusSaying(int row) const;
    QVariant sortValue(int row, int column) const;
    void tellRowsChanged(const std::vector<std::size_t>& rows);  // ascending, each once

    QUndoStack* undo_;
    ScheduleDocument document_;
    std::unique_ptr<ScheduleRowSizer> sizer_;
    ScheduleSizing sizing_;
    bool held_ = false;
};

// The header a file column shows: "Circuit", "Power (kW)", ... or the file's own name.
QString inputColumnTitle(std::optional<ScheduleColumn> column, const QString& fileName);
QString resultColumnTitle(ScheduleModel::Result result);
// A network result column's header, by its index in networkResultColumns(): "Ik3 (kA)".
QString networkColumnTitle(std::size_t column);

}  // namespace cablecalc

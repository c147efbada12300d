#pragma once
// The schedule as a table: the file's columns in its order, then the results of each row,
// sized by the same core call as cablesize --batch whenever the row changes. Every change
// goes through the undo stack; the model only shows and sizes.

#include "core/schedule/schedulelayout.h"
#include "core/schedule/rowsizer.h"
#include "gui/schedule/schedulefile.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QUndoStack;

namespace cablecalc {

class ScheduleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Result { Status, Current, Capacity, Recommended, Drop, GovernedBy, Checks, Message };
    static constexpr int ResultCount = 8;
    // The row's status as a number, for filters and tests.
    static constexpr int StatusRole = Qt::UserRole + 1;

    explicit ScheduleModel(QUndoStack* undo, QObject* parent = nullptr);
    ~ScheduleModel() override;

    // Shows a table read from a file, or a new one; sizes every row.
    void setTable(ScheduleTable table);
    const ScheduleTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit by the user: one undoable change. A choice column takes an item text or an index.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // How the file's columns are read, and which of them resemble a column of ours.
    const ScheduleLayout& layout() const { return *layout_; }
    int inputColumnCount() const { return static_cast<int>(table_.header.size()); }
    bool isResultColumn(int column) const { return column >= inputColumnCount(); }
    int resultColumn(Result result) const { return inputColumnCount() + static_cast<int>(result); }
    // The schedule column a file column is, if any.
    std::optional<ScheduleColumn> scheduleColumn(int column) const;
    int columnOf(ScheduleColumn column) const;  // -1: not in the file

    QString cellText(int row, int column) const;  // as stored in the file
    QString displayText(int row, int column) const;
    RowStatus status(int row) const { return rows_[static_cast<std::size_t>(row)].status; }
    // The item texts a choice cell offers in this row: the cable list follows the row's supply.
    QStringList choiceItems(int row, int column) const;
    // What a typed or pasted text is stored as: a choice's item text becomes its index.
    QString storedText(int row, int column, const QString& typed) const;
    // The row's result cells as cablesize --batch writes them, in scheduleResultColumns() order.
    std::vector<std::string> resultCells(int row) const;
    // The row's fields as the main window holds them after Go! on them.
    MainFields rowFields(int row) const;
    // Sizes the row again recording the working; nullopt when it was rejected.
    std::optional<Working> rowWorking(int row) const;

    struct Summary {
        int rows = 0, rejected = 0, dropAbove = 0, checkFailed = 0;
    };
    Summary summary() const { return summary_; }

    // Undoable changes, in file rows.
    struct CellChange {
        int row, column;
        QString text;
    };
    void changeCells(const std::vector<CellChange>& changes, const QString& what);
    void addRows(int at, const std::vector<std::vector<QString>>& rows, const QString& what);
    void removeRowsAt(std::vector<int> rows, const QString& what);
    // The checks' input columns the schedule lacks, in the file format's order; adding them
    // appends empty cells to every row, as one undo step.
    std::vector<ScheduleColumn> missingCheckColumns() const;
    bool hasCheckColumns() const { return missingCheckColumns().size() < ScheduleColumnCount - NewScheduleColumnCount; }
    void addCheckColumns(const QString& what);
    // Several of the above as one undo step.
    void beginMacro(const QString& what);
    void endMacro();

    // Without undo: what the undo commands call.
    void setCellsNow(const std::vector<CellChange>& changes);  // text is the new text
    void insertRowsNow(int at, std::vector<PackedCells> rows);
    void appendRowsNow(std::vector<PackedCells> rows);
    std::vector<PackedCells> removeRowsNow(int at, int count);
    void appendColumnsNow(const std::vector<std::string>& names);
    void removeLastColumnsNow(int count);
    PackedCells packedRow(int row) const { return table_.rows[static_cast<std::size_t>(row)]; }
    QString columnName(int column) const;

signals:
    void summaryChanged();
    // A row's cells or results changed (file row).
    void rowChanged(int row);

private:
    struct RowState {
        std::uint32_t failure = 0;  // index into failures_ when rejected
        RowStatus status = RowStatus::Rejected;
        PackedCells results;  // the result cells but the failure, in scheduleResultColumns() order
    };
    void sizeRow(int row);
    void countStatus(RowStatus status, int sign);
    std::uint32_t failureIndex(const std::string& text);
    QString resultText(int row, Result result) const;
    QString choiceText(int row, int column, ScheduleColumn which) const;
    QString checksNote(int row) const;
    // The status in words, with the rejected row's message or the checks' note.
    QString statusSaying(int row) const;
    void resetColumns(std::vector<std::string> header, std::vector<PackedCells> rows);

    QUndoStack* undo_;
    ScheduleTable table_;
    std::unique_ptr<ScheduleLayout> layout_;
    std::unique_ptr<ScheduleRowSizer> sizer_;
    std::vector<RowState> rows_;
    std::vector<std::string> failures_;
    std::unordered_map<std::string, std::uint32_t> failureIndexes_;
    Summary summary_;
    std::vector<std::string_view> cells_;  // scratch
    std::vector<std::string_view> results_;  // scratch
};

// The header a file column shows: "Circuit", "Power (kW)", ... or the file's own name.
QString inputColumnTitle(std::optional<ScheduleColumn> column, const QString& fileName);
QString resultColumnTitle(ScheduleModel::Result result);

}  // namespace cablecalc

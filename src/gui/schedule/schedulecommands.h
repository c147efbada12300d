#pragma once
// The schedule's changes as undo commands: cells, rows changed whole, inserted rows, removed
// rows, added columns.

#include "gui/schedule/schedulemodel.h"

#include <QUndoCommand>

#include <optional>
#include <vector>

namespace cablecalc {

class SetCellsCommand : public QUndoCommand {
public:
    // `changes` hold the new texts; the old ones are taken from the model as the file's bytes.
    SetCellsCommand(ScheduleModel* model, const std::vector<ScheduleModel::CellChange>& changes, const QString& text,
                    QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    ScheduleModel* model_;
    std::vector<ScheduleModel::CellBytes> new_, old_;
};

// Rows changed whole, made and sized apart (a paste): each put in place of the row it changes.
class ExchangeRowsCommand : public QUndoCommand {
public:
    // `at`: the rows changed, ascending, each once; `rows` and `sized` what they become.
    ExchangeRowsCommand(ScheduleModel* model, std::vector<std::size_t> at, std::vector<ScheduleRow> rows,
                        ScheduleSizing sized, const QString& text, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    ScheduleModel* model_;
    std::vector<std::size_t> at_;
    std::vector<ScheduleRow> rows_;  // the rows not in the model: the new ones, or once done the old
    ScheduleSizing new_, old_;
};

class InsertRowsCommand : public QUndoCommand {
public:
    // `sized`: the rows sized already; else they are sized on the first redo.
    InsertRowsCommand(ScheduleModel* model, int at, std::vector<ScheduleRow> rows, const QString& text,
                      QUndoCommand* parent = nullptr, std::optional<ScheduleSizing> sized = std::nullopt);
    void redo() override;
    void undo() override;

private:
    ScheduleModel* model_;
    int at_, count_;
    // While undone: the rows and their sizing, moved into the model and back, never copied.
    ScheduleModel::TakenRows taken_;
    bool sized_;
};

class RemoveRowsCommand : public QUndoCommand {
public:
    // `rows`: file rows, each once, in any order.
    RemoveRowsCommand(ScheduleModel* model, std::vector<int> rows, const QString& text, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    struct Run {
        int at, count;
        // While removed: the rows as they stood, so that undo writes them as read, and as they
        // were sized, so that undo sizes none again.
        ScheduleModel::TakenRows taken;
    };
    ScheduleModel* model_;
    std::vector<Run> runs_;  // contiguous runs, ascending
};

// Columns appended after the file's last, empty in every row.
class AddColumnsCommand : public QUndoCommand {
public:
    AddColumnsCommand(ScheduleModel* model, std::vector<std::string> names, const QString& text,
                      QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    ScheduleModel* model_;
    std::vector<std::string> names_;
};

}  // namespace cablecalc

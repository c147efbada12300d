#pragma once
// The schedule's changes as undo commands: cells, inserted rows, removed rows, added columns.

#include "gui/schedule/schedulemodel.h"

#include <QUndoCommand>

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

class InsertRowsCommand : public QUndoCommand {
public:
    InsertRowsCommand(ScheduleModel* model, int at, std::vector<ScheduleRow> rows, const QString& text,
                      QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    ScheduleModel* model_;
    int at_;
    std::vector<ScheduleRow> rows_;
};

class RemoveRowsCommand : public QUndoCommand {
public:
    // `rows`: file rows, each once, in any order.
    RemoveRowsCommand(ScheduleModel* model, std::vector<int> rows, const QString& text, QUndoCommand* parent = nullptr);
    void redo() override;
    void undo() override;

private:
    struct Run {
        int at;
        std::vector<ScheduleRow> rows;  // as they stood, so that undo writes them as read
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

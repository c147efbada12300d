#include "gui/schedule/schedulecommands.h"

#include <algorithm>

namespace cablecalc {

SetCellsCommand::SetCellsCommand(ScheduleModel* model, const std::vector<ScheduleModel::CellChange>& changes,
                                 const QString& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), model_(model) {
    new_.reserve(changes.size());
    old_.reserve(changes.size());
    for (const auto& c : changes) {
        new_.push_back({c.row, c.column, c.text.toStdString()});
        old_.push_back({c.row, c.column, model_->cellBytes(c.row, c.column)});
    }
}

void SetCellsCommand::redo() { model_->setCellsNow(new_); }

void SetCellsCommand::undo() { model_->setCellsNow(old_); }

InsertRowsCommand::InsertRowsCommand(ScheduleModel* model, int at, std::vector<ScheduleRow> rows, const QString& text,
                                     QUndoCommand* parent)
    : QUndoCommand(text, parent), model_(model), at_(at), rows_(std::move(rows)) {}

void InsertRowsCommand::redo() { model_->insertRowsNow(at_, rows_); }

void InsertRowsCommand::undo() { model_->removeRowsNow(at_, static_cast<int>(rows_.size())); }

RemoveRowsCommand::RemoveRowsCommand(ScheduleModel* model, std::vector<int> rows, const QString& text,
                                     QUndoCommand* parent)
    : QUndoCommand(text, parent), model_(model) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (runs_.empty() || runs_.back().at + static_cast<int>(runs_.back().rows.size()) != row)
            runs_.push_back({row, {}});
        runs_.back().rows.push_back(model_->takeRow(row));
    }
}

// From the last run back, so the earlier runs keep their places.
void RemoveRowsCommand::redo() {
    for (auto run = runs_.rbegin(); run != runs_.rend(); ++run)
        model_->removeRowsNow(run->at, static_cast<int>(run->rows.size()));
}

void RemoveRowsCommand::undo() {
    for (const auto& run : runs_) model_->insertRowsNow(run.at, run.rows);
}

AddColumnsCommand::AddColumnsCommand(ScheduleModel* model, std::vector<std::string> names, const QString& text,
                                     QUndoCommand* parent)
    : QUndoCommand(text, parent), model_(model), names_(std::move(names)) {}

void AddColumnsCommand::redo() { model_->appendColumnsNow(names_); }

void AddColumnsCommand::undo() { model_->removeLastColumnsNow(static_cast<int>(names_.size())); }

}  // namespace cablecalc

/*
 * Undo commands for the schedule model, each moving the model both ways through its Now methods,
 * which change it directly. Old values are captured in the constructors, so a command must be made
 * before the model changes. After that, redo and undo must alternate as QUndoStack calls them.
 */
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
        // The old bytes are read now, before the first redo, so undo restores what the cells held
        // when the command was made.
        old_.push_back({c.row, c.column, model_->cellBytes(c.row, c.column)});
    }
}

void SetCellsCommand::redo() { model_->setCellsNow(new_); }

void SetCellsCommand::undo() { model_->setCellsNow(old_); }

ExchangeRowsCommand::ExchangeRowsCommand(ScheduleModel* model, std::vector<std::size_t> at,
                                         std::vector<ScheduleRow> rows, ScheduleSizing sized, const QString& text,
                                         QUndoCommand* parent)
    : QUndoCommand(text, parent),
      model_(model),
      at_(std::move(at)),
      rows_(std::move(rows)),
      new_(std::move(sized)),
      old_(model_->sizing().rowsAt(at_)) {}

void ExchangeRowsCommand::redo() { model_->exchangeRowsNow(at_, rows_, new_); }

// Both directions pass the same rows; only the sizing swapped in differs.
void ExchangeRowsCommand::undo() { model_->exchangeRowsNow(at_, rows_, old_); }

InsertRowsCommand::InsertRowsCommand(ScheduleModel* model, int at, std::vector<ScheduleRow> rows, const QString& text,
                                     QUndoCommand* parent, std::optional<ScheduleSizing> sized)
    : QUndoCommand(text, parent),
      model_(model),
      at_(at),
      count_(static_cast<int>(rows.size())),
      taken_{std::move(rows), sized ? std::move(*sized) : ScheduleSizing()},
      sized_(sized.has_value()) {}

void InsertRowsCommand::redo() {
    // taken_ is moved from here and only undo refills it, so each redo must follow construction or
    // an undo.
    model_->insertRowsNow(at_, std::move(taken_.rows),
                          sized_ ? std::optional<ScheduleSizing>(std::move(taken_.sizing)) : std::nullopt);
}

void InsertRowsCommand::undo() {
    taken_ = model_->removeRowsNow(at_, count_);
    // Removed rows come back with their sizing, so every later redo reinserts them already sized.
    sized_ = true;
}

RemoveRowsCommand::RemoveRowsCommand(ScheduleModel* model, std::vector<int> rows, const QString& text,
                                     QUndoCommand* parent)
    : QUndoCommand(text, parent), model_(model) {
    // Sorted, unique rows group into runs of consecutive rows: 7, 3, 4, 4 becomes a run at 3 of
    // count 2 and a run at 7 of count 1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (runs_.empty() || runs_.back().at + runs_.back().count != row) runs_.push_back({row, 0, {}});
        ++runs_.back().count;
    }
}

// From the last run back, so the earlier runs keep their places.
void RemoveRowsCommand::redo() {
    for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) run->taken = model_->removeRowsNow(run->at, run->count);
}

// Runs go back lowest first, each at its original index, so every later run lands where it was.
void RemoveRowsCommand::undo() {
    for (auto& run : runs_) model_->insertRowsNow(run.at, std::move(run.taken.rows), std::move(run.taken.sizing));
}

AddColumnsCommand::AddColumnsCommand(ScheduleModel* model, std::vector<std::string> names, const QString& text,
                                     QUndoCommand* parent)
    : QUndoCommand(text, parent), model_(model), names_(std::move(names)) {}

void AddColumnsCommand::redo() { model_->appendColumnsNow(names_); }

// Removes only as many columns from the end as redo appended.
void AddColumnsCommand::undo() { model_->removeLastColumnsNow(static_cast<int>(names_.size())); }

}  // namespace cablecalc

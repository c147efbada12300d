/*
 * Keeps the title block and makes every change through setNow, which emits changed. change()
 * pushes an undo command whose redo and undo call setNow with the new and the old block, and
 * pushing it runs redo at once.
 */
#include "gui/schedule/scheduletitle.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace cablecalc {
namespace {

class SetTitleCommand : public QUndoCommand {
public:
    SetTitleCommand(ScheduleTitle* title, TitleBlock block)
        : QUndoCommand(ScheduleTitle::tr("Schedule Properties")),
          title_(title),
          old_(title->block()),
          new_(std::move(block)) {}
    void redo() override { title_->setNow(new_); }
    void undo() override { title_->setNow(old_); }

private:
    ScheduleTitle* title_;
    TitleBlock old_, new_;
};

}  // namespace

void ScheduleTitle::readBeside(const std::string& schedulePath) {
    keepFile_ = false;
    // Cleared first, so a failed read leaves an empty block; keepFile_ is set only after that,
    // since setNow clears it.
    setNow({});
    try {
        setNow(readTitleBlock(schedulePath));
    } catch (...) {
        keepFile_ = true;
        throw;
    }
}

void ScheduleTitle::writeBeside(const std::string& schedulePath) const {
    if (!keepFile_) writeTitleBlock(schedulePath, block_);
}

void ScheduleTitle::change(QUndoStack* undo, const TitleBlock& block) {
    // No command for an equal block, so the undo stack, and with it the unsaved state, is left
    // alone.
    if (block == block_) return;
    undo->push(new SetTitleCommand(this, block));
}

void ScheduleTitle::setNow(const TitleBlock& block) {
    keepFile_ = false;
    block_ = block;
    emit changed();
}

}  // namespace cablecalc

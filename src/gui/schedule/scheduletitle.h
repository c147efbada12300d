#pragma once
// The schedule's title block as its window holds it: read with the schedule, saved beside it,
// and changed as one undoable step, so that a changed title block makes the schedule unsaved.

#include "core/schedule/titleblock.h"

#include <QObject>

#include <string>

class QUndoStack;

namespace cablecalc {

class ScheduleTitle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const TitleBlock& block() const { return block_; }
    // Reads the title block of the schedule at `schedulePath`. A file that is none is left as it
    // is and not written over until the block is changed here; its error is rethrown.
    void readBeside(const std::string& schedulePath);
    // Writes it beside the schedule saved at `schedulePath` (see readBeside).
    void writeBeside(const std::string& schedulePath) const;
    // The change as an undoable step on `undo`; nothing when it changes nothing.
    void change(QUndoStack* undo, const TitleBlock& block);
    void setNow(const TitleBlock& block);

signals:
    void changed();

private:
    TitleBlock block_;
    bool keepFile_ = false;  // the file beside the schedule is no title block: leave it
};

}  // namespace cablecalc

#pragma once
// A block pasted into the schedule, worked out apart from the window: the clipboard's text
// read, each cell taken as the model takes a typed one, and the rows it changes or adds sized
// by the core. A large block is worked out in a worker thread while the window answers; the
// model then takes it as one undo step. The work only reads the model, which holds every
// change meanwhile.

#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulesizing.h"
#include "gui/schedule/schedulemodel.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

class QThread;

namespace cablecalc {

// What the view knows of a paste: where it goes and the columns by which it is placed.
struct PasteRequest {
    QString text;
    // The file rows of the view rows from the current one down, as many as the block can
    // fill (the block's rows past them are added at the end).
    std::vector<int> targetRows;
    // The input columns as shown from the current one on: where a block without a header goes.
    std::vector<int> shownInputColumns;
    // Each model column's title and file name, for a first row that names the columns.
    std::vector<QString> titles, names;
};

struct PastePlan {
    bool fits = true;  // false: some row would be longer than the reader takes
    // The rows already there that it changes (ascending, each once), as it leaves them, sized.
    std::vector<std::size_t> changedRows;
    std::vector<ScheduleRow> changed;
    ScheduleSizing changedSizing;
    // Rows added at the end, sized.
    std::vector<ScheduleRow> added;
    ScheduleSizing addedSizing;

    bool empty() const { return changed.empty() && added.empty(); }
};

// Told the share done, 0 to 1; false stops the work (its plan is then of no use).
using PasteProgress = std::function<bool(double share)>;
PastePlan planPaste(const ScheduleModel& model, const PasteRequest& request, const PasteProgress& progress = {});

// A block of at least this many lines is worked out in a worker; a smaller one at once.
inline constexpr qsizetype PasteLinesInBackground = 1000;

// The rows a text can hold at most (its line breaks and one more): known without reading it.
qsizetype pasteLinesAtMost(QStringView text);

class SchedulePasting : public QObject {
    Q_OBJECT
public:
    // Starts the work at once; the model must hold its changes until finished().
    SchedulePasting(const ScheduleModel& model, PasteRequest request, QObject* parent = nullptr);
    // Stops the worker and waits for it.
    ~SchedulePasting() override;

    // After finished(): what to paste.
    PastePlan takePlan() { return std::move(plan_); }

signals:
    void progressed(double share);
    void finished();

private:
    QThread* thread_ = nullptr;
    std::atomic<bool> cancelled_ = false;
    PastePlan plan_;
};

}  // namespace cablecalc

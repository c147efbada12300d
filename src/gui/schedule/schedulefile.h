#pragma once
// The schedule window's files: a large schedule read and sized in a worker thread, so that
// the window answers and shows progress meanwhile and can stop it. Reading, writing and
// sizing the schedule itself is the core's.

#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulesizing.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <optional>
#include <string>

class QThread;

namespace cablecalc {

class ScheduleOpening : public QObject {
    Q_OBJECT
public:
    // Starts reading at once.
    ScheduleOpening(const std::string& path, QObject* parent = nullptr);
    // Stops the worker and waits for it.
    ~ScheduleOpening() override;

    // Asks the worker to stop; finished() follows, with nothing read.
    void cancel() { cancelled_ = true; }
    // After finished(): the schedule and its rows sized. Rethrows what reading threw
    // (IoError, MalformedCsv); nullopt when cancelled.
    std::optional<ScheduleDocument> takeDocument();
    ScheduleSizing takeSizing() { return std::move(sizing_); }

signals:
    // Share done, 0 to 1: reading is the first half, sizing the second.
    void progressed(double share);
    void finished();

private:
    void work(const std::string& path);
    bool report(double share);

    QThread* thread_ = nullptr;
    std::atomic<bool> cancelled_ = false;
    std::optional<ScheduleDocument> document_;
    ScheduleSizing sizing_;
    std::exception_ptr failure_;
};

}  // namespace cablecalc

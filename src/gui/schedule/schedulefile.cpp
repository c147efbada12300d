/*
 * Reads a schedule file and sizes its rows on a worker thread created in the constructor, while
 * the owning object's thread gets progress through queued calls. The worker alone writes
 * document_, sizing_ and failure_; the finished() signal is connected from the thread's own
 * finished signal, so it comes after work has returned. takeDocument and takeSizing are meant for
 * after that signal. cancel() sets the shared atomic flag, which report returns to the reader and
 * sizer so they stop early.
 */
#include "gui/schedule/schedulefile.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace cablecalc {

ScheduleOpening::ScheduleOpening(const std::string& path, QObject* parent) : QObject(parent) {
    thread_ = QThread::create([this, path] { work(path); });
    // Told in this object's thread once the worker is done, so the results are whole.
    connect(thread_, &QThread::finished, this, &ScheduleOpening::finished);
    thread_->start();
}

ScheduleOpening::~ScheduleOpening() {
    // Raising the flag before waiting lets the worker stop at its next report instead of reading
    // and sizing the whole file first.
    cancel();
    thread_->wait();
    delete thread_;
}

bool ScheduleOpening::report(double share) {
    QMetaObject::invokeMethod(
        this, [this, share] { emit progressed(share); }, Qt::QueuedConnection);
    // A false return is how the read and sizing callbacks learn to stop.
    return !cancelled_;
}

void ScheduleOpening::work(const std::string& path) {
    try {
        ScheduleDocument document = ScheduleDocument::readFile(path, [this](std::size_t done, std::size_t total) {
            // Reading fills the first half: done 50 of total 100 reports 0.25; total is clamped to
            // 1 so an empty file never divides by zero.
            return report(0.5 * static_cast<double>(done) / static_cast<double>(std::max<std::size_t>(total, 1)));
        });
        const double rows = static_cast<double>(std::max<std::size_t>(document.rowCount(), 1));
        sizing_ = ScheduleSizing::of(
            document, [&](std::size_t done) { return report(0.5 + 0.5 * static_cast<double>(done) / rows); });
        // A cancel during sizing leaves document_ empty, so takeDocument returns nullopt even
        // though the file was read.
        if (!cancelled_) document_ = std::move(document);
    } catch (const ScheduleReadCancelled&) {
    } catch (...) {
        // Kept and rethrown by takeDocument in the caller's thread; a cancelled read is caught
        // above and only leaves document_ empty.
        failure_ = std::current_exception();
    }
}

std::optional<ScheduleDocument> ScheduleOpening::takeDocument() {
    if (failure_) std::rethrow_exception(failure_);
    return std::exchange(document_, std::nullopt);
}

}  // namespace cablecalc

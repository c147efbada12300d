/*
 * Retries a file operation from a timer while a window-modal busy notice with a Cancel button is
 * shown over the window. The timer stops and the wait ends through end() when the user cancels,
 * the attempt finishes or the attempt throws. end() hides the notice and schedules both the notice
 * and the wait for deletion.
 */
#include "gui/toolkit/busyfilewait.h"

#include "gui/toolkit/apptitle.h"
#include "gui/toolkit/guarded.h"

#include <QLabel>
#include <QProgressDialog>

#include <utility>

namespace cablecalc {

// The wait is a child of the window, so it is deleted with the window.
BusyFileWait::BusyFileWait(QWidget* window, const QString& fileName, std::function<bool()> attempt)
    : QObject(window), window_(window), attempt_(std::move(attempt)), notice_(new QProgressDialog(window)) {
    auto* label = new QLabel(noticeText(fileName));
    label->setTextFormat(Qt::PlainText);  // a name is shown, never read as markup
    label->setWordWrap(true);
    notice_->setLabel(label);
    notice_->setWindowTitle(applicationTitle());
    notice_->setAccessibleName(applicationTitle());
    notice_->setAccessibleDescription(label->text());
    notice_->setCancelButtonText(QStringLiteral("Cancel"));
    notice_->setRange(0, 0);  // no end in sight: a busy indicator
    notice_->setWindowModality(Qt::WindowModal);
    // Without these settings the dialog could hide or reset itself; with them only end() closes
    // it.
    notice_->setAutoClose(false);
    notice_->setAutoReset(false);
    connect(notice_, &QProgressDialog::canceled, this, &BusyFileWait::end);
    connect(&timer_, &QTimer::timeout, this, &BusyFileWait::retry);
    timer_.setInterval(RetryMilliseconds);
    timer_.start();
    notice_->show();
}

QString BusyFileWait::noticeText(const QString& fileName) {
    return QStringLiteral("%1 is in use by another program. Waiting until it is free...").arg(fileName);
}

void BusyFileWait::retry() {
    timer_.stop();  // an error box runs its own event loop: no retry meanwhile
    const BoxOwner owner(window_);
    bool finished = false;
    // ran is false when the attempt threw; the wait then ends without emitting done.
    const bool ran = guarded([&] { finished = attempt_(); });
    if (ran && !finished) {
        timer_.start();
        return;
    }
    // deleteLater keeps the object alive until control returns to the event loop, so done can
    // still be emitted after end().
    end();
    if (finished) emit done();
}

void BusyFileWait::end() {
    timer_.stop();
    notice_->hide();
    notice_->deleteLater();
    deleteLater();
}

}  // namespace cablecalc

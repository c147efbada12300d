#pragma once
// Waiting for a file that another program holds, without ever holding up the event loop:
// the attempt is retried from a timer while a notice over the window says that the file
// is in use, with Cancel. The window keeps answering, and keeps what it showed.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QProgressDialog;
class QWidget;

namespace cablecalc {

class BusyFileWait : public QObject {
    Q_OBJECT
public:
    // `attempt` answers true once done, false while the file is still held by another.
    // It runs under the general error handling: an error ends the wait with the error box.
    // Starts waiting at once; the wait deletes itself when it ends.
    BusyFileWait(QWidget* window, const QString& fileName, std::function<bool()> attempt);

    QProgressDialog* notice() const { return notice_; }
    static QString noticeText(const QString& fileName);

    static constexpr int RetryMilliseconds = 50;

signals:
    void done();  // the attempt went through; not after Cancel or an error

private:
    void retry();
    void end();

    QPointer<QWidget> window_;
    std::function<bool()> attempt_;
    QProgressDialog* notice_;
    QTimer timer_;
};

}  // namespace cablecalc

/*
 * Keeps a process-wide list of schedule windows, ordered by last use, finds or creates the window
 * for a file, and stores the recent-schedule list in the settings. Each window made here goes to
 * the front of the list, and it moves back to the front whenever it emits activated. Opening a
 * file that a window already shows raises that window instead of reading the file again. Only
 * visible windows count as open, so a closed window drops out before Qt deletes it.
 */
#include "gui/schedule/schedulewindows.h"

#include "gui/schedule/schedulewindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

namespace cablecalc {
namespace {

const QString RecentKey = QStringLiteral("schedules/recent");

// The open windows, the one used last first.
QList<QPointer<ScheduleWindow>>& windows() {
    // QPointer turns to null when its window is deleted, and each access drops those entries
    // first, so callers see only live windows.
    static QList<QPointer<ScheduleWindow>> list;
    list.removeAll(nullptr);
    return list;
}

// Removing before prepending keeps each window in the list once, with the most recently used
// first.
void moveToFront(ScheduleWindow* window) {
    windows().removeAll(window);
    windows().prepend(window);
}

ScheduleWindow* createWindow() {
    auto* window = new ScheduleWindow;
    // The window is also the connection's context object, so the connection ends when the window
    // is deleted.
    QObject::connect(window, &ScheduleWindow::activated, window, [](ScheduleWindow* w) { moveToFront(w); });
    moveToFront(window);
    return window;
}

// An existing file is compared by its canonical path, so two paths that reach it through a symlink
// match. A file not yet on disk falls back to its absolute path.
QString canonical(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

}  // namespace

ScheduleWindow* newScheduleWindow() {
    ScheduleWindow* window = createWindow();
    window->show();
    return window;
}

ScheduleWindow* openScheduleWindow(const QString& path) {
    for (ScheduleWindow* w : scheduleWindows()) {
        if (!w->filePath().isEmpty() && canonical(w->filePath()) == canonical(path)) {
            w->show();
            w->raise();
            w->activateWindow();
            moveToFront(w);
            return w;
        }
    }
    ScheduleWindow* window = createWindow();
    if (!window->openFileInSteps(path)) {
        delete window;
        return nullptr;
    }
    window->show();
    return window;
}

void chooseAndOpenSchedule(QWidget* parent) {
    const QStringList recent = recentSchedules();
    // The dialog starts in the folder of the newest recent schedule; with no recent schedules it
    // uses its own default.
    const QString folder = recent.isEmpty() ? QString() : QFileInfo(recent.first()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(parent, QObject::tr("Open Schedule"), folder,
                                                      QObject::tr("Schedules (*.csv *.CSV);;All files (*)"));
    // Cancel returns an empty path, which opens nothing.
    if (!path.isEmpty()) openScheduleWindow(path);
}

void addCircuitToSchedule(const MainFields& fields) {
    // lastUsedScheduleWindow skips windows that are still loading, so a row is never added to a
    // schedule while it is being read.
    ScheduleWindow* window = lastUsedScheduleWindow();
    if (!window) window = newScheduleWindow();
    window->addCircuit(fields);
    window->show();
    window->raise();
}

QList<ScheduleWindow*> scheduleWindows() {
    QList<ScheduleWindow*> list;
    // A closed window is gone, though Qt deletes it a moment later.
    for (const auto& w : windows())
        if (w && w->isVisible()) list << w.data();
    return list;
}

ScheduleWindow* lastUsedScheduleWindow() {
    // Walks the windows from most recently used and takes the first that has finished loading.
    for (ScheduleWindow* w : scheduleWindows())
        if (!w->isLoading()) return w;
    return nullptr;
}

bool closeScheduleWindows() {
    for (ScheduleWindow* w : scheduleWindows()) {
        // Stops at the first window that refuses to close; the windows before it in the list are
        // already closed.
        if (!w->close()) return false;
    }
    return true;
}

void destroyScheduleWindows() {
    for (ScheduleWindow* w : scheduleWindows()) delete w;
    windows().clear();
}

QStringList recentSchedules() {
    // The settings may hold more than RecentScheduleCount entries; the oldest surplus entries are
    // dropped on reading.
    QStringList list = QSettings(QStringLiteral("cablecalc"), QStringLiteral("cablecalc")).value(RecentKey).toStringList();
    while (list.size() > RecentScheduleCount) list.removeLast();
    return list;
}

void noteRecentSchedule(const QString& path) {
    QStringList list = recentSchedules();
    // Paths are stored as absolute paths. Noting a path already in the list moves it to the front
    // and keeps the rest in order; a ninth new path pushes out the oldest.
    const QString full = QFileInfo(path).absoluteFilePath();
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > RecentScheduleCount) list.removeLast();
    QSettings(QStringLiteral("cablecalc"), QStringLiteral("cablecalc")).setValue(RecentKey, list);
}

bool isScheduleFileName(const QString& path) { return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive); }

}  // namespace cablecalc

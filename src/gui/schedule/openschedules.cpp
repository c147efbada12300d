/*
 * Keeps the process-wide list of schedule windows, most recently used first, and the free
 * functions that open, find, close and destroy them. Each window made by createWindow moves itself
 * to the front when activated and passes a chosen row to the main window. Lookups go through
 * scheduleWindows, which skips deleted and hidden windows. Recent files live in QSettings, capped
 * at RecentScheduleCount. File paths are asked through a replaceable asker that otherwise uses the
 * standard file dialogs.
 */
#include "gui/schedule/openschedules.h"

#include "gui/mainwindow/mainwindow.h"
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
    // QPointer entries turn null when Qt deletes a window; each access prunes them, so callers
    // never get a dead entry.
    static QList<QPointer<ScheduleWindow>> list;
    list.removeAll(nullptr);
    return list;
}

void moveToFront(ScheduleWindow* window) {
    windows().removeAll(window);
    // Removing first keeps each window in the list once; the front is what lastUsedScheduleWindow
    // tries first.
    windows().prepend(window);
}

ScheduleWindow* createWindow() {
    auto* window = new ScheduleWindow;
    // The window is the connection's context, so both connections go away with it.
    QObject::connect(window, &ScheduleWindow::activated, window, [](ScheduleWindow* w) { moveToFront(w); });
    QObject::connect(window, &ScheduleWindow::rowForMainWindow, window,
                     [](const MainFields& fields, const Checks& checks) {
                         // Nothing is shown when Cable is null.
                         if (!Cable) return;
                         Cable->showResults(fields, checks);
                         Cable->show();
                         Cable->raise();
                         Cable->activateWindow();
                     });
    moveToFront(window);
    return window;
}

QString canonical(const QString& path) {
    const QFileInfo info(path);
    // Existing files compare with links resolved; a path not on disk falls back to its absolute
    // form, so it can still match.
    return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

SchedulePathAsker& pathAsker() {
    static SchedulePathAsker asker;
    return asker;
}

// A name without an extension gets the kind's own.
QString withSuffix(const QString& path, const QString& suffix) {
    // An empty answer stays empty and any extension is kept: "plan" becomes "plan.csv", while
    // "plan.txt" stays as it is.
    return path.isEmpty() || !QFileInfo(path).suffix().isEmpty() ? path : path + suffix;
}

}  // namespace

void setSchedulePathAsker(SchedulePathAsker asker) { pathAsker() = std::move(asker); }

QString askSchedulePath(QWidget* parent, SchedulePath kind, const QString& proposed) {
    // A set asker replaces every dialog below.
    if (pathAsker()) return pathAsker()(parent, kind, proposed);
    const QString schedules = QObject::tr("Schedules (*.csv *.CSV);;All files (*)");
    switch (kind) {
        case SchedulePath::Open:
            return QFileDialog::getOpenFileName(parent, QObject::tr("Open Schedule"), proposed, schedules);
        case SchedulePath::Save:
            return withSuffix(QFileDialog::getSaveFileName(parent, QObject::tr("Save Schedule"), proposed, schedules),
                              QStringLiteral(".csv"));
        case SchedulePath::Pdf:
            return withSuffix(QFileDialog::getSaveFileName(parent, QObject::tr("Export as PDF"), proposed,
                                                           QObject::tr("PDF files (*.pdf)")),
                              QStringLiteral(".pdf"));
        case SchedulePath::Spreadsheet:
            return withSuffix(QFileDialog::getSaveFileName(parent, QObject::tr("Export as Spreadsheet"), proposed,
                                                           QObject::tr("Spreadsheets (*.xlsx)")),
                              QStringLiteral(".xlsx"));
    }
    // Reached only for a kind value outside the enum.
    return {};
}

ScheduleWindow* newScheduleWindow() {
    ScheduleWindow* window = createWindow();
    window->show();
    return window;
}

ScheduleWindow* openScheduleWindow(const QString& path) {
    for (ScheduleWindow* w : scheduleWindows()) {
        // Windows with no path never match; comparing canonical forms finds the same file given
        // through a different path.
        if (!w->filePath().isEmpty() && canonical(w->filePath()) == canonical(path)) {
            w->show();
            w->raise();
            w->activateWindow();
            moveToFront(w);
            return w;
        }
    }
    ScheduleWindow* window = createWindow();
    window->openFileInSteps(path);
    // Over the main window, which a file opened at start would otherwise come up behind.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void chooseAndOpenSchedule(QWidget* parent) {
    const QStringList recent = recentSchedules();
    // Starts in the folder of the newest recent schedule, or the dialog's default when there is
    // none.
    const QString folder = recent.isEmpty() ? QString() : QFileInfo(recent.first()).absolutePath();
    const QString path = askSchedulePath(parent, SchedulePath::Open, folder);
    if (!path.isEmpty()) openScheduleWindow(path);
}

void addCircuitToSchedule(const MainFields& fields) {
    ScheduleWindow* window = lastUsedScheduleWindow();
    // lastUsedScheduleWindow skips windows still loading, so a circuit is never added to a file
    // being read in.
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
    for (ScheduleWindow* w : scheduleWindows())
        if (!w->isLoading()) return w;
    return nullptr;
}

// Every question first: a Cancel leaves every window open.
bool closeScheduleWindows() {
    const QList<ScheduleWindow*> open = scheduleWindows();
    // Stops at the first Cancel before any window has closed.
    for (ScheduleWindow* w : open)
        if (!w->maybeSave()) return false;
    for (ScheduleWindow* w : open) w->closeWithoutAsking();
    return true;
}

void destroyScheduleWindows() {
    // Only visible windows are deleted here; the list is then emptied outright.
    for (ScheduleWindow* w : scheduleWindows()) delete w;
    windows().clear();
}

QStringList recentSchedules() {
    QStringList list =
        QSettings(QStringLiteral("cablecalc"), QStringLiteral("cablecalc")).value(RecentKey).toStringList();
    while (list.size() > RecentScheduleCount) list.removeLast();
    return list;
}

void noteRecentSchedule(const QString& path) {
    QStringList list = recentSchedules();
    // Stored absolute and deduplicated, so reopening a file moves it to the front instead of
    // listing it twice.
    const QString full = QFileInfo(path).absoluteFilePath();
    list.removeAll(full);
    list.prepend(full);
    while (list.size() > RecentScheduleCount) list.removeLast();
    QSettings(QStringLiteral("cablecalc"), QStringLiteral("cablecalc")).setValue(RecentKey, list);
}

bool isScheduleFileName(const QString& path) { return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive); }

}  // namespace cablecalc

#pragma once
// The open schedule windows, the one last used, and the recent schedules.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace cablecalc {

class ScheduleWindow;
struct MainFields;

// A new, empty schedule window, shown.
ScheduleWindow* newScheduleWindow();
// The window of the file, raised when already open; otherwise a new window reading it (in
// steps when it is large). nullptr when it could not be read.
ScheduleWindow* openScheduleWindow(const QString& path);
// Asks for a file, then opens it; `parent` owns the dialog.
void chooseAndOpenSchedule(QWidget* parent);
// Adds the fields as a row of the schedule window last used, a new one when none is open.
void addCircuitToSchedule(const MainFields& fields);

QList<ScheduleWindow*> scheduleWindows();
ScheduleWindow* lastUsedScheduleWindow();  // nullptr: none open

// Asks about every modified schedule and closes them all; false when the user cancelled one
// (the others asked before stay closed or open as answered).
bool closeScheduleWindows();
// Destroys every schedule window without asking (the program's end).
void destroyScheduleWindows();

// The last eight schedules opened or saved, the newest first.
QStringList recentSchedules();
void noteRecentSchedule(const QString& path);
inline constexpr int RecentScheduleCount = 8;

// True for a file name the program opens as a schedule (".csv" in any letter case).
bool isScheduleFileName(const QString& path);

}  // namespace cablecalc

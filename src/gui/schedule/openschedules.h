#pragma once
// The open schedule windows, the one last used, and the recent schedules.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace cablecalc {

class ScheduleWindow;
struct MainFields;

// A new, empty schedule window, shown.
ScheduleWindow* newScheduleWindow();
// The window of the file, raised when already open; otherwise a new window reading it in the
// background, which closes itself when the file cannot be read.
ScheduleWindow* openScheduleWindow(const QString& path);
// Asks for a file, then opens it; `parent` owns the dialog.
void chooseAndOpenSchedule(QWidget* parent);
// Adds the fields as a row of the schedule window last used, a new one when none is open.
void addCircuitToSchedule(const MainFields& fields);

QList<ScheduleWindow*> scheduleWindows();
ScheduleWindow* lastUsedScheduleWindow();  // nullptr: none open

// Asks about every modified schedule, then closes them all; false, with every window still
// open, when the user cancelled one.
bool closeScheduleWindows();
// Destroys every schedule window without asking (the program's end).
void destroyScheduleWindows();

// The last eight schedules opened or saved, the newest first.
QStringList recentSchedules();
void noteRecentSchedule(const QString& path);
inline constexpr int RecentScheduleCount = 8;

// The file a command works on, asked with the standard file dialog; an empty answer cancels.
// Tests put their own in place of the dialog.
enum class SchedulePath { Open, Save, Pdf, Spreadsheet };
using SchedulePathAsker = std::function<QString(QWidget* parent, SchedulePath kind, const QString& proposed)>;
void setSchedulePathAsker(SchedulePathAsker asker);  // an empty one: the file dialog again
QString askSchedulePath(QWidget* parent, SchedulePath kind, const QString& proposed);

// True for a file name the program opens as a schedule (".csv" in any letter case).
bool isScheduleFileName(const QString& path);

}  // namespace cablecalc

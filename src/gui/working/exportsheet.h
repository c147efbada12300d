#pragma once
// Export Sheet as PDF: the sheet of the last successful Go! into a PDF file named by the
// user in the standard file dialog.

#include <QString>

#include <functional>

class QWidget;

namespace cablecalc {

class LastCalculation;
struct MainFields;

// Asks for the PDF's name, proposing `proposed`; an empty answer cancels. Tests put their
// own in place of the file dialog.
using SheetPathAsker = std::function<QString(QWidget* parent, const QString& proposed)>;
void setSheetPathAsker(SheetPathAsker asker);  // an empty one: the file dialog again

// Nothing calculated yet, or fields changed since: a box says so and nothing is written.
// A failure to write throws Error.
void exportSheet(QWidget* parent, const LastCalculation& last, const MainFields& now);

// The name proposed for a project: its name made a file name, in the working directory.
QString proposedSheetPath(const QString& projectName);

inline constexpr const char* NothingToExportText = "Nothing calculated yet: press Go! first.";
inline constexpr const char* ChangedSinceExportText =
    "The fields were changed since the last Go!: press Go! first, so that the sheet shows them.";

}  // namespace cablecalc

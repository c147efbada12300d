#pragma once
// The program's windows, each created once: Cable at start, and the dialogs save, Open,
// prntff, Aboutt and work after its first frame, or when used before;
// and what the program takes from its command line and the desktop.

#include <optional>
#include <string>

namespace cablecalc {

// The window icon of every window, and the desktop entry that matches the program.
void identifyApplication();

// The project file named on the command line (what Qt left of argv), as the bytes the
// system gave, so any file name opens. --help and --version print and end the program;
// so do an unknown option and a second file name, with a message on stderr.
std::optional<std::string> projectFileArgument(int argc, char** argv);

// Creates the six windows in order, all hidden.
void createForms();
// Destroys them in reverse order.
void destroyForms();

// Opens a project file as Open in the Open dialog does; a failure shows the error box
// and the fields read before it stay in the main window. A .csv file opens as a schedule.
void openAtStart(const std::string& path);

}  // namespace cablecalc

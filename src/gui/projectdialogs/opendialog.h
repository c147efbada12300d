#pragma once
// The Open dialog: reads the project file named in it into the main window.

#include "gui/toolkit/filedialog.h"
#include "gui/toolkit/onfirstuse.h"

#include <string>

namespace cablecalc {

// The Open dialog: picks a project file and reads it into the main window.
class TOpen : public FileDialogForm {
    Q_OBJECT
public:
    TOpen();

    // Open: reads the project file under the edit's text as it stands into the main
    // window, then hides. On a failure the fields read so far stay in the window and
    // the dialog stays open.
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);  // Cancel: hides

    // Reads the project file at `path` (its bytes, as the system takes them) into the
    // main window; on a failure the fields read so far stay and the error is thrown on.
    // Open does this with the edit's text, and so does a file named on the command line.
    void openFile(const std::string& path);

    FilterComboBox* FilterComboBox1;  // the file type filter
};

extern OnFirstUse<TOpen> Open;  // the one Open dialog

}  // namespace cablecalc

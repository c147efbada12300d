#pragma once
// The Save dialog: writes the main window's inputs to the project file named in it.

#include "gui/toolkit/filedialog.h"
#include "gui/toolkit/onfirstuse.h"

namespace cablecalc {

// The Save dialog: picks a file name and writes the project file.
class Tsave : public FileDialogForm {
    Q_OBJECT
public:
    Tsave();

    // OK: writes the project file under the edit's text as it stands, then hides; a
    // failure leaves the dialog open. Over an existing file it asks first, and No leaves
    // the file and the dialog as they were.
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);  // Cancel: hides

    FilterComboBox* FilterComboBox2;  // the file type filter
};

extern OnFirstUse<Tsave> save;  // the one Save dialog

}  // namespace cablecalc

#pragma once
// The Print to File dialog: writes the calculation report into the text file named in
// it, appending to a file that exists.

#include "gui/toolkit/busyfilewait.h"
#include "gui/toolkit/filedialog.h"
#include "gui/toolkit/onfirstuse.h"

#include <QPointer>

namespace cablecalc {

// The Print to File dialog: appends the report to a text file.
class Tprntff : public FileDialogForm {
    Q_OBJECT
public:
    Tprntff();

    // OK: runs the Calculate command, then, unless the name is empty, appends the report
    // to the file under the edit's text as it stands and hides. A failure leaves the
    // dialog open and the file as it was. While another program holds the file's lock,
    // a notice says so and the append is retried from the event loop; its Cancel writes
    // nothing and leaves the dialog as it was.
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);  // Cancel: hides

    FilterComboBox* FilterComboBox1;  // the file type filter
    QPointer<BusyFileWait> wait_;     // the wait for a file in use, while there is one
};

extern OnFirstUse<Tprntff> prntff;  // the one Print to File dialog

}  // namespace cablecalc

#pragma once
// The How it works dialog.

#include "gui/toolkit/form.h"
#include "gui/toolkit/onfirstuse.h"

class QLabel;
class QPushButton;

namespace cablecalc {

// The How it works dialog: how to use the main window, in two sentences.
class Twork : public Form {
    Q_OBJECT
public:
    Twork();

    void button1Click(QObject* Sender);  // hides the dialog

    QLabel* Label1;        // how to use the form
    QLabel* Label3;        // press Go! again after a change
    QPushButton* button1;  // OK
};

extern OnFirstUse<Twork> work;  // the one How it works dialog

}  // namespace cablecalc

#pragma once
// The About dialog.

#include "gui/toolkit/form.h"
#include "gui/toolkit/onfirstuse.h"

class QLabel;
class QPushButton;

namespace cablecalc {

// The About dialog: who wrote the program and when it was last changed.
class TAboutt : public Form {
    Q_OBJECT
public:
    TAboutt();

    void Button1Click(QObject* Sender);  // hides the dialog

    QLabel* Label2;        // "Written by:"
    QLabel* Label1;        // the authors
    QLabel* Label3;        // their position
    QLabel* Label4;        // the company
    QLabel* Label5;        // last modified
    QPushButton* Button1;  // OK
};

extern OnFirstUse<TAboutt> Aboutt;  // the one About dialog

}  // namespace cablecalc

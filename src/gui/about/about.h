#pragma once
// The About dialog.

#include "gui/toolkit/form.h"

class QLabel;
class QPushButton;

namespace cablecalc {

class TAboutt : public Form {
    Q_OBJECT
public:
    TAboutt();

    void Button1Click(QObject* Sender);  // hides the dialog

    QLabel* Label2;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* Button1;
};

extern TAboutt* Aboutt;

}  // namespace cablecalc

#pragma once
// The How it works dialog.

#include "gui/toolkit/form.h"

class QLabel;
class QPushButton;

namespace cablecalc {

class Twork : public Form {
    Q_OBJECT
public:
    Twork();

    void button1Click(QObject* Sender);  // hides the dialog

    QLabel* Label1;
    QLabel* Label3;
    QPushButton* button1;
};

extern Twork* work;

}  // namespace cablecalc

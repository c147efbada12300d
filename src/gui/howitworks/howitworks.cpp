/*
 * Builds the How it works form at a fixed place and size: two labels of instructions in Stylus BT
 * and an OK button whose handler hides the form.
 */
#include "gui/howitworks/howitworks.h"

#include "gui/toolkit/button.h"
#include "gui/toolkit/fonts.h"
#include "gui/toolkit/guarded.h"

#include <QLabel>

namespace cablecalc {

OnFirstUse<Twork> work;

namespace {
const QString Stylus = QStringLiteral("Stylus BT");
}

Twork::Twork() : Form(QStringLiteral("How it works"), QPoint(186, 200), QSize(492, 113)) {
    setFont(formFont(BaseFamily, 8));
    Label1 = place(new QLabel(QStringLiteral("Just fill out the form and then Press the \"Go!\" button. "
                                             "The result will appear this way. "),
                              client()),
                   8, 16, 476, 16);
    Label3 =
        place(new QLabel(QStringLiteral("Whenever you change a parameter you should press the \"Go!\" Button again."),
                         client()),
              8, 40, 420, 16);
    // Only the two labels and the button get Stylus; the form's base font stays on everything
    // else.
    for (auto* l : {Label1, Label3}) l->setFont(formFont(Stylus, 10));
    button1 = place(makeButton(QStringLiteral("OK"), client()), 200, 72, 75, 25);
    button1->setFont(formFont(Stylus, 8));
    bindHandler(button1, &QPushButton::clicked, this, &Twork::button1Click);
    fitToTexts();
}

// Hiding keeps the one instance alive, so the next showForm shows the same form again.
void Twork::button1Click(QObject*) { hide(); }

}  // namespace cablecalc

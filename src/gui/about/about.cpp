/*
 * Builds the About dialog: a fixed form with five centred text lines in one font family at
 * different sizes and styles, plus an OK button that only hides the form. The form is fitted to
 * its texts after every widget is placed.
 */
#include "gui/about/about.h"

#include "gui/toolkit/button.h"
#include "gui/toolkit/fonts.h"
#include "gui/toolkit/guarded.h"

#include <QLabel>

namespace cablecalc {

OnFirstUse<TAboutt> Aboutt;

namespace {
const QString Stylus = QStringLiteral("Stylus BT");
}

TAboutt::TAboutt() : Form(QStringLiteral("About"), QPoint(313, 199), QSize(246, 177)) {
    setFont(formFont(Stylus, 8, FontStyle::Bold));
    // The texts are centred on the dialog as designed; each spans the width, so a longer
    // author line still fits.
    auto label = [this](const QString& text, const QFont& font, int top, int height) {
        // Every label starts at x = 8 and is 230 wide, nearly the form's 246, so centring works
        // across the whole dialog.
        auto* l = place(new QLabel(text, client()), 8, top, 230, height);
        l->setFont(font);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return l;
    };
    Label2 = label(QStringLiteral("Written by:"), formFont(Stylus, 10, FontStyle::Italic), 16, 16);
    Label1 = label(QStringLiteral("The cablecalc authors"), formFont(Stylus, 14, FontStyle::Bold), 32, 23);
    Label3 = label(QStringLiteral("Designing Expert of Elect. Design Dept. "), formFont(Stylus, 10), 57, 16);
    Label4 = label(QStringLiteral("BTV Co. Ltd."), formFont(Stylus, 8), 80, 13);
    Label5 = label(QStringLiteral("Last Modified: November, 2000"), formFont(Stylus, 8), 104, 13);
    Button1 = place(makeButton(QStringLiteral("OK"), client()), 88, 136, 75, 25);
    bindHandler(Button1, &QPushButton::clicked, this, &TAboutt::Button1Click);
    // Called last so that it measures every label and the button already placed.
    fitToTexts();
}

// Hides rather than deletes, so the same form can be shown again.
void TAboutt::Button1Click(QObject*) { hide(); }

}  // namespace cablecalc

#include "gui/about/about.h"

#include "gui/toolkit/button.h"
#include "gui/toolkit/fonts.h"
#include "gui/toolkit/guarded.h"

#include <QLabel>

namespace cablecalc {

TAboutt* Aboutt = nullptr;

namespace {
const QString Stylus = QStringLiteral("Stylus BT");
}

TAboutt::TAboutt() : Form(QStringLiteral("About"), QPoint(313, 199), QSize(246, 177)) {
    setFont(formFont(Stylus, 8, FontStyle::Bold));
    auto label = [this](const QString& text, QFont font, QRect designed) {
        auto* l = place(new QLabel(text, client()), designed.x(), designed.y(), designed.width(), designed.height());
        l->setFont(font);
        return l;
    };
    Label2 = label(QStringLiteral("Written by:"), formFont(Stylus, 10, FontStyle::Italic), {96, 16, 63, 16});
    Label1 = label(QStringLiteral("The cablecalc authors"), formFont(Stylus, 14, FontStyle::Bold), {56, 32, 140, 23});
    Label3 = label(QStringLiteral("Designing Expert of Elect. Design Dept. "), formFont(Stylus, 10), {8, 57, 231, 16});
    Label4 = label(QStringLiteral("BTV Co. Ltd."), formFont(Stylus, 8), {96, 80, 60, 13});
    Label5 = label(QStringLiteral("Last Modified: November, 2000"), formFont(Stylus, 8), {56, 104, 155, 13});
    Button1 = place(makeButton(QStringLiteral("OK"), client()), 88, 136, 75, 25);
    bindHandler(Button1, &QPushButton::clicked, this, &TAboutt::Button1Click);
    fitToTexts();
}

void TAboutt::Button1Click(QObject*) { hide(); }

}  // namespace cablecalc

#include "gui/openas/openas.h"

#include "gui/toolkit/fonts.h"

namespace cablecalc {

TOpen* Open = nullptr;

TOpen::TOpen() : Form(QStringLiteral("Open Data:"), QPoint(278, 173), QSize(280, 226)) {
    setFont(formFont(BaseFamily, 8));
    fitToTexts();
}

}  // namespace cablecalc

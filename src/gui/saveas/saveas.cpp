#include "gui/saveas/saveas.h"

#include "gui/toolkit/fonts.h"

namespace cablecalc {

Tsave* save = nullptr;

Tsave::Tsave() : Form(QStringLiteral("Save Data As:"), QPoint(282, 167), QSize(272, 243)) {
    setFont(formFont(BaseFamily, 8));
    fitToTexts();
}

}  // namespace cablecalc

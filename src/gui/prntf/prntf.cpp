/*
 * A bare Print to File form with its caption, place, size and font, fitted to its texts.
 */
#include "gui/prntf/prntf.h"

#include "gui/toolkit/fonts.h"

namespace cablecalc {

Tprntff* prntff = nullptr;

Tprntff::Tprntff() : Form(QStringLiteral("Print to File"), QPoint(291, 176), QSize(248, 221)) {
    setFont(formFont(BaseFamily, 8));
    fitToTexts();
}

}  // namespace cablecalc

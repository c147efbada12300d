/*
 * Creates push buttons with both auto-default and default turned off.
 */
#include "gui/toolkit/button.h"

namespace cablecalc {

QPushButton* makeButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace cablecalc

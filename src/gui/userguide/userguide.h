#pragma once
// Help > User Guide: the guide installed with the program, shown in a window of its own.

class QWidget;

namespace cablecalc {

// Shows the guide's window, built when first asked for, over `parent`.
void showUserGuide(QWidget* parent);

}  // namespace cablecalc

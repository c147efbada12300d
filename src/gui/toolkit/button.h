#pragma once
// A push button that is never a default button: Enter and Escape press nothing.

#include <QPushButton>

namespace cablecalc {

QPushButton* makeButton(const QString& text, QWidget* parent);

}  // namespace cablecalc

#pragma once
// Schedule > Quantities...: per cable type and size to install, the circuits, route metres and
// cable metres, with the rows left out said below; Copy puts the table on the clipboard.

#include "core/schedule/quantities.h"

class QWidget;

namespace cablecalc {

// Opens the dialog over `parent` (window-modal); numbers with `decimalMark`.
void showQuantities(QWidget* parent, const ScheduleQuantities& quantities, char decimalMark);

}  // namespace cablecalc

/*
 * Print runs the same calculation as Go!.
 */
#include "gui/mainform/cable.h"

namespace cablecalc {

void TCable::Print1Click(QObject* Sender) { goClick(Sender); }

}  // namespace cablecalc

#pragma once
// The program's icon, read on a thread of the pool while the main window is built, and the
// image format plugins loaded there after it: both would cost the main thread several
// milliseconds of the start.

#include <QIcon>

namespace cablecalc {

// Starts reading; the icon waits for its images when it is first drawn or asked its sizes.
QIcon programIcon();

}  // namespace cablecalc

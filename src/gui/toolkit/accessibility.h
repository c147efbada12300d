#pragma once
// What assistive software is told where Qt's own interfaces fall short: a form is a frame
// (the main window) or a dialog, not a filler, and a combo box with a name of its own is
// called by it, not by the entry it shows.

namespace cablecalc {

// Installs the interfaces once; every form calls it before it is first looked at.
void installAccessibility();

}  // namespace cablecalc

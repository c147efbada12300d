#pragma once
// The program's windows, each created once: Cable, save, Open, prntff, Aboutt, work.

namespace cablecalc {

// Creates the six windows in order, all hidden.
void createForms();
// Destroys them in reverse order.
void destroyForms();

}  // namespace cablecalc

#pragma once
// The Print command's work after the calculation: the report in the printer layout,
// as one job on the default printer.

#include "core/mainfields.h"

namespace cablecalc {

// Composes the whole report first, so a report that cannot be composed begins no job;
// then prints it. Failures are thrown as cablecalc::Error.
void printReport(const MainFields& fields);

}  // namespace cablecalc

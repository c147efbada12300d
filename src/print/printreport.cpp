/*
 * Prints the report, composed in the printer layout, as plain text.
 */
#include "print/printreport.h"

#include "core/report/report.h"
#include "print/textprinter.h"

namespace cablecalc {

void printReport(const MainFields& fields) { printText(composeReport(fields, ReportLayout::Printer)); }

}  // namespace cablecalc

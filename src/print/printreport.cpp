#include "print/printreport.h"

#include "core/report/report.h"
#include "print/textprinter.h"

namespace cablecalc {

void printReport(const MainFields& fields, char separator) {
    printText(composeReport(fields, ReportLayout::Printer, separator));
}

}  // namespace cablecalc

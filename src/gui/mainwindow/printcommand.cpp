#include "gui/mainwindow/mainwindow.h"

#include "print/printreport.h"

namespace cablecalc {

// The Print command: calculate, then print the report of the fields as they stand. A
// message of the calculation does not stop it; an error does, before any job begins.
void TCable::Print1Click(QObject* Sender) {
    goClick(Sender);
    printReport(snapshot());
}

}  // namespace cablecalc

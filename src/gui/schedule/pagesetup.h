#pragma once
// File > Page Setup...: the paper and orientation the schedule is printed and exported on,
// kept in the settings for the next schedule too.

#include "gui/schedule/scheduleprint.h"

class QWidget;

namespace cablecalc {

PdfPaper savedPaper();
void savePaper(PdfPaper paper);
// Asks for the paper, starting from `paper`; false on Cancel.
bool askPaper(QWidget* parent, PdfPaper& paper);

}  // namespace cablecalc

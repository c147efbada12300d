#pragma once
// The application title: the caption of every message box and error box.

#include <QString>

namespace cablecalc {

// The program file's name without directory, cut at its first full stop, every letter
// after the first in lower case and the first kept as it is: "/usr/bin/cablecalc" gives
// "cablecalc", "/opt/CABLE.EXE" gives "Cable".
QString applicationTitleFor(const QString& programPath);
// The title of the running program.
QString applicationTitle();

}  // namespace cablecalc

#pragma once
// The application title: the caption of every message box and error box.

#include <QString>

namespace cablecalc {

// The program file's name without directory, cut at its first full stop, the first letter
// upper case and every letter after it lower case: "/usr/bin/cablecalc" gives "Cablecalc".
QString applicationTitleFor(const QString& programPath);
// The title of the running program.
QString applicationTitle();

}  // namespace cablecalc

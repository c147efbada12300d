#pragma once
// Fonts by family, size and weight; a family that is not installed falls back to the
// system's sans font at the same size and weight.

#include <QFont>
#include <QString>

namespace cablecalc {

enum class FontStyle { Regular, Bold, Italic };

QFont formFont(const QString& family, int points, FontStyle style = FontStyle::Regular);

// The forms' base family.
inline const QString BaseFamily = QStringLiteral("MS Sans Serif");

}  // namespace cablecalc

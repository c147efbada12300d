#include "gui/toolkit/fonts.h"

#include <QFontDatabase>

namespace cablecalc {

QFont formFont(const QString& family, int points, FontStyle style) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (QFontDatabase::hasFamily(family)) font.setFamily(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    font.setBold(style == FontStyle::Bold);
    font.setItalic(style == FontStyle::Italic);
    return font;
}

}  // namespace cablecalc

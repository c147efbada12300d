#include "gui/toolkit/fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace cablecalc {
namespace {

// Asking fontconfig costs a few milliseconds a time, and the windows ask for the same
// few families again and again while they are built.
bool installed(const QString& family) {
    static QHash<QString, bool> known;
    const auto found = known.constFind(family);
    if (found != known.cend()) return *found;
    return known[family] = QFontDatabase::hasFamily(family);
}

}  // namespace

QFont formFont(const QString& family, int points, FontStyle style) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (installed(family)) font.setFamily(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    font.setBold(style == FontStyle::Bold);
    font.setItalic(style == FontStyle::Italic);
    return font;
}

}  // namespace cablecalc

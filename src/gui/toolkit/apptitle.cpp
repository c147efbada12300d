/*
 * Builds the title shown on message boxes from the program file's name.
 */
#include "gui/toolkit/apptitle.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace cablecalc {

QString applicationTitleFor(const QString& programPath) {
    const QString name = QFileInfo(programPath).fileName();
    const QString base = name.left(name.indexOf(u'.'));  // indexOf -1 keeps the whole name
    return base.left(1) + base.mid(1).toLower();
}

QString applicationTitle() {
    // Worked out on the first call and kept for the rest of the run.
    static const QString title = applicationTitleFor(QCoreApplication::applicationFilePath());
    return title;
}

}  // namespace cablecalc

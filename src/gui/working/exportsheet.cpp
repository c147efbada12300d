/*
 * Exports the last calculation as a sheet. When nothing has been calculated or the fields have
 * changed since, exportSheet shows a message instead. Otherwise it asks for a path through the
 * replaceable asker, proposing the project name as a PDF in the current directory, and passes that
 * path to writeSheetPdf.
 */
#include "gui/working/exportsheet.h"

#include "core/filename.h"
#include "gui/toolkit/messages.h"
#include "gui/working/lastcalculation.h"
#include "gui/working/sheetpdf.h"

#include <QDir>
#include <QFileDialog>

#include <utility>

namespace cablecalc {

namespace {

QString askWithFileDialog(QWidget* parent, const QString& proposed) {
    QFileDialog dialog(parent, QStringLiteral("Export Sheet as PDF"), proposed,
                       QStringLiteral("PDF files (*.pdf);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(proposed);
    // The default suffix adds .pdf to a name typed without one; a cancelled dialog yields an empty
    // string, which exportSheet takes as a cancel.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

SheetPathAsker& asker() {
    // Initialised on the first call; setSheetPathAsker replaces it for the rest of the run.
    static SheetPathAsker current = askWithFileDialog;
    return current;
}

}  // namespace

void setSheetPathAsker(SheetPathAsker ask) { asker() = ask ? std::move(ask) : SheetPathAsker(askWithFileDialog); }

QString proposedSheetPath(const QString& projectName) {
    const std::string name = fileNameFromText(projectName.toStdString(), ".pdf", "sheet");
    return QDir::current().filePath(QString::fromStdString(name));
}

void exportSheet(QWidget* parent, const LastCalculation& last, const MainFields& now) {
    const Working* working = last.working();
    if (!working) {
        showMessage(QString::fromLatin1(NothingToExportText));
        return;
    }
    if (last.changedSince(now)) {
        showMessage(QString::fromLatin1(ChangedSinceExportText));
        return;
    }
    const QString path = asker()(parent, proposedSheetPath(QString::fromStdString(last.fields().projectname)));
    if (path.isEmpty()) return;
    writeSheetPdf(path, {*working, last.fields().projectname, QDate::currentDate()});
}

}  // namespace cablecalc

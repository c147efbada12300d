/*
 * The Print to File dialog runs the calculation and then appends the report of the main window's
 * fields to the named file. If the first append does not succeed, a BusyFileWait retries that
 * append with the fields and an absolute path both fixed at that moment. The dialog hides when the
 * wait reports done. wait_ holds the wait while it lasts.
 */
#include "gui/printtofile/printtofile.h"

#include "core/incheck.h"
#include "core/report/reportfile.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/toolkit/guarded.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace cablecalc {

OnFirstUse<Tprntff> prntff;

namespace {

FileDialogForm::Layout printToFileLayout() {
    using C = FileDialogForm::Control;
    return {
        .caption = QStringLiteral("Print to File"),
        .screenPlace = {291, 176},
        .clientSize = {248, 221},
        .mask = QStringLiteral("*.prn"),
        .filterText = QStringLiteral("*.prn|*.prn"),
        .confirmText = QStringLiteral("OK"),
        .label = {8, 8, 61, 13},
        .fileName = {8, 24, 233, 21},
        .files = {8, 48, 105, 97},
        .directories = {120, 48, 121, 97},
        .filter = {8, 152, 105, 21},
        .drives = {120, 152, 121, 19},
        .confirm = {24, 184, 75, 25},
        .cancel = {136, 184, 75, 25},
        .fileRowHeight = 13,
        .directoryRowHeight = 16,
        .tabOrder = {C::FileName, C::Filter, C::Directories, C::Drives, C::Confirm, C::Cancel, C::Files},
    };
}

}  // namespace

Tprntff::Tprntff() : FileDialogForm(printToFileLayout()), FilterComboBox1(filterBox) {
    bindHandler(Button1, &QPushButton::clicked, this, &Tprntff::Button1Click);
    bindHandler(Button2, &QPushButton::clicked, this, &Tprntff::Button2Click);
}

void Tprntff::Button1Click(QObject* Sender) {
    Cable->goClick(Sender);
    const QString name = filename->text();
    // When IsFilled rejects the name, nothing is written and the dialog stays open.
    if (!IsFilled(name.toStdString())) return;
    // The report as OK finds the fields, for the file as named now, however long the wait.
    const std::string path = QFile::encodeName(name).toStdString();
    // A relative name is fixed against the current directory now, so a retry writes to the same
    // file even if the current directory changes meanwhile: "out.prn" in /home/u becomes
    // "/home/u/out.prn".
    const std::string fixedPath =
        path.starts_with('/') ? path : QFile::encodeName(QDir::currentPath()).toStdString() + '/' + path;
    // The fields are copied once, and the first try and every retry write this copy rather than
    // any later edits.
    const MainFields fields = Cable->snapshot();
    if (appendReportToFile(path, fields, false) == AppendOutcome::Appended) {
        hide();
        return;
    }
    // Never waited for here: the window keeps answering while another program holds the file.
    wait_ = new BusyFileWait(this, name, [fixedPath, fields] {
        return appendReportToFile(fixedPath, fields, false) == AppendOutcome::Appended;
    });
    connect(wait_, &BusyFileWait::done, this, &QWidget::hide);
}

void Tprntff::Button2Click(QObject*) { hide(); }

}  // namespace cablecalc

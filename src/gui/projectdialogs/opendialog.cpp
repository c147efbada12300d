/*
 * The Open dialog, made on first use. Open reads the file named in its edit through openFile,
 * which openAtStart also calls for a file named on the command line. openFile fills a snapshot of
 * the main window's fields and writes it back whether the read succeeds or throws, so a partial
 * read stays visible. Button1Click hides the dialog only when openFile returns.
 */
#include "gui/projectdialogs/opendialog.h"

#include "core/projectfile.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/toolkit/guarded.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace cablecalc {

OnFirstUse<TOpen> Open;

namespace {

FileDialogForm::Layout openLayout() {
    using C = FileDialogForm::Control;
    return {
        .caption = QStringLiteral("Open Data:"),
        .screenPlace = {278, 173},
        .clientSize = {280, 226},
        .mask = QStringLiteral("*.CBL"),
        .filterText = QStringLiteral("*.CBL|*.CBL"),
        .confirmText = QStringLiteral("Open"),
        .label = {16, 8, 61, 13},
        .fileName = {16, 24, 193, 21},
        .files = {16, 48, 105, 97},
        .directories = {128, 48, 145, 97},
        .filter = {16, 152, 105, 21},
        .drives = {128, 152, 145, 19},
        .confirm = {48, 184, 75, 25},
        .cancel = {144, 184, 75, 25},
        .fileRowHeight = 13,
        .directoryRowHeight = 16,
        .tabOrder = {C::Directories, C::Files, C::Filter, C::FileName, C::Drives, C::Confirm, C::Cancel},
    };
}

}  // namespace

TOpen::TOpen() : FileDialogForm(openLayout()), FilterComboBox1(filterBox) {
    bindHandler(Button1, &QPushButton::clicked, this, &TOpen::Button1Click);
    bindHandler(Button2, &QPushButton::clicked, this, &TOpen::Button2Click);
}

void TOpen::Button1Click(QObject*) {
    // An exception from openFile skips hide(), so a failed read leaves the dialog open.
    openFile(QFile::encodeName(filename->text()).toStdString());
    hide();
}

void TOpen::openFile(const std::string& path) {
    // The read fills this copy, not the window, and only writeBack shows the result.
    MainFields fields = Cable->snapshot();
    try {
        ReadProjectFile(path, fields);
    } catch (...) {
        Cable->writeBack(fields);  // what was read before the failure shows
        // Rethrows the same exception so the caller can report it.
        throw;
    }
    Cable->writeBack(fields);
}

void TOpen::Button2Click(QObject*) { hide(); }

}  // namespace cablecalc

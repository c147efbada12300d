/*
 * Builds the Open dialog from a fixed file-dialog layout and, on Open, reads the named project
 * file into the main window. The read fills a snapshot of the main window's fields, which is
 * written back both after success and before a failure is rethrown; the dialog hides only on
 * success.
 */
#include "gui/openas/openas.h"

#include "core/projectfile.h"
#include "gui/mainform/cable.h"
#include "gui/toolkit/guarded.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace cablecalc {

TOpen* Open = nullptr;

namespace {

FileDialogForm::Layout openLayout() {
    using C = FileDialogForm::Control;
    FileDialogForm::Layout l;
    l.caption = QStringLiteral("Open Data:");
    l.screenPlace = {278, 173};
    l.clientSize = {280, 226};
    l.mask = QStringLiteral("*.CBL");
    l.filterText = QStringLiteral("*.CBL|*.CBL");
    l.confirmText = QStringLiteral("Open");
    l.label = {16, 8, 61, 13};
    l.fileName = {16, 24, 193, 21};
    l.files = {16, 48, 105, 97};
    l.directories = {128, 48, 145, 97};
    l.filter = {16, 152, 105, 21};
    l.drives = {128, 152, 145, 19};
    l.confirm = {48, 184, 75, 25};
    l.cancel = {144, 184, 75, 25};
    l.fileRowHeight = 13;
    l.directoryRowHeight = 16;
    // Tab starts in the directory list, not in the file name edit.
    l.tabOrder = {C::Directories, C::Files, C::Filter, C::FileName, C::Drives, C::Confirm, C::Cancel};
    return l;
}

}  // namespace

TOpen::TOpen() : FileDialogForm(openLayout()), FilterComboBox1(filterBox) {
    bindHandler(Button1, &QPushButton::clicked, this, &TOpen::Button1Click);
    bindHandler(Button2, &QPushButton::clicked, this, &TOpen::Button2Click);
}

void TOpen::Button1Click(QObject*) {
    MainFields fields = Cable->snapshot();
    try {
        // The edit's text goes through QFile::encodeName, so the reader gets the name as the file
        // system's bytes.
        ReadProjectFile(QFile::encodeName(filename->text()).toStdString(), fields, TCable::decimalSeparator());
    } catch (...) {
        Cable->writeBack(fields);  // what was read before the failure shows
        // Rethrowing skips hide(), so after a failed read the dialog stays open with the name
        // still in its edit.
        throw;
    }
    Cable->writeBack(fields);
    hide();
}

void TOpen::Button2Click(QObject*) { hide(); }

}  // namespace cablecalc

/*
 * A Save dialog that writes the main window's fields to the project file named in its edit,
 * without asking before it replaces a file. The layout is built field by field. OK writes and then
 * hides, and Cancel only hides.
 */
#include "gui/saveas/saveas.h"

#include "core/projectfile.h"
#include "gui/mainform/cable.h"
#include "gui/toolkit/guarded.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace cablecalc {

// Starts null; nothing in this file creates the dialog.
Tsave* save = nullptr;

namespace {

FileDialogForm::Layout saveLayout() {
    using C = FileDialogForm::Control;
    FileDialogForm::Layout l;
    l.caption = QStringLiteral("Save Data As:");
    l.screenPlace = {282, 167};
    l.clientSize = {272, 243};
    l.mask = QStringLiteral("*.CBL");
    l.filterText = QStringLiteral("*.CBL|*.CBL");
    l.confirmText = QStringLiteral("OK");
    l.label = {8, 16, 61, 13};
    l.fileName = {8, 32, 257, 21};
    l.files = {8, 72, 105, 97};
    l.directories = {120, 72, 145, 97};
    l.filter = {8, 176, 105, 21};
    l.drives = {120, 176, 145, 19};
    l.confirm = {48, 208, 75, 25};
    l.cancel = {144, 208, 75, 25};
    l.fileRowHeight = 13;
    l.directoryRowHeight = 16;
    l.tabOrder = {C::Files, C::Directories, C::FileName, C::Filter, C::Drives, C::Confirm, C::Cancel};
    return l;
}

}  // namespace

Tsave::Tsave() : FileDialogForm(saveLayout()), FilterComboBox2(filterBox) {
    bindHandler(Button1, &QPushButton::clicked, this, &Tsave::Button1Click);
    bindHandler(Button2, &QPushButton::clicked, this, &Tsave::Button2Click);
}

void Tsave::Button1Click(QObject*) {
    // The name is passed as the system's bytes through QFile::encodeName. A throw from the write
    // skips hide(), so the dialog stays open.
    WriteProjectFile(QFile::encodeName(filename->text()).toStdString(), Cable->snapshot());
    hide();
}

void Tsave::Button2Click(QObject*) { hide(); }

}  // namespace cablecalc

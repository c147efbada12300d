/*
 * The Save dialog's OK writes a snapshot of the main window's fields to the named project file,
 * asking first before replacing an existing file. No returns with the dialog open and nothing
 * written. A failed write throws past hide(), so the dialog also stays open then.
 */
#include "gui/projectdialogs/savedialog.h"

#include "core/projectfile.h"
#include "gui/mainwindow/mainwindow.h"
#include "gui/toolkit/guarded.h"
#include "gui/toolkit/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace cablecalc {

OnFirstUse<Tsave> save;

namespace {

FileDialogForm::Layout saveLayout() {
    using C = FileDialogForm::Control;
    return {
        .caption = QStringLiteral("Save Data As:"),
        .screenPlace = {282, 167},
        .clientSize = {272, 243},
        .mask = QStringLiteral("*.CBL"),
        .filterText = QStringLiteral("*.CBL|*.CBL"),
        .confirmText = QStringLiteral("OK"),
        .label = {8, 16, 61, 13},
        .fileName = {8, 32, 257, 21},
        .files = {8, 72, 105, 97},
        .directories = {120, 72, 145, 97},
        .filter = {8, 176, 105, 21},
        .drives = {120, 176, 145, 19},
        .confirm = {48, 208, 75, 25},
        .cancel = {144, 208, 75, 25},
        .fileRowHeight = 13,
        .directoryRowHeight = 16,
        .tabOrder = {C::Files, C::Directories, C::FileName, C::Filter, C::Drives, C::Confirm, C::Cancel},
    };
}

}  // namespace

Tsave::Tsave() : FileDialogForm(saveLayout()), FilterComboBox2(filterBox) {
    bindHandler(Button1, &QPushButton::clicked, this, &Tsave::Button1Click);
    bindHandler(Button2, &QPushButton::clicked, this, &Tsave::Button2Click);
}

void Tsave::Button1Click(QObject*) {
    const QString name = filename->text();
    // Only a file is replaced; a folder of that name fails in the writing, unasked.
    const QFileInfo existing(name);
    // QFileInfo resolves a relative name against the current directory. If "a.CBL" exists there as
    // a file, the user is asked; if it exists as a folder, the code goes straight to the write.
    if (existing.exists() && !existing.isDir() && !askYesNo(QStringLiteral("%1 already exists. Replace it?").arg(name)))
        return;
    // The snapshot is taken only after any question is answered, so it holds the fields as they
    // are at the moment of writing.
    WriteProjectFile(QFile::encodeName(name).toStdString(), Cable->snapshot());
    hide();
}

void Tsave::Button2Click(QObject*) { hide(); }

}  // namespace cablecalc

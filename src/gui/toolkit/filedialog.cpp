/*
 * Builds the file dialog from a Layout table. Each control is created in the client area at its
 * designed rectangle. The file, directory, drive and filter controls are then bound into their
 * chain, and a file chosen in the list is passed to the confirm button. Tab order follows the
 * table and gives the first entry focus. fitToTexts() comes last, so every placed control is
 * measured.
 */
#include "gui/toolkit/filedialog.h"

#include "gui/toolkit/button.h"
#include "gui/toolkit/fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cablecalc {

FileDialogForm::FileDialogForm(const Layout& layout) : Form(layout.caption, layout.screenPlace, layout.clientSize) {
    setFont(formFont(BaseFamily, 8));
    const QFont bold = formFont(BaseFamily, 8, FontStyle::Bold);
    // Returns the widget with its own type, so each field gets a typed pointer; place() also
    // records the rectangle for later scaling.
    auto put = [this](auto* widget, const QRect& r) { return place(widget, r.x(), r.y(), r.width(), r.height()); };

    Label1 = put(new QLabel(QStringLiteral("File Name:"), client()), layout.label);
    filename = put(new QLineEdit(client()), layout.fileName);
    FileListBox1 = put(new FileListBox(client()), layout.files);
    DirectoryListBox1 = put(new DirectoryListBox(client()), layout.directories);
    filterBox = put(new FilterComboBox(client()), layout.filter);
    DriveComboBox1 = put(new DriveComboBox(client()), layout.drives);
    Button1 = put(makeButton(layout.confirmText, client()), layout.confirm);
    Button2 = put(makeButton(QStringLiteral("Cancel"), client()), layout.cancel);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Button1, Button2}) w->setFont(bold);

    // Names for assistive software; the edit takes its label's.
    Label1->setBuddy(filename);
    FileListBox1->setAccessibleName(QStringLiteral("Files"));
    DirectoryListBox1->setAccessibleName(QStringLiteral("Folders"));
    filterBox->setAccessibleName(QStringLiteral("File type"));
    DriveComboBox1->setAccessibleName(QStringLiteral("Drive"));

    FileListBox1->setRowHeight(layout.fileRowHeight);
    DirectoryListBox1->setRowHeight(layout.directoryRowHeight);
    // The mask is set before the edit is bound, so the edit's first text is layout.mask.
    FileListBox1->setMask(layout.mask);
    FileListBox1->setFileEdit(filename);
    DirectoryListBox1->setFileList(FileListBox1);
    DriveComboBox1->setDirList(DirectoryListBox1);
    // The filter text goes in first because setFileList applies the chosen entry's mask at once,
    // replacing layout.mask in the file list.
    filterBox->setFilter(layout.filterText);
    filterBox->setFileList(FileListBox1);
    // A file chosen in the list (double-click, Enter) is confirmed as the button does it.
    connect(FileListBox1, &FileListBox::fileChosen, Button1, &QPushButton::click);

    // Links each entry to the next: {FileName, Files, Confirm} gives FileName→Files and
    // Files→Confirm; fewer than two entries link nothing.
    for (std::size_t i = 1; i < layout.tabOrder.size(); ++i)
        QWidget::setTabOrder(control(layout.tabOrder[i - 1]), control(layout.tabOrder[i]));
    if (!layout.tabOrder.empty()) control(layout.tabOrder.front())->setFocus();
    fitToTexts();
}

// Maps a table entry to its widget, for the tab order and focus.
QWidget* FileDialogForm::control(Control which) const {
    switch (which) {
        case Control::FileName: return filename;
        case Control::Files: return FileListBox1;
        case Control::Directories: return DirectoryListBox1;
        case Control::Filter: return filterBox;
        case Control::Drives: return DriveComboBox1;
        case Control::Confirm: return Button1;
        case Control::Cancel: return Button2;
    }
    // Only reached for a value outside the enum.
    return nullptr;
}

}  // namespace cablecalc

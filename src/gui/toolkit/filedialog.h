#pragma once
// A file dialog: a "File Name:" label and edit over the bound file selection controls
// (filecontrols.h), with a confirm and a Cancel button. The places, texts and tab order
// come from a table; the dialog class binds its own handlers to Button1 and Button2.
// The close box hides the dialog, as Cancel does.

#include "gui/toolkit/filecontrols.h"
#include "gui/toolkit/form.h"

#include <QRect>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cablecalc {

class FileDialogForm : public Form {
    Q_OBJECT
public:
    enum class Control { FileName, Files, Directories, Filter, Drives, Confirm, Cancel };

    struct Layout {
        QString caption;
        QPoint screenPlace;
        QSize clientSize;
        QString mask;        // the file list's mask, and the edit's first text
        QString filterText;  // description|mask pairs
        QString confirmText;
        // Designed places in the client area.
        QRect label, fileName, files, directories, filter, drives, confirm, cancel;
        int fileRowHeight;
        int directoryRowHeight;
        std::vector<Control> tabOrder;
    };

    explicit FileDialogForm(const Layout& layout);

    QWidget* control(Control which) const;

    QLabel* Label1;  // "File Name:"
    QLineEdit* filename;
    FileListBox* FileListBox1;            // the files of the folder that match the filter
    DirectoryListBox* DirectoryListBox1;  // the folder and its parents and children
    DriveComboBox* DriveComboBox1;        // the drive (mount point)
    QPushButton* Button1;                 // confirm
    QPushButton* Button2;                 // Cancel

protected:
    FilterComboBox* filterBox;  // named by each dialog
};

}  // namespace cablecalc

#pragma once
// File selection controls that drive one another, for the file dialogs:
//
//   DriveComboBox --> DirectoryListBox --> FileListBox --> file-name edit
//                                              ^
//   FilterComboBox --- sets the mask ----------+
//
// Make them, place them, then bind them, for example:
//   files->setMask("*.CBL");
//   files->setFileEdit(filename);        // the edit shows the mask
//   dirs->setFileList(files);
//   drives->setDirList(dirs);
//   filter->setFilter("*.CBL|*.CBL");
//   filter->setFileList(files);
//
// All of them start at the process's working directory. A control reads the disk only
// while it is visible, and afresh each time it is shown, so a hidden dialog costs nothing
// and a shown one lists what is there now. That directory is shared by
// every dialog: opening a directory (double-click or Enter in the directory list, or
// choosing a drive) moves the list there and makes it the working directory, so a
// bare file name typed in any dialog refers to it. A directory that cannot be entered
// is reported in the error box and nothing moves.

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace cablecalc {

// The files of a directory whose names match the mask, case-insensitively, sorted by
// name; no directories, hidden files or special files. Selecting one writes its bare
// name into the file-name edit and selects the edit's whole text. Each refill (another
// directory or mask) drops the selection and sets the edit back to the mask. Showing the
// list reads the directory again but keeps the selection and leaves the edit alone.
// A double-click on a file, or Enter on the selected one, chooses it.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString directory() const { return directory_; }
    void setDirectory(const QString& directory);  // refills
    QString mask() const { return mask_; }
    // One pattern or several separated by ';', as "*.CBL" or "*.prn;*.txt". Refills.
    void setMask(const QString& mask);
    void setFileEdit(QLineEdit* edit);  // the edit shows the mask at once
    QLineEdit* fileEdit() const { return edit_; }
    // The bare name of the selected file; empty when none is selected.
    QString fileName() const;
    // Drops the selection, sets the edit back to the mask and, when visible, reads the
    // directory anew.
    void refill();
    // Reads the directory anew, keeping the selected file if it is still there.
    void reread();
    // Rows are at least this high, and always high enough for the font.
    void setRowHeight(int pixels);

signals:
    void fileChosen();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSelectedName();  // into the file edit, as the user picks it
    void listFiles();

    QString directory_;
    QString mask_ = QStringLiteral("*.*");
    QLineEdit* edit_ = nullptr;
    int rowHeight_ = 0;
    bool filling_ = false;
};

// The chain of directories from the root to the current one, then the directories
// below it. Arrow keys only move the highlight; double-click or Enter opens.
class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    QString directory() const { return directory_; }
    // Shows `directory` without touching the working directory.
    void setDirectory(const QString& directory);
    // Makes `directory` the working directory, then shows it; throws cablecalc::Error
    // when it cannot be entered.
    void openDirectory(const QString& directory);
    // Opens the entry of a row, as a double-click on it does.
    void openRow(int row);
    // The row of the entry for `directory`, -1 if none.
    int rowOf(const QString& directory) const;
    void setFileList(FileListBox* files);  // the file list follows from now on
    void setRowHeight(int pixels);

signals:
    void directoryChanged(const QString& directory);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();

    QString directory_;
    FileListBox* files_ = nullptr;
    int rowHeight_ = 0;
};

// The mounted file systems, by their mount points; it shows the one that holds the
// directory list's directory. Choosing one opens its root in the directory list.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);

    void setDirList(DirectoryListBox* dirs);
    // The mount point shown.
    QString drive() const { return currentText(); }
    // Reads the mounted file systems anew (also done each time it is shown or drops down).
    void refresh();
    // What the user's choice of a drive does.
    void chooseDrive(const QString& mountPoint);

    void showPopup() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow(const QString& directory);

    DirectoryListBox* dirs_ = nullptr;
};

// Filter entries from a text of description|mask pairs, as "Projects|*.CBL|All|*.*";
// the chosen entry's mask becomes the file list's mask.
class FilterComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FilterComboBox(QWidget* parent = nullptr);

    void setFilter(const QString& filter);
    QString filter() const { return filter_; }
    QString mask() const;
    void setFileList(FileListBox* files);  // applies the mask at once

private:
    void apply();

    QString filter_;
    FileListBox* files_ = nullptr;
};

}  // namespace cablecalc

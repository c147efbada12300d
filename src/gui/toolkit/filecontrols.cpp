/*
 * Provides the lists and combo boxes of a file dialog: a directory list, a file list, a drive
 * combo box and a filter combo box, linked through their set functions. Opening a directory
 * changes the process's working directory. The directory list then refills, passes the directory
 * to its file list and emits directoryChanged, which the drive combo box follows to select the
 * mount point that holds it. The filter combo box hands its current mask to the file list, which
 * lists the matching files. Signal handlers run under guarded, and opening a directory throws when
 * the directory cannot be entered.
 */
#include "gui/toolkit/filecontrols.h"

#include "core/textfile.h"
#include "gui/toolkit/guarded.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace cablecalc {
namespace {

// Item data roles holding an entry's full path and its depth in the directory chain.
constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
// Pixels of indent per level of depth, so a row at depth 3 starts 24 pixels in.
constexpr int IndentPerLevel = 8;

// Rows of a fixed height, indented by their depth.
class RowDelegate : public QStyledItemDelegate {
public:
    // Holds a pointer to the owning list's row height, so setRowHeight takes effect at the next
    // layout without replacing the delegate.
    RowDelegate(QObject* parent, const int* rowHeight) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        // Only the painted rectangle is shifted; the item itself carries no indent.
        indented.rect.adjust(index.data(DepthRole).toInt() * IndentPerLevel, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(DepthRole).toInt() * IndentPerLevel;
        // A row is never shorter than one line of the font, whatever height was set.
        size.setHeight(std::max(*rowHeight_, option.fontMetrics.height()));
        return size;
    }

private:
    const int* rowHeight_;
};

// Resolves a relative path against the current working directory, then cleans out . and .. parts
// and doubled slashes.
QString cleanAbsolute(const QString& directory) { return QDir::cleanPath(QDir(directory).absolutePath()); }

}  // namespace

// ---- FileListBox

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent), directory_(QDir::currentPath()) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new RowDelegate(this, &rowHeight_));
    connect(this, &QListWidget::itemSelectionChanged, this, &FileListBox::showSelectedName);
    connect(this, &QListWidget::itemDoubleClicked, this, &FileListBox::fileChosen);
}

void FileListBox::setDirectory(const QString& directory) {
    directory_ = cleanAbsolute(directory);
    refill();
}

void FileListBox::setMask(const QString& mask) {
    mask_ = mask;
    refill();
}

void FileListBox::setFileEdit(QLineEdit* edit) {
    edit_ = edit;
    if (edit_) edit_->setText(mask_);
}

QString FileListBox::fileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileListBox::refill() {
    // While filling_ is set, showSelectedName does not write into the file edit as items are
    // removed and added.
    filling_ = true;
    clear();
    // A hidden list stays empty; showEvent fills it through reread.
    if (isVisible()) listFiles();
    setCurrentRow(-1);
    filling_ = false;
    // After a refill the file edit shows the mask again rather than an old file name.
    if (edit_) edit_->setText(mask_);
}

void FileListBox::reread() {
    // The selected name is kept so that, if the file is still there, it stays selected after
    // rereading.
    const QString kept = fileName();
    filling_ = true;
    clear();
    listFiles();
    const QList<QListWidgetItem*> found =
        kept.isEmpty() ? QList<QListWidgetItem*>() : findItems(kept, Qt::MatchExactly);
    if (found.isEmpty()) {
        setCurrentRow(-1);
    } else {
        setCurrentItem(found.first());
        scrollToItem(found.first());
    }
    filling_ = false;
}

void FileListBox::listFiles() {
    // The mask is split into patterns at semicolons, so "*.csv;*.txt" gives two patterns. An empty
    // mask gives no patterns, and QDir then lists every file.
    const QStringList patterns = mask_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Without QDir::Hidden and QDir::System: no hidden files, devices, pipes or sockets.
    addItems(QDir(directory_).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void FileListBox::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    // The list is refilled each time it is shown, so it picks up files that changed while it was
    // hidden.
    reread();
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter chooses the selected file; with none selected it presses nothing.
        if (!selectedItems().isEmpty()) emit fileChosen();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FileListBox::setRowHeight(int pixels) {
    rowHeight_ = pixels;
    // Lays out the items again so the delegate's new row height is applied.
    doItemsLayout();
}

void FileListBox::showSelectedName() {
    if (filling_ || !edit_) return;
    const QString name = fileName();
    // When the selection is cleared, the edit keeps its text.
    if (name.isEmpty()) return;
    edit_->setText(name);
    edit_->selectAll();
}

// ---- DirectoryListBox

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new RowDelegate(this, &rowHeight_));
    // Runs under guarded, so a directory that cannot be opened shows the error box instead of
    // letting the error escape the signal.
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { guarded([&] { openRow(row(item)); }); });
    directory_ = cleanAbsolute(QDir::currentPath());
}

void DirectoryListBox::setDirectory(const QString& directory) {
    directory_ = cleanAbsolute(directory);
    // A hidden list is cleared here and filled later by showEvent.
    if (isVisible())
        fill();
    else
        clear();  // filled when shown
    if (files_) files_->setDirectory(directory_);
    // The drive combo box follows this signal.
    emit directoryChanged(directory_);
}

void DirectoryListBox::openDirectory(const QString& directory) {
    const QString target = cleanAbsolute(directory);
    const std::string path = QFile::encodeName(target).toStdString();
    // chdir changes the process's working directory, which QDir::currentPath and every relative
    // path then use.
    if (::chdir(path.c_str()) < 0) {
        // errno is saved before setCurrentRow, which may change it.
        const int err = errno;
        // Puts the selection back on the directory still shown, since the requested one was not
        // opened.
        setCurrentRow(rowOf(directory_));
        throw ioErrorFromErrno(err, path);
    }
    // Takes the directory the process now reports rather than the requested path.
    setDirectory(QDir::currentPath());
}

void DirectoryListBox::openRow(int row) {
    // A row out of range, such as -1 when no row is current, has no item, so nothing is opened.
    if (const QListWidgetItem* entry = item(row)) openDirectory(entry->data(PathRole).toString());
}

int DirectoryListBox::rowOf(const QString& directory) const {
    const QString wanted = cleanAbsolute(directory);
    // Paths are stored cleaned, so comparing cleaned strings finds the row; returns -1 when the
    // directory is not listed.
    for (int r = 0; r < count(); ++r)
        if (item(r)->data(PathRole).toString() == wanted) return r;
    return -1;
}

void DirectoryListBox::setFileList(FileListBox* files) {
    files_ = files;
    if (files_) files_->setDirectory(directory_);
}

void DirectoryListBox::setRowHeight(int pixels) {
    rowHeight_ = pixels;
    doItemsLayout();
}

void DirectoryListBox::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    fill();
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        guarded([&] { openRow(currentRow()); });
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add = [this](const QIcon& icon, const QString& text, const QString& path, int depth) {
        auto* entry = new QListWidgetItem(icon, text, this);
        entry->setData(PathRole, path);
        entry->setData(DepthRole, depth);
    };

    // The chain from the root down to the current directory.
    const QStringList parts = directory_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // For "/home/a" the rows are "/" at depth 0, "home" at depth 1 and "a" at depth 2, each
    // holding its full path.
    QString path = QStringLiteral("/");
    add(open, path, path, 0);
    for (int i = 0; i < parts.size(); ++i) {
        // cleanPath collapses the doubled slash after the root, so "/" + "/" + "home" gives
        // "/home".
        path = QDir::cleanPath(path + QLatin1Char('/') + parts[i]);
        add(open, parts[i], path, i + 1);
    }
    // The last row of the chain is the current directory, and its subdirectories follow one level
    // deeper.
    const int current = count() - 1;
    // Hidden directories and the . and .. entries are left out.
    const QStringList below =
        QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : below)
        add(closed, name, QDir::cleanPath(directory_ + QLatin1Char('/') + name), current + 1);
    setCurrentRow(current);
}

// ---- DriveComboBox

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    // Handled under guarded, so a mount point that cannot be entered shows the error box.
    connect(this, &QComboBox::activated, this, [this](int index) { guarded([&] { chooseDrive(itemText(index)); }); });
}

void DriveComboBox::setDirList(DirectoryListBox* dirs) {
    // Drops the previous list's connections to this box before the new list is taken.
    if (dirs_) disconnect(dirs_, nullptr, this, nullptr);
    dirs_ = dirs;
    if (!dirs_) return;
    connect(dirs_, &DirectoryListBox::directoryChanged, this, &DriveComboBox::follow);
    follow(dirs_->directory());
}

void DriveComboBox::refresh() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) roots << volume.rootPath();
    // The root is always offered, even when the mounted volumes do not report it.
    if (!roots.contains(QStringLiteral("/"))) roots << QStringLiteral("/");
    roots.removeDuplicates();
    roots.sort();
    const QString shown = currentText();
    // Signals are blocked so that clearing and refilling the list emits no index changes.
    const QSignalBlocker quiet(this);
    clear();
    addItems(roots);
    // The drive shown before stays selected if it is still mounted; otherwise findText gives -1
    // and index 0 is taken.
    setCurrentIndex(std::max(0, findText(shown)));
    follow(dirs_ ? dirs_->directory() : QDir::currentPath());
}

void DriveComboBox::chooseDrive(const QString& mountPoint) {
    try {
        if (dirs_) dirs_->openDirectory(mountPoint);
    } catch (...) {
        // On failure the box goes back to the drive of the directory still shown, and the error is
        // passed on to guarded.
        if (dirs_) follow(dirs_->directory());
        throw;
    }
}

void DriveComboBox::showPopup() {
    // The mount list is read again each time the drop-down list opens.
    refresh();
    QComboBox::showPopup();
}

void DriveComboBox::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    refresh();
}

void DriveComboBox::follow(const QString& directory) {
    // The deepest mount point that holds the directory.
    int best = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemText(i);
        // The added slash stops a prefix matching part of a name: "/mnt/d" does not hold
        // "/mnt/data/x", while "/mnt/data" does, and as the longer root it wins over "/".
        const bool holds =
            root == QStringLiteral("/") || directory == root || directory.startsWith(root + QLatin1Char('/'));
        if (holds && (best < 0 || root.size() > itemText(best).size())) best = i;
    }
    const QSignalBlocker quiet(this);
    // With no items, best stays -1 and no entry is selected.
    setCurrentIndex(best);
}

// ---- FilterComboBox

FilterComboBox::FilterComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, &FilterComboBox::apply);
}

void FilterComboBox::setFilter(const QString& filter) {
    filter_ = filter;
    // The filter alternates captions and masks separated by "|": "Schedules|*.csv|All files|*"
    // gives two entries, and a trailing caption without a mask is dropped.
    const QStringList parts = filter.split(QLatin1Char('|'));
    const QSignalBlocker quiet(this);
    clear();
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) addItem(parts[i], parts[i + 1]);
    // Signals are blocked at this point, so apply is called directly below.
    setCurrentIndex(count() > 0 ? 0 : -1);
    apply();
}

QString FilterComboBox::mask() const { return currentData().toString(); }

void FilterComboBox::setFileList(FileListBox* files) {
    files_ = files;
    apply();
}

void FilterComboBox::apply() {
    // Nothing is passed when no entry is chosen or no file list is attached.
    if (files_ && currentIndex() >= 0) files_->setMask(mask());
}

}  // namespace cablecalc

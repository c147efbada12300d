/*
 * Offers a dialog for picking which of a schedule's columns are shown, and stores the hidden
 * column names for each file in QSettings. The dialog belongs to the parent and deletes itself on
 * close. It passes the ticks to the caller's callback only on OK, and OK is disabled while nothing
 * is ticked. The hidden names for all files are kept in one map under one key, keyed by file path.
 */
#include "gui/schedule/columnchooser.h"

#include "gui/toolkit/okcancel.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QVariantMap>

namespace cablecalc {
namespace {

// One map, file path to hidden names: a path's slashes would make groups of a settings key.
const QString HiddenKey = QStringLiteral("schedule/hiddenColumns");

QSettings settings() { return QSettings(QStringLiteral("cablecalc"), QStringLiteral("cablecalc")); }

bool anyChecked(const QListWidget& list) {
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked) return true;
    return false;
}

}  // namespace

void chooseShownColumns(QWidget* parent, const QStringList& titles, const std::vector<bool>& shown,
                        std::function<void(const std::vector<bool>&)> chosen) {
    auto* dialog = new QDialog(parent);
    // The dialog is opened without waiting, so it handles its own lifetime: closing it deletes it,
    // along with its list.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("columnChooser"));
    dialog->setWindowTitle(QDialog::tr("Columns"));
    auto* list = new QListWidget(dialog);
    list->setAccessibleName(QDialog::tr("Columns shown"));
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto* item = new QListWidgetItem(titles[i], list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // shown needs at least as many entries as titles; each tick starts from the matching
        // entry.
        item->setCheckState(shown[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    }
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(list);
    QDialogButtonBox* buttons = addOkCancel(dialog, layout);
    // Rechecked after every tick change, so OK cannot accept a choice that hides every column.
    QObject::connect(list, &QListWidget::itemChanged, dialog,
                     [list, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(anyChecked(*list)); });
    QObject::connect(dialog, &QDialog::accepted, dialog, [list, chosen = std::move(chosen)] {
        // The list keeps the order of titles, so entry i of the choice matches titles[i].
        std::vector<bool> choice(static_cast<std::size_t>(list->count()));
        for (int i = 0; i < list->count(); ++i)
            choice[static_cast<std::size_t>(i)] = list->item(i)->checkState() == Qt::Checked;
        chosen(choice);
    });
    // open() shows the dialog window-modal and returns at once; accepted fires later.
    dialog->open();
}

QStringList savedHiddenColumns(const QString& path) {
    // A path that is not in the map gives an empty list, which means all columns are shown.
    return settings().value(HiddenKey).toMap().value(path).toStringList();
}

void saveHiddenColumns(const QString& path, const QStringList& hidden) {
    QSettings s = settings();
    QVariantMap map = s.value(HiddenKey).toMap();
    // An empty list removes the path's entry instead of storing an empty one, so the map holds
    // only files that have hidden columns.
    if (hidden.isEmpty())
        map.remove(path);
    else
        map.insert(path, hidden);
    s.setValue(HiddenKey, map);
}

}  // namespace cablecalc

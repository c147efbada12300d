/*
 * Wraps QListWidget with single selection and an index where -1 means nothing selected. The index
 * is read from the selection, not the current row.
 */
#include "gui/toolkit/listbox.h"

namespace cablecalc {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) { setSelectionMode(QAbstractItemView::SingleSelection); }

int ListBox::itemIndex() const {
    const auto selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::setItemIndex(int index) {
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        return;
    }
    // An index of -1 or past the end clears both the selection and the current row.
    clearSelection();
    setCurrentRow(-1);
}

QStringList ListBox::items() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i) texts.append(item(i)->text());
    return texts;
}

void ListBox::setItems(const QStringList& items) {
    // clear() also drops the selection.
    clear();
    addItems(items);
}

}  // namespace cablecalc

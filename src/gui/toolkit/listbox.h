#pragma once
// A single-selection list with an item index: -1 when nothing is selected.

#include <QListWidget>

namespace cablecalc {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    int itemIndex() const;
    // An index outside the items selects nothing.
    void setItemIndex(int index);
    QStringList items() const;
    // Replaces the items; nothing is selected afterwards.
    void setItems(const QStringList& items);
};

}  // namespace cablecalc

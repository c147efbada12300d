#pragma once
// A network's rows as a tree beside the table: each source, the boards it feeds and their
// circuits, with the fault currents and the cumulative drop at each. The tree is the core's;
// the pane only shows it and says which row a node is.

#include "core/schedule/schedulenetwork.h"

#include <QStandardItemModel>
#include <QWidget>

#include <vector>

class QLabel;
class QTreeView;

namespace cablecalc {

class ScheduleModel;

class NetworkPane : public QWidget {
    Q_OBJECT
public:
    explicit NetworkPane(ScheduleModel* model, QWidget* parent = nullptr);

    QTreeView* tree() const { return tree_; }
    QLabel* emptyLabel() const { return empty_; }
    // The file row a node shows (-1 for none), and the node of a row (invalid where it has none).
    int rowOf(const QModelIndex& node) const;
    QModelIndex nodeOf(int row) const;
    // Makes the row's node the current one, or none, without telling rowChosen.
    void showRow(int row);

signals:
    // The user chose a node: its row.
    void rowChosen(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The tree made anew from the model's network: at once when shown, else when next shown.
    void rebuild();
    void rebuildWhenShown();
    // After a recompute: the figures changed in place when the tree has kept its shape.
    void updateWhenShown();
    // A node's name and figures into its items (a name item and one item a figure).
    void setNodeTexts(const QList<QStandardItem*>& items, int row) const;

    ScheduleModel* model_;
    QStandardItemModel items_;
    QTreeView* tree_;
    QLabel* empty_;
    std::vector<QStandardItem*> itemOfRow_;
    NetworkTree shape_;  // the tree shown
    bool stale_ = true;
    bool showing_ = false;  // the pane is setting its current node itself
};

}  // namespace cablecalc

/*
 * Shows the schedule model's network as a tree of name and figure items, one node per network row.
 * When the schedule model resets, the pane rebuilds its whole item model. When only the network is
 * recomputed, it rewrites the texts in place if the tree's roots and children are unchanged. While
 * hidden, it only marks itself stale and rebuilds when next shown. itemOfRow_ maps each row to its
 * name item for nodeOf and showRow, and rowOf reads the row back from RowRole. The showing_ flag
 * keeps the pane's own current-node changes from reaching rowChosen.
 */
#include "gui/schedule/networkpane.h"

#include "core/network/topology.h"
#include "core/schedule/schedulenetwork.h"
#include "gui/schedule/schedulemodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace cablecalc {
namespace {

// Custom data role on each name item holding its network row as an int; rowOf reads it back from
// column 0.
constexpr int RowRole = Qt::UserRole + 1;

// The columns after the name: a network result column each, by its index there.
struct Figure {
    const char* title;
    std::size_t column;
};
// Each figure fills the tree column after Name in this order, so Ik1 is tree column 2 and shows
// network result cell 3; rebuild and setNodeTexts both rely on this order and count.
constexpr Figure Figures[] = {{"Ik3 (kA)", 1}, {"Ik1 (kA)", 3}, {"Total drop (%)", 6}};

// Converts by explicit length, so a view that is not null-terminated is read correctly.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

NetworkPane::NetworkPane(ScheduleModel* model, QWidget* parent) : QWidget(parent), model_(model) {
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("networkTree"));
    tree_->setAccessibleName(tr("Network"));
    tree_->setModel(&items_);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setUniformRowHeights(true);
    tree_->header()->setStretchLastSection(false);
    empty_ = new QLabel(tr("No network: this schedule has no fed_from column."), this);
    empty_->setObjectName(QStringLiteral("networkEmpty"));
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(empty_);
    layout->addWidget(tree_);

    // A reset can change rows and network wholesale, so it always marks the tree stale; a network
    // change may only need the figures refreshed.
    connect(model_, &QAbstractItemModel::modelReset, this, &NetworkPane::rebuildWhenShown);
    connect(model_, &ScheduleModel::networkChanged, this, &NetworkPane::updateWhenShown);
    // Only changes the user makes go out: showRow and rebuild set showing_ around their own
    // changes, and a cleared current index gives row -1, which sends nothing.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& node) {
        const int row = rowOf(node);
        if (!showing_ && row >= 0) emit rowChosen(row);
    });
    // Built once here, which also clears stale_, so the pane starts with either the tree or the
    // empty label.
    rebuild();
}

int NetworkPane::rowOf(const QModelIndex& node) const {
    if (!node.isValid()) return -1;
    // Reads column 0 because only name items carry the row; a click on a figure column still
    // yields the node's row.
    const QVariant row = node.siblingAtColumn(0).data(RowRole);
    return row.isValid() ? row.toInt() : -1;
}

QModelIndex NetworkPane::nodeOf(int row) const {
    const auto at = static_cast<std::size_t>(row);
    // While stale, the items no longer match the model's rows, so every lookup fails until
    // rebuild; a row no root reaches has a null slot and also gives an invalid index.
    if (stale_ || row < 0 || at >= itemOfRow_.size() || !itemOfRow_[at]) return {};
    return itemOfRow_[at]->index();
}

void NetworkPane::showRow(int row) {
    showing_ = true;
    const QModelIndex node = nodeOf(row);
    // An invalid node clears the current index, so a row missing from the tree leaves nothing
    // chosen.
    tree_->setCurrentIndex(node);
    if (node.isValid()) tree_->scrollTo(node);
    showing_ = false;
}

void NetworkPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Catches up on a reset or network change that arrived while the pane was hidden.
    if (stale_) rebuild();
}

void NetworkPane::rebuildWhenShown() {
    stale_ = true;
    if (isVisible()) rebuild();
}

void NetworkPane::updateWhenShown() {
    const ScheduleNetwork* network = model_->sizing().network();
    // Hidden, already stale, or without a network, the items cannot be updated in place, so this
    // defers to the stale path, which rebuilds at once only when visible.
    if (!isVisible() || stale_ || !network) return rebuildWhenShown();
    const NetworkTree tree = networkTree(network->results());
    // A different shape would leave items under the wrong parents, so the whole tree is made again
    // instead.
    if (tree.roots != shape_.roots || tree.children != shape_.children) return rebuild();
    for (std::size_t row = 0; row < itemOfRow_.size(); ++row) {
        QStandardItem* name = itemOfRow_[row];
        if (!name) continue;
        // Top-level items have no parent item, so their sibling items are looked up under the
        // model's invisible root.
        QStandardItem* parent = name->parent() ? name->parent() : items_.invisibleRootItem();
        QList<QStandardItem*> items;
        // Gathers the name item and its figure siblings in column order, the layout setNodeTexts
        // expects.
        for (int c = 0; c < items_.columnCount(); ++c) items << parent->child(name->row(), c);
        setNodeTexts(items, static_cast<int>(row));
    }
}

void NetworkPane::setNodeTexts(const QList<QStandardItem*>& items, int row) const {
    // Precondition: the model has a network; both callers reach here only after checking it.
    const ScheduleNetwork& network = *model_->sizing().network();
    const auto cells = model_->sizing().networkCells(static_cast<std::size_t>(row));
    items[0]->setText(qs(trimmedName(network.row(static_cast<std::size_t>(row)).name)));
    // The name shown is trimmed while the tooltip keeps the full first network cell.
    items[0]->setToolTip(qs(cells[0]));
    for (std::size_t f = 0; f < std::size(Figures); ++f) {
        const std::string& cell = cells[Figures[f].column];
        // Figure f goes into item f + 1, item 0 being the name.
        QStandardItem* item = items[static_cast<qsizetype>(f) + 1];
        item->setText(qs(shownNetworkResultCell(Figures[f].column, cell)));
        item->setToolTip(qs(cell));
    }
}

void NetworkPane::rebuild() {
    stale_ = false;
    // Remembers the current node's row before clearing, so the same row can be made current again
    // in the new tree.
    const int current = rowOf(tree_->currentIndex());
    // Clearing the item model moves the current index; showing_ keeps that from emitting
    // rowChosen.
    showing_ = true;
    items_.clear();
    itemOfRow_.clear();
    shape_ = {};
    QStringList headers{tr("Name")};
    for (const Figure& figure : Figures) headers << tr(figure.title);
    items_.setHorizontalHeaderLabels(headers);
    // The figures keep their widths; the names take what is left, cut short in a narrow pane.
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    const ScheduleNetwork* network = model_->sizing().network();
    // Without a network, the label replaces the tree, and itemOfRow_ stays empty, so nodeOf finds
    // nothing.
    empty_->setVisible(network == nullptr);
    tree_->setVisible(network != nullptr);
    if (network) {
        shape_ = networkTree(network->results());
        const NetworkTree& tree = shape_;
        // One slot per network node; rows no root reaches keep nullptr.
        itemOfRow_.assign(tree.node.size(), nullptr);
        // Each node under its parent, parents first.
        std::vector<std::pair<std::size_t, QStandardItem*>> todo;
        // Roots are pushed in reverse, so the stack pops them in their original order; with roots
        // 4 and 9, node 4 and all its subtree come out before 9.
        for (auto root = tree.roots.rbegin(); root != tree.roots.rend(); ++root)
            todo.emplace_back(*root, items_.invisibleRootItem());
        while (!todo.empty()) {
            const auto [row, parent] = todo.back();
            todo.pop_back();
            QList<QStandardItem*> items{new QStandardItem};
            items.front()->setData(static_cast<int>(row), RowRole);
            for (std::size_t f = 0; f < std::size(Figures); ++f) {
                items << new QStandardItem;
                items.back()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            setNodeTexts(items, static_cast<int>(row));
            // Each item is appended before its children are pushed, so a child's parent item
            // exists when the child pops.
            parent->appendRow(items);
            itemOfRow_[row] = items[0];
            for (auto child = tree.children[row].rbegin(); child != tree.children[row].rend(); ++child)
                todo.emplace_back(*child, items[0]);
        }
        tree_->expandAll();
        // Figure columns are sized once to their contents, after expandAll, so nested nodes count
        // too.
        for (int c = 1; c < items_.columnCount(); ++c) tree_->resizeColumnToContents(c);
    }
    showing_ = false;
    // Row -1, or a row no longer in the tree, simply leaves no current node.
    showRow(current);
}

}  // namespace cablecalc

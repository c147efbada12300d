/*
 * Lays a second table view over the table's left edge that shows only the table's first visible
 * column, so that column stays in view while the table scrolls sideways. The overlay shares the
 * table's model, selection model and delegate. follow() picks the column again when sections move,
 * resize or change count. place() resets the overlay's geometry when the table's headers or size
 * change. Vertical scrolling is mirrored both ways, and a click on the overlay's header sorts the
 * table.
 */
#include "gui/schedule/frozencolumn.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>

namespace cablecalc {
namespace {

// Walks visual positions from left to right, so a moved column counts by where it is shown.
// Returns -1 when every section is hidden or there are none.
int firstShownColumn(const QHeaderView& header) {
    for (int at = 0; at < header.count(); ++at) {
        const int column = header.logicalIndex(at);
        if (!header.isSectionHidden(column)) return column;
    }
    return -1;
}

}  // namespace

FrozenColumn::FrozenColumn(QTableView* table) : QTableView(table), table_(table) {
    setObjectName(QStringLiteral("frozenColumn"));
    setAccessibleName(tr("First column, kept in view"));
    // Because the model and selection model are shared, an edit or a selection made in either view
    // shows in both.
    setModel(table->model());
    setSelectionModel(table->selectionModel());
    setItemDelegate(table->itemDelegate());
    setFocusPolicy(Qt::NoFocus);  // keys stay with the table
    setEditTriggers(QAbstractItemView::DoubleClicked);
    setSelectionMode(table->selectionMode());
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(table->verticalScrollMode());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(table->horizontalHeader()->sortIndicatorSection(),
                                         table->horizontalHeader()->sortIndicatorOrder());
    horizontalHeader()->setHighlightSections(true);
    horizontalHeader()->setFixedHeight(table->horizontalHeader()->height());
    // Putting the table's viewport beneath the overlay lets the overlay cover the first column's
    // cells.
    table->viewport()->stackUnder(this);

    QHeaderView* header = table->horizontalHeader();
    // Hiding a section resizes it before it is marked hidden: looked at once that is done.
    connect(header, &QHeaderView::sectionResized, this, &FrozenColumn::follow, Qt::QueuedConnection);
    connect(header, &QHeaderView::sectionMoved, this, &FrozenColumn::follow);
    connect(header, &QHeaderView::sectionCountChanged, this, &FrozenColumn::follow);
    connect(header, &QHeaderView::geometriesChanged, this, &FrozenColumn::place);
    connect(table->verticalHeader(), &QHeaderView::geometriesChanged, this, &FrozenColumn::place);
    // The blocker stops the overlay's header from emitting its own signals while it copies the
    // table's sort indicator.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        const QSignalBlocker quiet(horizontalHeader());
        horizontalHeader()->setSortIndicator(column, order);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FrozenColumn::sortAsClicked);
    // Each scroll bar sets the other. setValue with an unchanged value emits nothing, so the pair
    // settles instead of looping.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, table->verticalScrollBar(), &QScrollBar::setValue);
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // The overlay takes no focus, so a press in it hands focus back to the table.
    connect(this, &QAbstractItemView::pressed, table, [table] { table->setFocus(); });
    table->installEventFilter(this);
    follow();
}

bool FrozenColumn::eventFilter(QObject* watched, QEvent* event) {
    // A resize or show of the table changes the area to cover, so the overlay is placed again; the
    // event still goes on as usual.
    if (watched == table_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) place();
    return QTableView::eventFilter(watched, event);
}

void FrozenColumn::follow() {
    column_ = firstShownColumn(*table_->horizontalHeader());
    // Every column except column_ is hidden in the overlay.
    for (int column = 0; column < model()->columnCount(); ++column) setColumnHidden(column, column != column_);
    // Copies the table's width for the column so the overlay covers exactly the table's cells.
    if (column_ >= 0) setColumnWidth(column_, table_->columnWidth(column_));
    // With no shown column the overlay hides, and place() returns early.
    setVisible(column_ >= 0);
    place();
}

void FrozenColumn::place() {
    if (column_ < 0) return;
    horizontalHeader()->setFixedHeight(table_->horizontalHeader()->height());
    // The overlay starts just right of the table's vertical header, inside the frame, and reaches
    // down over the header and viewport. With a 30-pixel vertical header and a 1-pixel frame it
    // sits at x 31, y 1.
    setGeometry(table_->verticalHeader()->width() + table_->frameWidth(), table_->frameWidth(), coveredWidth(),
                table_->viewport()->height() + table_->horizontalHeader()->height());
}

// A click on the header sorts the table as a click on the table's own header would.
void FrozenColumn::sortAsClicked(int column) {
    const QHeaderView* header = table_->horizontalHeader();
    // Sorts ascending when a different column is clicked or the same column was descending. For
    // example, clicking column 2 while the indicator is on column 0 sorts column 2 ascending, and
    // a second click sorts it descending.
    const bool ascending =
        header->sortIndicatorSection() != column || header->sortIndicatorOrder() == Qt::DescendingOrder;
    table_->sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

}  // namespace cablecalc

#include "gui/schedule/scheduleview.h"

#include "gui/schedule/choicedelegate.h"
#include "gui/schedule/frozencolumn.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedule/schedulepaste.h"
#include "gui/schedule/scheduleproxy.h"
#include "gui/schedule/tsv.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

namespace cablecalc {

namespace {

constexpr int WidthSampleRows = 100;

}  // namespace

ScheduleView::ScheduleView(ScheduleModel* model, ScheduleProxy* proxy, QWidget* parent)
    : QTableView(parent), model_(model), proxy_(proxy) {
    proxy_->setSourceModel(model_);
    setModel(proxy_);
    setItemDelegate(new ChoiceDelegate(model_, this));
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder);  // file order until a header is clicked
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setTabKeyNavigation(true);
    // Rows of one line: every row the same height, so 100,000 rows scroll as fast as ten.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(true);
    // Columns fit to their first rows (those shown, then below): a small file is measured whole,
    // a large one opens without reading every cell for its widths.
    horizontalHeader()->setResizeContentsPrecision(WidthSampleRows);
    // A reset gives the header its sections anew, in the model's order.
    connect(proxy_, &QAbstractItemModel::modelReset, this, &ScheduleView::showResultsFirst);
    // Sideways by pixels: by whole columns, the column after the frozen one would go under it.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    frozen_ = new FrozenColumn(this);
    showResultsFirst();
}

void ScheduleView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QScrollBar* sideways = horizontalScrollBar();
    const int was = sideways->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || !frozen_->isVisible()) return;
    if (index.column() == frozen_->column()) {
        sideways->setValue(was);  // always in view: only the rows move
        return;
    }
    const int under = frozen_->coveredWidth() - visualRect(index).left();
    if (under > 0) sideways->setValue(sideways->value() - under);
}

std::vector<int> ScheduleView::firstColumnOrder() const {
    using Result = ScheduleModel::Result;
    static constexpr Result Leading[] = {Result::Status, Result::Install, Result::Recommended,
                                         Result::Runs,   Result::Drop,    Result::Current};
    std::vector<int> order;
    const int circuit = model_->columnOf(ScheduleColumn::Project);
    if (circuit >= 0) order.push_back(circuit);
    for (const Result result : Leading) order.push_back(model_->resultColumn(result));
    for (int c = 0; c < model_->columnCount(); ++c)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    return order;
}

void ScheduleView::showResultsFirst() {
    QHeaderView* header = horizontalHeader();
    const std::vector<int> order = firstColumnOrder();
    for (int at = 0; at < static_cast<int>(order.size()); ++at) header->moveSection(header->visualIndex(order[at]), at);
}

int ScheduleView::fileRow(int viewRow) const { return proxy_->mapToSource(proxy_->index(viewRow, 0)).row(); }

int ScheduleView::currentFileRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? proxy_->mapToSource(current).row() : -1;
}

std::vector<int> ScheduleView::selectedFileRows() const {
    // By the selection's ranges, not its cells: every row of a large table is selected at once.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(fileRow(row));
    if (rows.empty() && currentFileRow() >= 0) rows.push_back(currentFileRow());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ScheduleView::goToFileRow(int row, int column) {
    const QModelIndex index = proxy_->mapFromSource(model_->index(row, column));
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index);
}

ScheduleView::Block ScheduleView::selectedBlock() const {
    QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty() && currentIndex().isValid()) selected << currentIndex();
    Block b{INT_MAX, -1, {}};
    std::vector<bool> chosen(static_cast<std::size_t>(model_->columnCount()), false);
    for (const QModelIndex& index : selected) {
        b.top = std::min(b.top, index.row());
        b.bottom = std::max(b.bottom, index.row());
        chosen[static_cast<std::size_t>(index.column())] = true;
    }
    for (const int column : shownColumns())
        if (chosen[static_cast<std::size_t>(column)]) b.columns.push_back(column);
    return b;
}

std::vector<int> ScheduleView::shownColumns() const {
    const QHeaderView* header = horizontalHeader();
    std::vector<int> columns;
    for (int at = 0; at < header->count(); ++at)
        if (!header->isSectionHidden(header->logicalIndex(at))) columns.push_back(header->logicalIndex(at));
    return columns;
}

QString ScheduleView::copyText() const {
    const Block b = selectedBlock();
    QList<QStringList> rows;
    for (int r = b.top; r <= b.bottom; ++r) {
        QStringList cells;
        for (const int column : b.columns) cells << model_->fullText(fileRow(r), column);
        rows << cells;
    }
    return toTsv(rows);
}

void ScheduleView::copy() const {
    if (!selectedBlock().empty()) QApplication::clipboard()->setText(copyText());
}

void ScheduleView::cut() {
    copy();
    clearCells();
}

void ScheduleView::paste() { pasteText(QApplication::clipboard()->text()); }

// What the paste needs of the view, taken now: the block is read apart from it.
PasteRequest ScheduleView::pasteRequest(const QString& text, qsizetype lines) const {
    PasteRequest request;
    request.text = text;
    const QModelIndex current = currentIndex();
    const int visible = proxy_->rowCount();
    const int top = current.isValid() ? current.row() : visible;
    const auto last = std::min<qsizetype>(visible, top + lines);
    for (int row = top; row < last; ++row) request.targetRows.push_back(fileRow(row));
    // The input columns as shown from the current one on: the results take no paste.
    const std::vector<int> shown = shownColumns();
    const auto from = std::find(shown.begin(), shown.end(), current.isValid() ? current.column() : 0);
    std::copy_if(from, shown.end(), std::back_inserter(request.shownInputColumns),
                 [&](int column) { return !model_->isResultColumn(column); });
    for (int c = 0; c < model_->columnCount(); ++c) {
        request.titles.push_back(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        request.names.push_back(model_->columnName(c));
    }
    return request;
}

// A block pasted at the current cell; a first row naming the columns places each column by
// its name. Rows past the last one are added at the end of the file. Checked whole before
// anything changes: a refused paste adds no rows either.
void ScheduleView::pasteText(const QString& text) {
    if (model_->refusedWhileHeld()) return;
    // Lines counted only when rows below the current one take them: else the text's length
    // bounds them, at no cost.
    const bool below = currentIndex().isValid();
    const qsizetype lines = below ? pasteLinesAtMost(text) : text.size() + 1;
    PasteRequest request = pasteRequest(text, lines);
    if (lines < PasteLinesInBackground) {
        model_->paste(planPaste(*model_, request), tr("Paste"));
        return;
    }
    model_->holdChanges(true);
    pasting_ = new SchedulePasting(*model_, std::move(request), this);
    connect(pasting_, &SchedulePasting::finished, this, &ScheduleView::finishPaste);
    emit pasteStarted(pasting_);
}

void ScheduleView::finishPaste() {
    const std::unique_ptr<SchedulePasting> pasting(std::exchange(pasting_, nullptr));
    model_->holdChanges(false);
    model_->paste(pasting->takePlan(), tr("Paste"));
    emit pasteFinished();
}

void ScheduleView::cancelPaste() {
    if (!pasting_) return;
    delete std::exchange(pasting_, nullptr);
    model_->holdChanges(false);
    emit pasteFinished();
}

// The window stops a paste before its model goes; this only waits for the worker.
ScheduleView::~ScheduleView() { delete pasting_; }

void ScheduleView::clearCells() {
    std::vector<ScheduleModel::CellChange> changes;
    QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty() && currentIndex().isValid()) selected << currentIndex();
    for (const QModelIndex& index : selected) {
        const QModelIndex source = proxy_->mapToSource(index);
        if (!model_->isResultColumn(source.column()) && !model_->cellText(source.row(), source.column()).isEmpty())
            changes.push_back({source.row(), source.column(), QString()});
    }
    model_->changeCells(changes, tr("Clear"));
}

// The top cell of each selected column copied into the cells below it; a single row takes
// the row above, as spreadsheets do.
void ScheduleView::fillDown() {
    Block b = selectedBlock();
    if (b.empty()) return;
    if (b.top == b.bottom) {
        if (b.top == 0) return;
        --b.top;
    }
    std::vector<ScheduleModel::CellChange> changes;
    for (const int column : b.columns) {
        if (model_->isResultColumn(column)) continue;
        const QString text = model_->cellText(fileRow(b.top), column);
        for (int r = b.top + 1; r <= b.bottom; ++r) changes.push_back({fileRow(r), column, text});
    }
    model_->changeCells(changes, tr("Fill Down"));
}

void ScheduleView::insertRow(bool below) {
    const int current = currentFileRow();
    const int at = current >= 0 ? current + (below ? 1 : 0) : model_->rowCount();
    model_->addRows(at, {{}}, below ? tr("Insert Row Below") : tr("Insert Row"));
    goToFileRow(at, std::max(0, currentIndex().column()));
}

void ScheduleView::duplicateRows() {
    const std::vector<int> rows = selectedFileRows();
    if (rows.empty()) return;
    std::vector<std::vector<QString>> copies;
    for (const int row : rows) {
        std::vector<QString> cells;
        cells.reserve(model_->inputColumnCount());
        for (int c = 0; c < model_->inputColumnCount(); ++c) cells.push_back(model_->cellText(row, c));
        copies.push_back(std::move(cells));
    }
    model_->addRows(rows.back() + 1, copies, tr("Duplicate Rows"));
    goToFileRow(rows.back() + 1);
}

void ScheduleView::deleteRows() {
    const std::vector<int> rows = selectedFileRows();
    if (rows.empty()) return;
    const int column = std::max(0, currentIndex().column());
    model_->removeRowsAt(rows, tr("Delete Rows"));
    if (model_->rowCount() > 0) goToFileRow(std::min(rows.front(), model_->rowCount() - 1), column);
}

bool ScheduleView::findNext(const QString& text) {
    if (text.isEmpty() || proxy_->rowCount() == 0) return false;
    const std::vector<int> shown = shownColumns();
    const int columns = static_cast<int>(shown.size()), cells = proxy_->rowCount() * columns;
    if (columns == 0) return false;
    const QModelIndex current = currentIndex();
    const auto place = std::find(shown.begin(), shown.end(), current.column());
    const int start = current.isValid() && place != shown.end()
                          ? current.row() * columns + static_cast<int>(place - shown.begin())
                          : -1;
    for (int step = 1; step <= cells; ++step) {
        const int at = (start + step) % cells;
        const QModelIndex index = proxy_->index(at / columns, shown[static_cast<std::size_t>(at % columns)]);
        if (index.data().toString().contains(text, Qt::CaseInsensitive)) {
            setCurrentIndex(index);
            scrollTo(index);
            return true;
        }
    }
    return false;
}

void ScheduleView::keyPressEvent(QKeyEvent* event) {
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            clearCells();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
            if (!edit(currentIndex(), QAbstractItemView::EditKeyPressed, event)) {
                // A result cell: Enter moves down as after an edit.
                const QModelIndex below = currentIndex().siblingAtRow(currentIndex().row() + 1);
                if (below.isValid()) setCurrentIndex(below);
            }
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// Enter ends an edit and moves down, as in a spreadsheet; Tab moves right as usual.
void ScheduleView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    if (hint != QAbstractItemDelegate::SubmitModelCache) return;
    const QModelIndex below = currentIndex().siblingAtRow(currentIndex().row() + 1);
    if (below.isValid()) setCurrentIndex(below);
}

}  // namespace cablecalc

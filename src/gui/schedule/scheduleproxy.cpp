/*
 * Keeps, by source row, each row's filter verdict and sort key, so the view's filter and sort read
 * the model once per row instead of at every call. A new filter is worked through into coming_ a
 * slice at a time by a zero-interval timer. Only when the last row is done does it replace
 * verdicts_ and applied_, and the view changes once. Meanwhile filterAcceptsRow keeps answering by
 * the applied filter. The source model's signals are connected ahead of the base class's own, so
 * they forget or shift what is kept before the base filters and sorts again.
 */
#include "gui/schedule/scheduleproxy.h"

#include "core/schedule/rowsizer.h"
#include "gui/schedule/schedulemodel.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace cablecalc {
namespace {

// Opens room for rows first to last as `value`; an empty vector stays empty, since it stands for
// nothing kept (coming_ empty means no filtering under way).
template <typename T>
void insertAt(std::vector<T>& rows, int first, int last, T value) {
    if (!rows.empty() && static_cast<std::size_t>(first) <= rows.size())
        rows.insert(rows.begin() + first, static_cast<std::size_t>(last) - static_cast<std::size_t>(first) + 1, value);
}

template <typename T>
void eraseAt(std::vector<T>& rows, int first, int last) {
    // Clamped to the vector's size, so rows beyond what is kept are ignored.
    const auto end = std::min(rows.size(), static_cast<std::size_t>(last) + 1);
    if (static_cast<std::size_t>(first) < end)
        rows.erase(rows.begin() + first, rows.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

ScheduleProxy::ScheduleProxy(QObject* parent) : QSortFilterProxyModel(parent), slices_(new QTimer(this)) {
    setSortRole(ScheduleModel::SortRole);
    // Interval 0: a slice runs each time the event loop has handled what is waiting.
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, [this] { filterSlice(); });
}

// Told before the proxy itself, which filters and sorts changed and added rows at once: what
// was kept of them must be gone by then.
void ScheduleProxy::setSourceModel(QAbstractItemModel* model) {
    for (const auto& connection : watching_) disconnect(connection);
    watching_.clear();
    forgetRows(0, -1);
    if (model) {
        const auto forgetAll = [this] { forgetRows(0, -1); };
        watching_ = {
            connect(model, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                        forgetRows(topLeft.row(), bottomRight.row());
                    }),
            connect(model, &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex&, int first, int last) { rowsAdded(first, last); }),
            connect(model, &QAbstractItemModel::rowsRemoved, this,
                    [this](const QModelIndex&, int first, int last) { rowsTaken(first, last); }),
            connect(model, &QAbstractItemModel::rowsMoved, this, forgetAll),
            connect(model, &QAbstractItemModel::modelReset, this, forgetAll),
            connect(model, &QAbstractItemModel::layoutChanged, this, forgetAll),
        };
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void ScheduleProxy::forgetRows(int first, int last) {
    if (last < first) {
        keys_.clear();
        verdicts_.clear();
        if (isFiltering()) {  // gone through again from the start
            coming_.assign(static_cast<std::size_t>(sourceModel()->rowCount()), Unknown);
            next_ = 0;
        }
        return;
    }
    for (auto row = static_cast<std::size_t>(first); row <= static_cast<std::size_t>(last); ++row) {
        if (row < keys_.size()) keys_[row].known = false;
        if (row < verdicts_.size()) verdicts_[row] = Unknown;
        if (row < coming_.size()) coming_[row] = Unknown;  // if gone through, asked again once applied
    }
}

void ScheduleProxy::rowsAdded(int first, int last) {
    // Source rows have shifted, so keys by row no longer fit; they are read again at the next
    // sort.
    keys_.clear();
    insertAt(verdicts_, first, last, Unknown);
    insertAt(coming_, first, last, Unknown);
    // Rows already gone through move down with the rows inserted before them: with next_ 10 and
    // rows 4 to 6 added, next_ becomes 13. Rows added at next_ or after are still to come.
    if (static_cast<std::size_t>(first) < next_)
        next_ += static_cast<std::size_t>(last) - static_cast<std::size_t>(first) + 1;
}

void ScheduleProxy::rowsTaken(int first, int last) {
    keys_.clear();
    eraseAt(verdicts_, first, last);
    eraseAt(coming_, first, last);
    const auto begin = static_cast<std::size_t>(first), end = static_cast<std::size_t>(last) + 1;
    // next_ loses the removed rows before it: with next_ 10, taking rows 8 to 12 gives 10 - 8 = 2
    // and next_ 8, and taking rows 2 to 4 gives 3 and next_ 7.
    if (begin < next_) next_ -= std::min(next_, end) - begin;
}

void ScheduleProxy::setFilter(const QString& text, StatusFilter status) {
    const std::size_t rows = sourceModel() ? static_cast<std::size_t>(sourceModel()->rowCount()) : 0;
    // A longer text holding the one applied, of the same status: the rows it refused stay refused.
    const bool narrower = !isFiltering() && status == applied_.status &&
                          text.contains(applied_.text, Qt::CaseInsensitive) && verdicts_.size() == rows;
    // verdicts_ are complete for applied_ only when no filtering is under way. A row refused for
    // "cu" cannot hold "cu2" either, so only the other rows are asked again.
    coming_.assign(rows, Unknown);
    if (narrower)
        for (std::size_t row = 0; row < rows; ++row)
            if (verdicts_[row] == Refused) coming_[row] = Refused;
    wanted_ = {text, status};
    next_ = 0;
    // The first slice runs at once; when it reaches the end, the filter is applied here and the
    // timer never starts.
    filterSlice();
    if (isFiltering()) slices_->start();
}

void ScheduleProxy::filterSlice() {
    QElapsedTimer spent;
    spent.start();
    for (; next_ < coming_.size(); ++next_) {
        Verdict& verdict = coming_[next_];
        if (verdict == Unknown) verdict = accepts(static_cast<int>(next_), wanted_) ? Accepted : Refused;
        // The clock is read only once every 64 rows, so at sliceMs_ 0 each slice takes 64 rows.
        // The row just decided is counted before returning, since the loop's own step is skipped.
        if (next_ % 64 == 63 && spent.elapsed() >= sliceMs_) {
            ++next_;
            return;
        }
    }
    slices_->stop();
    applied_ = wanted_;
    verdicts_ = std::move(coming_);
    // Emptied here so that isFiltering() turns false.
    coming_.clear();
    // One change of layout, not a removal or insertion for every run of rows the filter changed.
    invalidate();
}

bool ScheduleProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto row = static_cast<std::size_t>(sourceRow);
    // Rows not yet decided (changed or added since) are asked by the applied filter, not the one
    // being worked through.
    if (row < verdicts_.size() && verdicts_[row] != Unknown) return verdicts_[row] == Accepted;
    return accepts(sourceRow, applied_);
}

bool ScheduleProxy::accepts(int sourceRow, const Filter& filter) const {
    const QAbstractItemModel* model = sourceModel();
    if (filter.status != StatusFilter::All) {
        const QModelIndex first = model->index(sourceRow, 0);
        const auto status = static_cast<RowStatus>(first.data(ScheduleModel::StatusRole).toInt());
        // The drop and the checks by their own results: a row failing a check with its drop above
        // the permitted is in both.
        const bool source = first.data(ScheduleModel::SourceRole).toBool();  // neither rejected nor sized
        // Sized is the remaining case: a row limited by voltage drop or by current capacity.
        const bool accepted = filter.status == StatusFilter::Rejected ? status == RowStatus::Rejected && !source
                              : filter.status == StatusFilter::DropAbove
                                  ? first.data(ScheduleModel::DropAboveRole).toBool()
                              : filter.status == StatusFilter::CheckFailed
                                  ? first.data(ScheduleModel::CheckFailedRole).toBool()
                                  : status == RowStatus::VoltageDrop || status == RowStatus::CurrentCapacity;
        if (!accepted) return false;
    }
    // The text is looked for in every column's display text; an empty text accepts every row of
    // the status.
    if (filter.text.isEmpty()) return true;
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->index(sourceRow, column).data().toString().contains(filter.text, Qt::CaseInsensitive)) return true;
    return false;
}

void ScheduleProxy::keepSortKeysOf(int column) const {
    if (column != keyColumn_) {
        keys_.clear();
        keyColumn_ = column;
    }
    // Growing keeps the known keys and adds unknown ones; it runs on each comparison, so it
    // follows the row count.
    keys_.resize(static_cast<std::size_t>(sourceModel()->rowCount()));
}

const ScheduleProxy::SortKey& ScheduleProxy::sortKey(const QModelIndex& index) const {
    SortKey& key = keys_[static_cast<std::size_t>(index.row())];
    if (!key.known) {
        const QVariant value = index.data(sortRole());
        // Only a double counts as a number; a value of any other type is compared as its text.
        key.number = value.typeId() == QMetaType::Double;
        key.value = key.number ? value.toDouble() : 0;
        key.text = key.number ? QString() : value.toString();
        key.known = true;
    }
    return key;
}

bool ScheduleProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    keepSortKeysOf(left.column());
    const SortKey& a = sortKey(left);
    const SortKey& b = sortKey(right);
    if (a.number && b.number) return a.value < b.value;
    // One number and one text: the number comes first.
    if (a.number != b.number) return a.number;
    return QString::localeAwareCompare(a.text, b.text) < 0;
}

}  // namespace cablecalc

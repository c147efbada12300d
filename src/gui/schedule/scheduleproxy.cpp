#include "gui/schedule/scheduleproxy.h"

#include "core/schedule/rowsizer.h"
#include "gui/schedule/schedulemodel.h"

namespace cablecalc {

ScheduleProxy::ScheduleProxy(QObject* parent) : QSortFilterProxyModel(parent) { setSortRole(ScheduleModel::SortRole); }

void ScheduleProxy::setFilter(const QString& text, StatusFilter status) {
    text_ = text;
    status_ = status;
    invalidateRowsFilter();
}

bool ScheduleProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* model = sourceModel();
    if (status_ != StatusFilter::All) {
        const QModelIndex first = model->index(sourceRow, 0, sourceParent);
        const auto status = static_cast<RowStatus>(first.data(ScheduleModel::StatusRole).toInt());
        // The drop and the checks by their own results: a row failing a check with its drop above
        // the permitted is in both.
        const bool accepted = status_ == StatusFilter::Rejected    ? status == RowStatus::Rejected
                              : status_ == StatusFilter::DropAbove ? first.data(ScheduleModel::DropAboveRole).toBool()
                              : status_ == StatusFilter::CheckFailed
                                  ? first.data(ScheduleModel::CheckFailedRole).toBool()
                                  : status == RowStatus::VoltageDrop || status == RowStatus::CurrentCapacity;
        if (!accepted) return false;
    }
    if (text_.isEmpty()) return true;
    for (int column = 0; column < model->columnCount(sourceParent); ++column)
        if (model->index(sourceRow, column, sourceParent).data().toString().contains(text_, Qt::CaseInsensitive))
            return true;
    return false;
}

bool ScheduleProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(sortRole()), b = right.data(sortRole());
    const bool aNumber = a.typeId() == QMetaType::Double, bNumber = b.typeId() == QMetaType::Double;
    if (aNumber && bNumber) return a.toDouble() < b.toDouble();
    if (aNumber != bNumber) return aNumber;
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

}  // namespace cablecalc

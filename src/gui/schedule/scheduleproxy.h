#pragma once
// Sorting and filtering of the schedule's view; the file's row order stays as it is.

#include <QSortFilterProxyModel>

namespace cablecalc {

class ScheduleProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class StatusFilter { All, Sized, DropAbove, Rejected, CheckFailed };

    explicit ScheduleProxy(QObject* parent = nullptr);

    // Rows holding `text` in any cell (letter case ignored), of the given status.
    void setFilter(const QString& text, StatusFilter status);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // By the model's sort values: numbers as numbers, texts in the desktop's order, numbers first.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString text_;
    StatusFilter status_ = StatusFilter::All;
};

}  // namespace cablecalc

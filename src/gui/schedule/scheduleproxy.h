#pragma once
// Sorting and filtering of the schedule's view; the file's row order stays as it is.

#include <QSortFilterProxyModel>

#include <vector>

class QTimer;

namespace cablecalc {

class ScheduleProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class StatusFilter { All, Sized, DropAbove, Rejected, CheckFailed };

    explicit ScheduleProxy(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    // Rows holding `text` in any cell (letter case ignored), of the given status. A large table
    // is gone through a slice at a time between events, so the window answers meanwhile; the
    // rows shown change once all are gone through (at once when that is quick).
    void setFilter(const QString& text, StatusFilter status);
    bool isFiltering() const { return !coming_.empty(); }
    // How long filtering may hold the window between two events; at 0, a few dozen rows each time.
    void setFilterSlice(qint64 ms) { sliceMs_ = ms; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // By the model's sort values: numbers as numbers, texts in the desktop's order, numbers first.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    struct Filter {
        QString text;
        StatusFilter status = StatusFilter::All;
    };
    // A row's sort value in the sort column, read once per sort and kept until the row changes.
    struct SortKey {
        bool known = false, number = false;
        double value = 0;
        QString text;
    };
    enum Verdict : signed char { Unknown = -1, Refused, Accepted };

    bool accepts(int sourceRow, const Filter& filter) const;
    void filterSlice();
    void keepSortKeysOf(int column) const;  // sized to the rows, forgotten for another column
    const SortKey& sortKey(const QModelIndex& index) const;
    // What is kept of rows `first` to `last` forgotten (every row when `last` is before `first`).
    void forgetRows(int first, int last);
    void rowsAdded(int first, int last);
    void rowsTaken(int first, int last);

    Filter applied_, wanted_;
    // By source row: applied_'s verdicts, and wanted_'s while it is being applied (empty when
    // not); rows before next_ are gone through.
    std::vector<Verdict> verdicts_, coming_;
    std::size_t next_ = 0;
    qint64 sliceMs_ = 20;
    QTimer* slices_;
    mutable std::vector<SortKey> keys_;  // by source row, of keyColumn_
    mutable int keyColumn_ = -1;
    std::vector<QMetaObject::Connection> watching_;
};

}  // namespace cablecalc

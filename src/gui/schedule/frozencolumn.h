#pragma once
// The table's first shown column (the circuit) kept in view when the table scrolls sideways:
// a second view over the same rows and selection, laid over the table's left edge, following
// the table's columns, widths, scrolling and sorting.

#include <QTableView>

namespace cablecalc {

class FrozenColumn : public QTableView {
    Q_OBJECT
public:
    // Made after `table` has its model.
    explicit FrozenColumn(QTableView* table);

    // The model column shown; -1 when the table shows none.
    int column() const { return column_; }
    // The width the column covers at the table's left edge.
    int coveredWidth() const { return column_ < 0 ? 0 : table_->columnWidth(column_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the table's first shown column and its width again.
    void follow();
    // Over the table's first column, header included.
    void place();
    void sortAsClicked(int column);

    QTableView* table_;
    int column_ = -1;
};

}  // namespace cablecalc

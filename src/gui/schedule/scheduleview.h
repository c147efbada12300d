#pragma once
// The schedule's table as a spreadsheet edits it: type to replace, F2 or Enter to edit,
// Delete clears, Enter moves down, and the commands on cell blocks and rows. The view shows
// the rows sorted and filtered; every change is made in file rows through the model.

#include <QTableView>

#include <vector>

namespace cablecalc {

class FrozenColumn;
class ScheduleModel;
class ScheduleProxy;
class SchedulePasting;
struct PasteRequest;

class ScheduleView : public QTableView {
    Q_OBJECT
public:
    ScheduleView(ScheduleModel* model, ScheduleProxy* proxy, QWidget* parent = nullptr);
    ~ScheduleView() override;

    // The file row of the current cell; -1 for none.
    int currentFileRow() const;
    // The file rows of the selection, in file order.
    std::vector<int> selectedFileRows() const;
    // Makes a file row current (shown when filtered out only after the filter lets it in).
    void goToFileRow(int row, int column = 0);

    QString copyText() const;  // the selected block as tab-separated text
    void copy() const;
    void cut();
    void paste();
    // A large block is made ready in the background, the model holding its changes meanwhile:
    // pasteStarted(), then pasteFinished() once it is in (or refused).
    void pasteText(const QString& text);
    bool isPasting() const { return pasting_ != nullptr; }
    // Stops a paste being made ready, pasting nothing.
    void cancelPaste();
    void clearCells();
    void fillDown();
    // An empty row above the current one, or below it; at the end when there is none.
    void insertRow(bool below = false);
    void duplicateRows();
    void deleteRows();
    // The columns in the order the view shows them first: the circuit, then the results people
    // issue (status, size to install, recommendation, runs, drop, current), then the inputs,
    // then the other results. File columns (logical), each once.
    std::vector<int> firstColumnOrder() const;
    // Shows the columns in that order, by the header's visual order: the model and the file keep theirs.
    void showResultsFirst();

    // The next cell after the current one (in view order) whose text holds `text`; false when none.
    bool findNext(const QString& text);

    // The first shown column, kept in view when the table scrolls sideways.
    FrozenColumn* frozenColumn() const { return frozen_; }
    // Brings the cell into view, never under the frozen column.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
signals:
    void pasteStarted(cablecalc::SchedulePasting* pasting);
    void pasteFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    struct Block {
        int top = 0, bottom = -1;  // view rows
        std::vector<int> columns;  // the selected model columns, in the order shown
        bool empty() const { return bottom < top || columns.empty(); }
    };
    Block selectedBlock() const;
    int fileRow(int viewRow) const;
    // The model columns in the order shown, the hidden ones left out.
    std::vector<int> shownColumns() const;
    // `lines`: as many as the text has at most.
    PasteRequest pasteRequest(const QString& text, qsizetype lines) const;
    void finishPaste();

    ScheduleModel* model_;
    ScheduleProxy* proxy_;
    FrozenColumn* frozen_ = nullptr;
    SchedulePasting* pasting_ = nullptr;
};

}  // namespace cablecalc

#pragma once
// The working window: the sheet and the chart of the last successful Go!, kept up to date
// on every Go!, saying plainly when nothing was calculated yet or when the main window's
// fields were changed since. A window of its own beside the main window, never above it.

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QVBoxLayout;

namespace cablecalc {

class ChartView;
class LastCalculation;
struct MainFields;

class WorkingWindow : public QMainWindow {
    Q_OBJECT
public:
    // `fields` gives the main window's fields as they are now; the window first opens
    // beside `mainWindow`, which does not own it.
    WorkingWindow(const LastCalculation& last, std::function<MainFields()> fields, QWidget* mainWindow);

    enum class State { NothingCalculated, Current, FieldsChanged };
    State state() const { return state_; }

    // Visible and in front; when already visible only brought to the front. The first time,
    // beside the main window and as large as the screen leaves room for.
    void showWindow();
    // Looks again whether the fields still are those of the last calculation.
    void fieldsMayHaveChanged();

    QLabel* status;
    QPlainTextEdit* sheet;
    ChartView* chart;
    QPushButton* exportButton;
    QPushButton* closeButton;

signals:
    void exportRequested();

private:
    void showCalculation();
    State stateNow() const;
    void showState();
    void placeBesideMainWindow();
    int sheetWidth() const;

    const LastCalculation& last_;
    std::function<MainFields()> fields_;
    State state_ = State::NothingCalculated;
    QPointer<QWidget> mainWindow_;
    QSplitter* split_;
    QVBoxLayout* layout_;
    bool placed_ = false;
};

// Where a window opens beside another, `main`, on a screen whose free area is `avail`, all
// as frame geometries: on the side with more room, as large as `wanted` and that room allow,
// never narrower than `minimumWidth` nor outside the screen. Only a screen with no room for
// that beside `main` puts the window partly over it, at the screen's edge.
QRect besideWindow(const QRect& avail, const QRect& main, const QSize& wanted, int minimumWidth);

// The status line's texts.
inline constexpr const char* NothingCalculatedText = "Nothing calculated yet: fill in the fields and press Go!";
QString currentText(const LastCalculation& last);
QString fieldsChangedText(const LastCalculation& last);

}  // namespace cablecalc

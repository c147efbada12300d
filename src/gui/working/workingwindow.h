#pragma once
// The working window: the sheet and the chart of the last successful Go!, kept up to date
// on every Go!, saying plainly when nothing was calculated yet or when the main window's
// fields were changed since. Shown without being modal.

#include <QDialog>

#include <functional>

class QChartView;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace cablecalc {

class LastCalculation;
struct MainFields;

class WorkingWindow : public QDialog {
    Q_OBJECT
public:
    // `fields` gives the main window's fields as they are now.
    WorkingWindow(const LastCalculation& last, std::function<MainFields()> fields, QWidget* parent);

    enum class State { NothingCalculated, Current, FieldsChanged };
    State state() const { return state_; }

    // Visible and in front; when already visible only brought to the front.
    void showWindow();
    // Looks again whether the fields still are those of the last calculation.
    void fieldsMayHaveChanged();

    QLabel* status;
    QPlainTextEdit* sheet;
    QChartView* chart;
    QLabel* legend;
    QPushButton* exportButton;
    QPushButton* closeButton;

signals:
    void exportRequested();

private:
    void showCalculation();
    State stateNow() const;
    void showState();

    const LastCalculation& last_;
    std::function<MainFields()> fields_;
    State state_ = State::NothingCalculated;
};

// The status line's texts.
inline constexpr const char* NothingCalculatedText = "Nothing calculated yet: fill in the fields and press Go!";
QString currentText(const LastCalculation& last);
QString fieldsChangedText(const LastCalculation& last);

}  // namespace cablecalc

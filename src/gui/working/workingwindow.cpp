/*
 * Builds the working window: a status line, a splitter with a read-only fixed-width sheet and a
 * scrollable chart, and buttons below. Each recorded signal of the shared LastCalculation refills
 * the sheet and the chart and works out the state again. fieldsMayHaveChanged only works out the
 * state again, against what the fields callback returns now, and rewrites the status when it
 * differs. showWindow places the window once, beside the main window, with the panes side by side
 * or stacked as the room allows.
 */
#include "gui/working/workingwindow.h"

#include "core/mainfields.h"
#include "core/working/chartsvg.h"
#include "gui/working/chartview.h"
#include "gui/working/lastcalculation.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace cablecalc {

namespace {

// Hours, minutes and seconds, on a 24-hour clock.
QString goTime(const LastCalculation& last) { return last.time().toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

QString currentText(const LastCalculation& last) {
    return QStringLiteral("The working of the Go! at %1.").arg(goTime(last));
}

QString fieldsChangedText(const LastCalculation& last) {
    return QStringLiteral(
               "The fields were changed since the Go! at %1: this working does not show them. "
               "Press Go! to calculate them.")
        .arg(goTime(last));
}

// With no parent this is a top-level window of its own; a QPointer holds the main window, so a
// deleted one reads as null.
WorkingWindow::WorkingWindow(const LastCalculation& last, std::function<MainFields()> fields, QWidget* mainWindow)
    : QMainWindow(nullptr), last_(last), fields_(std::move(fields)), mainWindow_(mainWindow) {
    setWindowTitle(QStringLiteral("Working"));

    status = new QLabel(this);
    status->setWordWrap(true);
    status->setTextFormat(Qt::PlainText);
    // The label is read out by its text: the state.

    sheet = new QPlainTextEdit(this);
    sheet->setReadOnly(true);
    // The sheet's lines are laid out as they stand: a narrow window scrolls them sideways.
    sheet->setLineWrapMode(QPlainTextEdit::NoWrap);
    sheet->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    sheet->setAccessibleName(QStringLiteral("Calculation sheet"));

    chart = new ChartView(this);
    chart->setAccessibleName(QStringLiteral("Chart of the sizes"));
    auto* chartArea = new QScrollArea(this);
    chartArea->setWidget(chart);
    chartArea->setWidgetResizable(true);
    chartArea->setAccessibleName(QStringLiteral("Chart"));

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->addWidget(sheet);
    split_->addWidget(chartArea);
    split_->setChildrenCollapsible(false);

    auto* buttons = new QDialogButtonBox(this);
    exportButton = buttons->addButton(QStringLiteral("Export Sheet as PDF..."), QDialogButtonBox::ActionRole);
    closeButton = buttons->addButton(QDialogButtonBox::Close);
    exportButton->setAccessibleName(QStringLiteral("Export Sheet as PDF"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    buttons->setAccessibleName(QStringLiteral("Sheet actions"));
    connect(exportButton, &QPushButton::clicked, this, &WorkingWindow::exportRequested);
    // Close and Escape only hide the window, so its contents and placement remain for the next
    // showWindow.
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::hide);

    auto* body = new QWidget(this);
    layout_ = new QVBoxLayout(body);
    layout_->addWidget(status);
    layout_->addWidget(split_, 1);
    layout_->addWidget(buttons);
    setCentralWidget(body);

    // Connected before the first showCalculation, so a calculation recorded before this window
    // existed shows at once.
    connect(&last_, &LastCalculation::recorded, this, &WorkingWindow::showCalculation);
    showCalculation();
}

void WorkingWindow::showWindow() {
    // Only the first showing places the window; later ones keep wherever it was moved to.
    if (!placed_) placeBesideMainWindow();
    placed_ = true;
    show();
    raise();
    activateWindow();
}

// The width of the sheet's 80-column lines, with the frame and a scroll bar.
int WorkingWindow::sheetWidth() const {
    // For example, 8 pixels per character, a 1 pixel frame and a 15 pixel scroll bar give 640 + 2
    // + 15 + 8 = 665.
    return sheet->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('0'))) + 2 * sheet->frameWidth() +
           sheet->verticalScrollBar()->sizeHint().width() + 8;
}

// Example: avail is 1920 wide from x 0, main spans x 0 to 1611, wanted is 1200 wide and the
// minimum is 480. rightRoom 300 beats leftRoom -8, the width is raised to 480, and x = min(1620,
// 1440) = 1440, partly over main.
QRect besideWindow(const QRect& avail, const QRect& main, const QSize& wanted, int minimumWidth) {
    constexpr int Gap = 8;
    const int rightRoom = avail.right() - main.right() - Gap;
    const int leftRoom = main.left() - avail.left() - Gap;
    const bool onRight = rightRoom >= leftRoom;
    const int least = std::min(minimumWidth, avail.width());
    const int width =
        std::clamp(std::max(rightRoom, leftRoom), least, std::max(least, std::min(wanted.width(), avail.width())));
    const int height = std::min(wanted.height(), avail.height());
    const int x = onRight ? std::min(main.right() + 1 + Gap, avail.right() + 1 - width)
                          : std::max(main.left() - Gap - width, avail.left());
    // Aligned with main's top, but moved up so the window ends inside the free area; the height
    // never exceeds the area's.
    const int y = std::clamp(main.top(), avail.top(), avail.bottom() + 1 - height);
    return {x, y, width, height};
}

// The sheet and the chart side by side where the room beside the main window takes the chart
// at two thirds of its size next to the sheet's lines; otherwise the chart under the sheet.
void WorkingWindow::placeBesideMainWindow() {
    const QScreen* screen = mainWindow_ ? mainWindow_->screen() : this->screen();
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    // With no main window, a zero-size rectangle at the free area's top left leaves all the room
    // on its right.
    const QRect main = mainWindow_ ? mainWindow_->frameGeometry() : QRect(avail.topLeft(), QSize(0, 0));
    // This window's frame is not known before it is first shown: the main window's is alike.
    const QSize frame = mainWindow_ ? main.size() - mainWindow_->geometry().size() : QSize(0, 0);

    const QSize chartSize = chart->sizeHint();
    const int margins = layout_->contentsMargins().left() + layout_->contentsMargins().right();
    // The height that the status line, the buttons, spacing and margins add to the splitter's.
    const int chrome = layout_->sizeHint().height() - split_->sizeHint().height();
    // Narrower than this, the sheet and the chart are hard to use: rather partly over the main window.
    constexpr int UsableWidth = 480;
    const int minimumWidth = std::max(minimumSizeHint().width(), UsableWidth) + frame.width();
    const QSize sideBySide(sheetWidth() + split_->handleWidth() + chartSize.width() + margins + frame.width(),
                           chartSize.height() + chrome + frame.height());
    QRect outer = besideWindow(avail, main, sideBySide, minimumWidth);
    // Needs room for the sheet's lines plus two thirds of the chart: a 665 sheet, a 600 chart and
    // 18 of margins need 1083.
    const bool wide = outer.width() - frame.width() >= sheetWidth() + chartSize.width() * 2 / 3 + margins;
    if (!wide)
        outer =
            besideWindow(avail, main, QSize(chartSize.width() + margins + frame.width(), avail.height()), minimumWidth);
    split_->setOrientation(wide ? Qt::Horizontal : Qt::Vertical);
    // resize takes the size inside the frame while move places the frame, so the frame's extra is
    // taken off here.
    const QSize size = outer.size() - frame;
    resize(size);
    move(outer.topLeft());  // where the frame's top left corner goes
    if (wide) {
        split_->setSizes({sheetWidth(), size.width() - sheetWidth()});
    } else {
        const int panes = size.height() - chrome;
        // The chart is as tall as it asks at the window's width, but at most two thirds of the
        // panes: 600 of 900.
        const int chartHeight = std::min(chart->heightForWidth(size.width() - margins), panes * 2 / 3);
        split_->setSizes({panes - chartHeight, chartHeight});
    }
}

void WorkingWindow::showCalculation() {
    if (const Working* w = last_.working()) {
        // The sheet is headed with the project name the calculation used, not the one in the
        // fields now.
        sheet->setPlainText(QString::fromStdString(composeSheet(*w, last_.fields().projectname)));
        chart->setSvg(chartSvg(*w));
    } else {
        sheet->clear();
        chart->setSvg({});
    }
    state_ = stateNow();
    showState();
}

WorkingWindow::State WorkingWindow::stateNow() const {
    if (!last_.working()) return State::NothingCalculated;
    return last_.changedSince(fields_()) ? State::FieldsChanged : State::Current;
}

void WorkingWindow::fieldsMayHaveChanged() {
    const State now = stateNow();
    if (now == state_) return;
    state_ = now;
    showState();
}

void WorkingWindow::showState() {
    switch (state_) {
        case State::NothingCalculated: status->setText(QString::fromLatin1(NothingCalculatedText)); break;
        case State::Current: status->setText(currentText(last_)); break;
        case State::FieldsChanged: status->setText(fieldsChangedText(last_)); break;
    }
    // A working that no longer matches the fields is shown, but marked.
    QFont font = status->font();
    font.setBold(state_ != State::Current);
    status->setFont(font);
    // A working that is out of date stays usable; the sheet and the chart are disabled only when
    // nothing was calculated.
    sheet->setEnabled(state_ != State::NothingCalculated);
    chart->setEnabled(state_ != State::NothingCalculated);
}

}  // namespace cablecalc

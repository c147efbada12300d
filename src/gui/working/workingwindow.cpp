#include "gui/working/workingwindow.h"

#include "core/mainfields.h"
#include "gui/working/lastcalculation.h"
#include "gui/working/workingchart.h"

#include <QChartView>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <utility>

namespace cablecalc {

namespace {

QString goTime(const LastCalculation& last) { return last.time().toString(QStringLiteral("HH:mm:ss")); }

}  // namespace

QString currentText(const LastCalculation& last) {
    return QStringLiteral("The working of the Go! at %1.").arg(goTime(last));
}

QString fieldsChangedText(const LastCalculation& last) {
    return QStringLiteral("The fields were changed since the Go! at %1: this working does not show them. "
                          "Press Go! to calculate them.")
        .arg(goTime(last));
}

WorkingWindow::WorkingWindow(const LastCalculation& last, std::function<MainFields()> fields, QWidget* parent)
    : QDialog(parent), last_(last), fields_(std::move(fields)) {
    setWindowTitle(QStringLiteral("Working"));
    setModal(false);
    setSizeGripEnabled(true);

    status = new QLabel(this);
    status->setWordWrap(true);
    status->setTextFormat(Qt::PlainText);
    // The two labels are read out by their texts: the state, and the legend's entries.

    sheet = new QPlainTextEdit(this);
    sheet->setReadOnly(true);
    // Tables are narrow; the longer lines of prose wrap.
    sheet->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    sheet->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    sheet->setAccessibleName(QStringLiteral("Calculation sheet"));

    chart = new QChartView(this);
    chart->setRenderHint(QPainter::Antialiasing);
    chart->setAccessibleName(QStringLiteral("Chart of the sizes"));
    chart->setMinimumSize(320, 240);

    legend = new QLabel(this);
    legend->setWordWrap(true);
    legend->setTextFormat(Qt::RichText);

    auto* chartPane = new QWidget(this);
    auto* chartLayout = new QVBoxLayout(chartPane);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(chart, 1);
    chartLayout->addWidget(legend);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(sheet);
    split->addWidget(chartPane);
    split->setChildrenCollapsible(false);

    auto* buttons = new QDialogButtonBox(this);
    exportButton = buttons->addButton(QStringLiteral("Export Sheet as PDF..."), QDialogButtonBox::ActionRole);
    closeButton = buttons->addButton(QDialogButtonBox::Close);
    exportButton->setAccessibleName(QStringLiteral("Export Sheet as PDF"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    buttons->setAccessibleName(QStringLiteral("Sheet actions"));
    connect(exportButton, &QPushButton::clicked, this, &WorkingWindow::exportRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);

    // The sheet as wide as its tables, the chart as wide again; no larger than the screen.
    const int sheetWidth = sheet->fontMetrics().horizontalAdvance(QString(80, QLatin1Char('0')));
    split->setSizes({sheetWidth, sheetWidth});
    QSize size(sheetWidth * 2 + 48, sheetWidth + 120);
    if (const QScreen* screen = this->screen()) size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);

    connect(&last_, &LastCalculation::recorded, this, &WorkingWindow::showCalculation);
    showCalculation();
}

void WorkingWindow::showWindow() {
    show();
    raise();
    activateWindow();
}

void WorkingWindow::showCalculation() {
    QChart* old = chart->chart();
    if (const Working* w = last_.working()) {
        sheet->setPlainText(QString::fromStdString(composeSheet(*w, last_.fields().projectname)));
        chart->setChart(createWorkingChart(*w));
        legend->setText(workingLegendHtml(*w));
    } else {
        sheet->clear();
        chart->setChart(new QChart);
        legend->clear();
    }
    delete old;  // the view does not own a chart it lets go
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
    sheet->setEnabled(state_ != State::NothingCalculated);
    chart->setEnabled(state_ != State::NothingCalculated);
}

}  // namespace cablecalc

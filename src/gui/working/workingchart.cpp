/*
 * Builds the Qt Charts picture of a working and a matching HTML legend. looksOf gives each of the
 * six series its name, colour and legend symbol, taken from the working's figures.
 * createWorkingChart and workingLegendHtml both read the same Looks, so the chart and the legend
 * agree. Each cable size is one category on the bottom axis. The drop bars and the permitted-drop
 * line use the left volt axis, while the rating line, the per-run current line and the capacity
 * markers use the right ampere axis.
 */
#include "gui/working/workingchart.h"

#include "core/working/chartaxes.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QStringList>
#include <QValueAxis>

namespace cablecalc {

namespace {

// Volts in blue-grey, green and red; amperes in dark blue and orange.
const QColor DropColor(0x9d, 0xb7, 0xd5);
const QColor RecommendedColor(0x2e, 0x7d, 0x32);
const QColor PermittedColor(0xc6, 0x28, 0x28);
const QColor RatingColor(0x1f, 0x4e, 0x99);
const QColor CapacityColor(0xef, 0x6c, 0x00);

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Four significant digits: for example, 0.123456 gives 0.1235.
QString number(double value) { return QString::number(value, 'g', 4); }

QString runsOf(std::int32_t runs, const std::string& size) {
    // A single run shows the size alone; 3 runs of size 95 read "3 runs of 95".
    return runs == 1 ? qs(size) : QStringLiteral("%1 runs of %2").arg(runs).arg(qs(size));
}

// How each series is named and drawn; the legend shows the same.
struct Look {
    QString name;
    QColor color;
    QString symbol;
};

struct Looks {
    Look drop, recommended, permitted, rating, perRun, capacity;
};

Looks looksOf(const Working& w) {
    const QString runs = w.recommendedRuns == 1 ? QStringLiteral("1 run") : QStringLiteral("%1 runs").arg(w.recommendedRuns);
    QString drop = QStringLiteral("Voltage drop at %1 (V)").arg(runs);
    const ChartAxis volts = dropAxis(w);
    // Bars taller than the volt axis are cut off by its range, so the name states the limit.
    if (highestDrop(w) > volts.top) drop += QStringLiteral(", cut off above %1 V").arg(number(volts.top));
    const QString bar = QStringLiteral("\u25A0"), dashes = QStringLiteral("\u254D\u254D");
    return {
        {drop, DropColor, bar},
        {QStringLiteral("Recommended: %1").arg(runsOf(w.recommendedRuns, w.recommendedSize)), RecommendedColor, bar},
        {QStringLiteral("Permitted drop %1 V").arg(number(w.allowedDrop)), PermittedColor, dashes},
        {QStringLiteral("Rating (A)"), RatingColor, QStringLiteral("\u2500\u25CF\u2500")},
        {QStringLiteral("Current per run %1 A").arg(number(w.capacityPerRun)), CapacityColor, dashes},
        {QStringLiteral("Chosen by current capacity: %1").arg(runsOf(w.capacityRuns, w.capacitySize)), CapacityColor,
         QStringLiteral("\u25CF")},
    };
}

// A line across the whole width of the category axis at `value`.
QLineSeries* level(const Look& look, double value, qsizetype categories) {
    auto* line = new QLineSeries;
    line->setName(look.name);
    line->append(-0.5, value);
    // Category i sits at x = i, so running from -0.5 to count - 0.5 spans every band: 5 sizes give
    // -0.5 to 4.5.
    line->append(static_cast<double>(categories) - 0.5, value);
    line->setPen(QPen(look.color, 2, Qt::DashLine));
    return line;
}

QBarSet* barSet(const Look& look) {
    auto* set = new QBarSet(look.name);
    set->setColor(look.color);
    set->setBorderColor(look.color.darker(130));
    return set;
}

QValueAxis* valueAxis(const QString& title, const ChartAxis& scale, const QColor& color) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    // Ticks fall at whole multiples of scale.step, from 0 up to scale.top; the axis line takes the
    // colour of its series.
    axis->setRange(0, scale.top);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(scale.step);
    axis->setLabelFormat(QStringLiteral("%g"));
    axis->setLinePenColor(color);
    return axis;
}

void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    // Attaching needs the series already in the chart and the axes already added, which
    // createWorkingChart does before calling this.
    series->attachAxis(x);
    series->attachAxis(y);
}

}  // namespace

QChart* createWorkingChart(const Working& w) {
    const Looks looks = looksOf(w);
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();

    QStringList sizes;
    QBarSet* drops = barSet(looks.drop);
    QBarSet* recommended = barSet(looks.recommended);
    auto* ratings = new QLineSeries;
    auto* capacity = new QScatterSeries;
    for (const ChartRow& row : w.chart) {
        // x is the row's category index, counted before the row's size is appended.
        const double x = static_cast<double>(sizes.size());
        sizes << qs(row.size);
        // Each size has its bar in one of the two sets, so the recommendation stands out.
        *drops << (row.recommended ? 0 : row.dropAtRecommendedRuns);
        *recommended << (row.recommended ? row.dropAtRecommendedRuns : 0);
        ratings->append(x, row.rating);
        // Markers sit on the rating line only at the sizes chosen by current capacity.
        if (row.capacityChoice) capacity->append(x, row.rating);
    }
    auto* bars = new QStackedBarSeries;
    bars->append(drops);
    bars->append(recommended);
    bars->setBarWidth(0.6);

    ratings->setName(looks.rating.name);
    ratings->setPen(QPen(looks.rating.color, 2));
    ratings->setPointsVisible(true);
    capacity->setName(looks.capacity.name);
    capacity->setColor(looks.capacity.color);
    // A 16-wide marker in the capacity colour, bordered in the rating colour, covers the rating
    // point at that size.
    capacity->setBorderColor(looks.rating.color);
    capacity->setMarkerSize(16);

    auto* sizeAxis = new QBarCategoryAxis;
    sizeAxis->append(sizes);
    sizeAxis->setTitleText(QStringLiteral("Size"));
    sizeAxis->setLabelsAngle(-90);
    sizeAxis->setTruncateLabels(false);
    chart->addAxis(sizeAxis, Qt::AlignBottom);
    QValueAxis* voltAxis = valueAxis(QStringLiteral("Voltage drop (V)"), dropAxis(w), PermittedColor);
    chart->addAxis(voltAxis, Qt::AlignLeft);
    QValueAxis* ampAxis = valueAxis(QStringLiteral("Current (A)"), currentAxis(w), RatingColor);
    // Only the volt axis draws grid lines, so two grids never cross.
    ampAxis->setGridLineVisible(false);
    chart->addAxis(ampAxis, Qt::AlignRight);

    const qsizetype count = sizes.size();
    attach(chart, bars, sizeAxis, voltAxis);
    attach(chart, level(looks.permitted, w.allowedDrop, count), sizeAxis, voltAxis);
    attach(chart, ratings, sizeAxis, ampAxis);
    attach(chart, level(looks.perRun, w.capacityPerRun, count), sizeAxis, ampAxis);
    attach(chart, capacity, sizeAxis, ampAxis);
    return chart;
}

QString workingLegendHtml(const Working& w) {
    const Looks looks = looksOf(w);
    QStringList items;
    for (const Look* look : {&looks.drop, &looks.recommended, &looks.permitted, &looks.rating, &looks.perRun,
                             &looks.capacity}) {
        // The name is escaped, then its spaces are made non-breaking, so a name never wraps inside
        // itself.
        const QString name = look->name.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
        items << QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;%3").arg(look->color.name(), look->symbol, name);
    }
    // The ordinary space in the separator is the only place where a long legend can break.
    return items.join(QStringLiteral("&nbsp;&nbsp; "));
}

}  // namespace cablecalc

#include "gui/working/sheetpdf.h"

#include "core/error.h"
#include "core/textfile.h"
#include "gui/working/workingchart.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>

namespace cablecalc {

namespace {

// Device units per inch: the chart lays its texts out at this resolution too, so it is
// drawn into the PDF at the size it measured them.
constexpr int Resolution = 96;
constexpr double MarginMm = 15;
constexpr double ChartAspect = 0.72;  // height / width

// Draws lines down the page, starting a new page where the next one does not fit.
class PageWriter {
public:
    PageWriter(QPagedPaintDevice& device, QPainter& painter)
        : device_(device), painter_(painter), width_(painter.viewport().width()),
          height_(painter.viewport().height()) {}

    double width() const { return width_; }

    void line(const QString& text, const QFont& font) {
        painter_.setFont(font);
        const QFontMetricsF metrics(font, &device_);
        makeRoom(metrics.lineSpacing());
        painter_.drawText(QPointF(0, y_ + metrics.ascent()), text);
        y_ += metrics.lineSpacing();
    }

    void gap(double height) { y_ += height; }

    // A block of `height` on this page, or on a new one when it does not fit; its top.
    double block(double height) {
        makeRoom(height);
        const double top = y_;
        y_ += height;
        return top;
    }

private:
    void makeRoom(double height) {
        if (y_ + height <= height_ || y_ == 0) return;
        device_.newPage();
        y_ = 0;
    }

    QPagedPaintDevice& device_;
    QPainter& painter_;
    double width_;
    double height_;
    double y_ = 0;
};

QFont sansFont(double points, bool bold = false) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The fixed-width font at the largest size up to 9 points at which the longest line fits.
QFont sheetFont(const QStringList& lines, double width, const QPaintDevice& device) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    qsizetype longest = 1;
    for (const QString& line : lines) longest = std::max(longest, line.size());
    font.setPointSizeF(9);
    const double advance = QFontMetricsF(font, &device).horizontalAdvance(QLatin1Char('0'));
    const double fitting = 9 * width / (advance * static_cast<double>(longest));
    font.setPointSizeF(std::clamp(fitting, 5.0, 9.0));
    return font;
}

// The legend under the chart, wrapped to its width; its height.
double legendHeight(QTextDocument& legend, const Working& working, double width) {
    legend.setDefaultFont(sansFont(9));
    legend.setHtml(workingLegendHtml(working));
    legend.setTextWidth(width);
    return legend.size().height();
}

void paintChart(QPainter& painter, const Working& working, const QRectF& target) {
    QGraphicsScene scene;
    QChart* chart = createWorkingChart(working);
    scene.addItem(chart);  // the scene owns it
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setGeometry(QRectF(QPointF(0, 0), target.size()));
    scene.render(&painter, target, QRectF(QPointF(0, 0), target.size()));
}

}  // namespace

QString programLine() { return QStringLiteral("cablecalc " CABLECALC_VERSION); }

void paintSheet(QPagedPaintDevice& device, const SheetContent& content) {
    QPainter painter(&device);
    if (!painter.isActive()) throw Error("The PDF could not be started");
    PageWriter page(device, painter);

    page.line(QStringLiteral("Calculation sheet"), sansFont(16, true));
    page.gap(4);
    const QFont small = sansFont(10);
    page.line(QStringLiteral("%1    Date: %2").arg(programLine(), content.date.toString(Qt::ISODate)), small);
    page.line(QStringLiteral("Project: %1").arg(QString::fromStdString(content.projectName)), small);
    page.gap(12);

    const QStringList lines =
        QString::fromStdString(composeSheet(content.working, content.projectName)).split(QLatin1Char('\n'));
    const QFont mono = sheetFont(lines, page.width(), device);
    for (const QString& line : lines) page.line(line, mono);

    page.gap(12);
    const double chartHeight = page.width() * ChartAspect;
    QTextDocument legend;
    legend.setDocumentMargin(0);
    const double legendSpace = legendHeight(legend, content.working, page.width());
    const double top = page.block(chartHeight + legendSpace);
    paintChart(painter, content.working, QRectF(0, top, page.width(), chartHeight));
    painter.save();
    painter.translate(0, top + chartHeight);
    legend.drawContents(&painter);
    painter.restore();
}

void writeSheetPdf(const QString& path, const SheetContent& content) {
    checkFileName(path.toStdString());
    QSaveFile file(path);
    const auto fail = [&] { throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString()); };
    if (!file.open(QIODevice::WriteOnly)) fail();
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(Resolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
        pdf.setCreator(programLine());
        pdf.setTitle(QStringLiteral("Calculation sheet: %1").arg(QString::fromStdString(content.projectName)));
        paintSheet(pdf, content);
    }
    if (!file.commit()) fail();
}

}  // namespace cablecalc

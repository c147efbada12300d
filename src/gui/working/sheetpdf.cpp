/*
 * Draws the calculation sheet onto a paged device and writes it out as a PDF. writeSheetPdf sets
 * up an A4 portrait QPdfWriter over an in-memory buffer and calls paintSheet. paintSheet lays out
 * the title, the program line, the project, each section and then the chart, from top to bottom,
 * through a PageWriter. PageWriter tracks the running vertical position and starts a new page when
 * the next piece would not fit.
 */
#include "gui/working/sheetpdf.h"
#include "version.h"

#include "core/error.h"
#include "core/fileio.h"
#include "core/working/chartsvg.h"
#include "gui/working/chartview.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <algorithm>
#include <vector>

namespace cablecalc {

namespace {

// Device units per inch.
constexpr int Resolution = 96;
constexpr double MarginMm = 15;

QString qs(const std::string& text) { return QString::fromStdString(text); }

QFont sansFont(double points, bool bold = false) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Writes down the page, starting a new page where the next piece does not fit.
class PageWriter {
public:
    // The page's width and height are read once from the viewport, in device units at Resolution
    // per inch; every position below is measured from its top left.
    PageWriter(QPagedPaintDevice& device, QPainter& painter)
        : device_(device),
          painter_(painter),
          width_(painter.viewport().width()),
          height_(painter.viewport().height()) {}

    double width() const { return width_; }

    // A paragraph wrapped at the page's width.
    void paragraph(const QString& text, const QFont& font, double indent = 0) {
        painter_.setFont(font);
        const QRectF room(indent, 0, width_ - indent, height_);
        // The text is measured against a room as tall as a page, so the resulting height is the
        // wrapped text's own.
        const double height = painter_.boundingRect(room, Qt::TextWordWrap, text).height();
        const double top = block(height);
        painter_.drawText(room.translated(0, top), Qt::TextWordWrap, text);
    }

    // A table row: each cell at its column's left edge.
    void row(const std::vector<std::string>& cells, const std::vector<double>& lefts, const QFont& font) {
        painter_.setFont(font);
        const QFontMetricsF metrics(font, &device_);
        // Each row takes one line of the font's spacing, and its text sits on a baseline one
        // ascent below the row's top.
        const double top = block(metrics.lineSpacing());
        for (std::size_t i = 0; i < cells.size(); ++i)
            painter_.drawText(QPointF(lefts[i], top + metrics.ascent()), qs(cells[i]));
    }

    // No page break here: a gap running past the bottom only makes the next block start a new
    // page.
    void gap(double height) { y_ += height; }

    // Room for `height` on this page, or on a new one when it does not fit; its top.
    double block(double height) {
        // The y_ > 0 test keeps a piece taller than a page from producing a blank page; such a
        // piece starts at the top and runs over. With height_ 1000 and y_ 900, a block of 150
        // starts page two at 0.
        if (y_ + height > height_ && y_ > 0) {
            device_.newPage();
            y_ = 0;
        }
        const double top = y_;
        y_ += height;
        return top;
    }

private:
    QPagedPaintDevice& device_;
    QPainter& painter_;
    double width_;
    double height_;
    double y_ = 0;
};

// The left edge of each column of a table: the widest cell of the column and a gap.
std::vector<double> columnLefts(std::span<const SheetRow> rows, const QFont& font, const QFont& headerFont,
                                double indent, const QPaintDevice& device) {
    std::vector<double> widths;
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        const QFontMetricsF metrics(row->header ? headerFont : font, &device);
        // Rows may have different cell counts; the table gets as many columns as its longest row.
        widths.resize(std::max(widths.size(), row->cells.size()));
        for (std::size_t i = 0; i < row->cells.size(); ++i)
            widths[i] = std::max(widths[i], metrics.horizontalAdvance(qs(row->cells[i])));
    }
    // For example, widths 40 and 60 with a gap of 15 and an indent of 10 give left edges at 10 and
    // 65.
    const double gap = QFontMetricsF(font, &device).horizontalAdvance(QStringLiteral("mmm"));
    std::vector<double> lefts;
    double left = indent;
    for (const double width : widths) {
        lefts.push_back(left);
        left += width + gap;
    }
    return lefts;
}

void paintSection(PageWriter& page, const SheetSection& section, const QPaintDevice& device) {
    const QFont text = sansFont(9.5);
    const QFont bold = sansFont(9.5, true);
    // Formulas keep their columns: a continued one lines up under its first line.
    QFont formula = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    formula.setPointSizeF(9.5);
    const double indent = QFontMetricsF(text, &device).horizontalAdvance(QStringLiteral("mm"));
    page.gap(8);
    page.paragraph(qs(section.title), sansFont(11, true));
    page.gap(2);
    for (const SheetBlock& block : sheetBlocks(section)) {
        if (!block.table) {
            // A block that is not a table is drawn from its first row's first cell, as one wrapped
            // paragraph.
            const SheetRow& line = block.rows.front();
            page.paragraph(qs(line.cells.front()), line.formula ? formula : text, indent);
            continue;
        }
        const std::vector<double> lefts = columnLefts(block.rows, text, bold, indent, device);
        // All rows of a table share the same column edges, with header rows measured in bold.
        for (const SheetRow& row : block.rows) page.row(row.cells, lefts, row.header ? bold : text);
    }
}

// The chart under its heading, both on one page, the chart as vectors across the page's width.
void paintChartWithHeading(PageWriter& page, QPainter& painter, const Working& working) {
    QSvgRenderer chart(QByteArray::fromStdString(chartSvg(working)));
    // An unreadable chart stops the sheet with Error before its heading is drawn.
    if (!chart.isValid()) throw Error("The chart could not be drawn");
    const QString heading =
        QStringLiteral("Sizes of %1, %2").arg(qs(working.cableType).trimmed(), qs(working.laying).toLower());
    painter.setFont(sansFont(11, true));
    // The heading is measured without wrapping, in a room 1000 units tall, plus 6 units of space
    // before the chart.
    const double headingHeight = painter.boundingRect(QRectF(0, 0, page.width(), 1000), 0, heading).height() + 6;
    const QSizeF natural = chart.viewBoxF().size();
    // The chart fills the page width: a 600 by 400 view box on a page 700 wide is about 466.7
    // tall.
    const double chartHeight = page.width() * natural.height() / natural.width();

    page.gap(12);
    // The heading and the chart reserve a single block, so they move to a new page together.
    const double top = page.block(headingHeight + chartHeight);
    painter.drawText(QRectF(0, top, page.width(), headingHeight), 0, heading);
    paintFitted(chart, painter, QRectF(0, top + headingHeight, page.width(), chartHeight));
}

}  // namespace

// Adjacent string literals join, so the version macro becomes part of the text.
QString programLine() { return QStringLiteral("cablecalc " CABLECALC_VERSION); }

void paintSheet(QPagedPaintDevice& device, const SheetContent& content) {
    QPainter painter(&device);
    // An inactive painter means the device could not begin; nothing has been drawn yet.
    if (!painter.isActive()) throw Error("The PDF could not be started");
    PageWriter page(device, painter);

    page.paragraph(QStringLiteral("Calculation sheet"), sansFont(16, true));
    page.gap(4);
    const QFont small = sansFont(10);
    page.paragraph(QStringLiteral("%1, %2").arg(programLine(), content.date.toString(Qt::ISODate)), small);
    if (!content.projectName.empty()) page.paragraph(QStringLiteral("Project: %1").arg(qs(content.projectName)), small);
    for (const SheetSection& section : sheetSections(content.working)) paintSection(page, section, device);
    paintChartWithHeading(page, painter, content.working);
}

void writeSheetPdf(const QString& path, const SheetContent& content) {
    // A bad file name fails before any drawing is done.
    checkFileName(path.toStdString());
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(Resolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
        pdf.setCreator(programLine());
        pdf.setTitle(QStringLiteral("Calculation sheet: %1").arg(qs(content.projectName)));
        paintSheet(pdf, content);
    }
    // The file is touched only here, with the whole PDF written at once.
    replaceFile(path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace cablecalc

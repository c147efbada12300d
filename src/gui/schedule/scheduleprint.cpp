/*
 * Lays out the schedule table and paints it onto paged devices, for printing and for PDF. Pages
 * takes the rows in the order the view shows them and the chosen columns. It picks the first of
 * three font sizes at which all columns' least widths fit one page width, splits the columns into
 * bands that fit, and narrows each band's widths. It then breaks the rows into page groups using
 * each row's tallest height across the bands. Every page is one band of one row group, under a
 * two-line running head and a repeated header row. layOut() has to run before pageCount() or
 * paintPage().
 */
#include "gui/schedule/scheduleprint.h"

#include "core/fileio.h"
#include "gui/schedule/schedulemodel.h"

#include <QAbstractProxyModel>
#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QIcon>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace cablecalc {
namespace {

constexpr double FontSizes[] = {8, 7.5, 7};  // pt: the first at which every column fits, else the least
constexpr double Padding = 2.0;              // pt, around a cell's text
constexpr double MaxColumnWidth = 150;       // pt: a longer text wraps
constexpr double IconSize = 6.5;             // pt
constexpr double Margin = 28;                // pt
constexpr double Slack = 1;                  // pt a column has beyond its widest word, against rounding

// Measuring and drawing both use this option, so the measured heights match the drawn text.
QTextOption wrapping(Qt::Alignment align) {
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The height of `text` in `width`, wrapped as it is drawn.
double wrappedHeight(const QFont& font, const QPaintDevice& device, double width, const QString& text) {
    QTextLayout layout(text, font, &device);
    layout.setTextOption(wrapping(Qt::AlignLeft));
    layout.beginLayout();
    double height = 0;
    // Lines are created until the text runs out; each is given the width, and the height is the
    // sum of their heights.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// A word that holds a letter may break anywhere when no column is wide enough for it; a
// figure never does.
bool breakable(const QString& word) {
    // For example, "Cu/PVC" may break, while "1234.5" is always kept whole.
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

// All lengths are in device pixels. Widths are kept by model column, rows by their index in the
// shown order.
class Pages {
public:
    // `page`: the paint rectangle in the device's pixels, `dpi` their resolution.
    Pages(QPainter& painter, QPaintDevice& device, const SchedulePrint& print, QRectF page, double dpi)
        : painter_(painter), device_(device), print_(print), model_(print.model), page_(page), k_(dpi / 72) {
        columns_ = print.columns;
        // No chosen columns means every model column, the result and network columns included.
        if (columns_.empty())
            for (int c = 0; c < model_.columnCount(); ++c) columns_.push_back(c);
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(&print.shown);
        // Rows are mapped through the proxy so the print follows the view's sort and filter; with
        // no proxy, the shown rows are taken as file rows.
        fileRows_.resize(print.shown.rowCount());
        for (int r = 0; r < print.shown.rowCount(); ++r)
            fileRows_[r] = proxy ? proxy->mapToSource(proxy->index(r, 0)).row() : r;
    }

    void layOut() {
        // Every size is measured again, since text widths scale with the font.
        for (const double size : FontSizes) {
            setFontSize(size);
            measureColumns();
            // The test is against the least widths of all columns together, not of one band. If no
            // size passes, the last, 7 pt, stays.
            if (total(least_, columns_) <= page_.width()) break;
        }
        makeBands();
        // The running head is two lines of 1.2 font heights each, so 2.6 leaves a gap of 0.2 line
        // above the header row.
        headHeight_ = 2.6 * QFontMetricsF(font_, &device_).height();
        headerHeight_ = 0;
        // The header's height is the tallest over all bands, so every page's header row is equally
        // high.
        for (std::size_t b = 0; b < bands_.size(); ++b) headerHeight_ = std::max(headerHeight_, rowHeight(-1, b));
        heights_.resize(fileRows_.size());
        rowPageStarts_ = {0};
        const double top = page_.top() + headHeight_ + headerHeight_;
        double y = top;
        for (int i = 0; i < fileRows_.size(); ++i) {
            double h = 0;
            // A row's height is its tallest over all bands, so every band page of a group holds
            // the same rows.
            for (std::size_t b = 0; b < bands_.size(); ++b) h = std::max(h, rowHeight(fileRows_[i], b));
            heights_[i] = h;
            // A row that does not fit starts a new group, unless it is already the group's first
            // row, so every group holds at least one row.
            if (y + h > page_.bottom() && i > rowPageStarts_.back()) {
                rowPageStarts_.push_back(i);
                y = top;
            }
            y += h;
        }
    }

    // With 3 row groups and 2 bands, there are 6 pages.
    int pageCount() const { return static_cast<int>(rowPageStarts_.size() * bands_.size()); }

    // The bands of one group of rows follow each other, so that a row's continuation is on the
    // next page.
    void paintPage(int page) {
        const auto bandCount = static_cast<int>(bands_.size());
        // With 2 bands, page 3 (from 0) is row group 1, band 1.
        const int rowPage = page / bandCount;
        const auto band = static_cast<std::size_t>(page % bandCount);
        paintRunningHead(page, band);
        double y = page_.top() + headHeight_;
        paintRow(-1, band, y, headerHeight_);
        y += headerHeight_;
        // A group ends where the next one starts; the last group runs to the last row.
        const int end = rowPage + 1 < static_cast<int>(rowPageStarts_.size()) ? rowPageStarts_[rowPage + 1]
                                                                              : static_cast<int>(fileRows_.size());
        for (int i = rowPageStarts_[rowPage]; i < end; ++i) {
            paintRow(fileRows_[i], band, y, heights_[i]);
            y += heights_[i];
        }
    }

private:
    struct Band {
        std::vector<int> columns;
        std::vector<double> widths;
    };

    double pt(double points) const { return points * k_; }

    void setFontSize(double points) {
        font_ = QFont(QStringLiteral("DejaVu Sans"));
        font_.setPointSizeF(points);
        bold_ = font_;
        bold_.setBold(true);
    }

    // Each column's natural width (its widest cell, up to the most a column takes) and least
    // width (its widest word that may not break).
    void measureColumns() {
        // Titles are measured in bold and cells in the regular font, as they are painted.
        const QFontMetricsF fm(font_, &device_), bm(bold_, &device_);
        natural_.assign(static_cast<std::size_t>(model_.columnCount()), 0);
        least_ = natural_;
        // natural is the widest whole text. least is the widest word, where a breakable word
        // counts at most MaxColumnWidth because it can wrap anywhere: a 200 pt lettered word
        // counts 150, a 200 pt figure counts 200.
        const auto measure = [&](const QFontMetricsF& m, const QString& text, double& natural, double& least) {
            natural = std::max(natural, m.horizontalAdvance(text));
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const double w = m.horizontalAdvance(word);
                least = std::max(least, breakable(word) ? std::min(w, pt(MaxColumnWidth)) : w);
            }
        };
        for (const int c : columns_) {
            const auto at = static_cast<std::size_t>(c);
            double natural = 0, least = 0;
            measure(bm, title(c), natural, least);
            for (const int row : fileRows_) measure(fm, text(row, c), natural, least);
            // Padding on both sides plus slack gives 5 pt; the status column adds its icon and
            // gap, making 13.5 pt.
            const double extra = pt(2 * Padding + Slack) + (isStatus(c) ? pt(IconSize + Padding) : 0);
            // The natural width is capped at MaxColumnWidth but never set below the least, so a
            // wide figure keeps its width.
            natural_[at] = std::max(least, std::min(natural, pt(MaxColumnWidth))) + extra;
            least_[at] = least + extra;
        }
    }

    double total(const std::vector<double>& widths, const std::vector<int>& columns) const {
        double sum = 0;
        for (const int c : columns) sum += widths[static_cast<std::size_t>(c)];
        return sum;
    }

    // The columns in bands that each fit the page at their least widths, the first column
    // leading every band.
    void makeBands() {
        bands_.clear();
        std::size_t next = 0;
        // Each band after the first repeats columns_.front(). The do-loop takes at least one new
        // column even if that column alone is too wide, so the loop always moves on.
        while (next < columns_.size()) {
            Band band;
            if (next > 0) band.columns.push_back(columns_.front());
            do {
                band.columns.push_back(columns_[next++]);
            } while (next < columns_.size() &&
                     total(least_, band.columns) + least_[static_cast<std::size_t>(columns_[next])] <= page_.width());
            band.widths = fitted(band.columns);
            bands_.push_back(std::move(band));
        }
    }

    // The widths within the page: wide columns give up width first, down to their least; a
    // column whose least is wider than the page is given the page.
    std::vector<double> fitted(const std::vector<int>& columns) const {
        std::vector<double> natural, least;
        for (const int c : columns) {
            // A least wider than the page is cut to the page, and natural is kept at least that
            // wide.
            least.push_back(std::min(least_[static_cast<std::size_t>(c)], page_.width()));
            natural.push_back(std::max(least.back(), natural_[static_cast<std::size_t>(c)]));
        }
        const double room = page_.width();
        const auto sum = [&](double cap) {
            double s = 0;
            for (std::size_t i = 0; i < natural.size(); ++i) s += std::max(least[i], std::min(natural[i], cap));
            return s;
        };
        // Otherwise a common cap is sought. Each column gets its natural width limited by the cap,
        // but never less than its least.
        if (sum(room) <= room) return natural;
        double low = 0, high = room;
        // Fifty halvings of [0, page width] find the largest cap whose sum still fits. With a 500
        // page and naturals 300, 300 and 100 (leasts 50), the cap is 200, giving widths 200, 200
        // and 100.
        for (int i = 0; i < 50; ++i) (sum((low + high) / 2) > room ? high : low) = (low + high) / 2;
        std::vector<double> out(natural.size());
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::max(least[i], std::min(natural[i], low));
        return out;
    }

    QString title(int c) const { return model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); }
    // The rounded text, as the table shows it.
    QString text(int row, int c) const { return model_.displayText(row, c); }
    bool isStatus(int c) const { return c == model_.resultColumn(ScheduleModel::Result::Status); }

    // The cell's text room: the status column keeps room for its icon.
    QRectF textRect(int c, double width, double x, double y, double h) const {
        const double icon = isStatus(c) ? pt(IconSize + Padding) : 0;
        // Padding is taken on all four sides, and the status column's text is moved right past the
        // icon.
        return {x + pt(Padding) + icon, y + pt(Padding), width - pt(2 * Padding) - icon, h - pt(2 * Padding)};
    }

    // -1: the header row.
    double rowHeight(int row, std::size_t band) const {
        const QFont& font = row < 0 ? bold_ : font_;
        const QFontMetricsF fm(font, &device_);
        // A row is at least one line high even when all its cells are empty.
        double h = fm.height();
        const Band& b = bands_[band];
        for (std::size_t i = 0; i < b.columns.size(); ++i) {
            const int c = b.columns[i];
            const QString t = row < 0 ? title(c) : text(row, c);
            if (t.isEmpty()) continue;
            const double room = textRect(c, b.widths[i], 0, 0, 0).width();
            // Only a text wider than its room is laid out to find its wrapped height.
            if (fm.horizontalAdvance(t) > room) h = std::max(h, wrappedHeight(font, device_, room, t));
        }
        // Padding is added above and below.
        return h + pt(2 * Padding);
    }

    QString titleLine(std::size_t band) const {
        QStringList parts;
        for (const TitleField& field : titleFields()) {
            // The project is left out here because the first head line already shows it.
            if (field.member == &TitleBlock::project) continue;
            QString value = QString::fromStdString(print_.title.*field.member);
            // An empty date prints as today's date in ISO form.
            if (field.member == &TitleBlock::date && value.isEmpty())
                value = QDate::currentDate().toString(Qt::ISODate);
            if (!value.isEmpty()) parts << QStringLiteral("%1: %2").arg(QString::fromUtf8(field.caption), value);
        }
        // The band count appears only when the columns span more than one band.
        if (bands_.size() > 1) parts << QStringLiteral("Columns: part %1 of %2").arg(band + 1).arg(bands_.size());
        return parts.join(QStringLiteral("   "));
    }

    void paintRunningHead(int page, std::size_t band) {
        painter_.setPen(Qt::black);
        // Each head line is 1.2 font heights; the second line is drawn one such line lower.
        const double line = QFontMetricsF(font_, &device_).height() * 1.2;
        const QRectF first(page_.left(), page_.top(), page_.width(), line);
        const QString project = QString::fromStdString(print_.title.project);
        painter_.setFont(bold_);
        painter_.drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                          project.isEmpty() ? print_.name : project + QStringLiteral("  -  ") + print_.name);
        painter_.setFont(font_);
        painter_.drawText(first, Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("page %1 of %2").arg(page + 1).arg(pageCount()));
        painter_.drawText(first.translated(0, line), Qt::AlignLeft | Qt::AlignVCenter, titleLine(band));
    }

    void paintRow(int row, std::size_t band, double y, double h) {
        const bool header = row < 0;
        // The header is grey. A row's fill comes from its first cell's background and is used for
        // every cell in the row.
        QColor fill = header ? QColor(0xe4, 0xe4, 0xe4) : QColor(Qt::white);
        if (!header) {
            const QVariant brush = model_.data(model_.index(row, 0), Qt::BackgroundRole);
            if (brush.isValid()) fill = brush.value<QBrush>().color();
        }
        painter_.setFont(header ? bold_ : font_);
        double x = page_.left();
        const Band& b = bands_[band];
        for (std::size_t i = 0; i < b.columns.size(); ++i) {
            const int c = b.columns[i];
            const double w = b.widths[i];
            const QRectF cell(x, y, w, h);
            painter_.fillRect(cell, fill);
            // Grid lines are 0.3 pt grey; the pen goes back to black for the text.
            painter_.setPen(QPen(QColor(0x99, 0x99, 0x99), pt(0.3)));
            painter_.drawRect(cell);
            painter_.setPen(Qt::black);
            // The icon the table shows beside the status (a network's source has none).
            const QVariant icon = header ? QVariant() : model_.data(model_.index(row, c), Qt::DecorationRole);
            // The icon is taken at 32 px and scaled into the IconSize square at the cell's top
            // left.
            if (icon.canConvert<QIcon>())
                painter_.drawPixmap(QRectF(x + pt(Padding), y + pt(Padding), pt(IconSize), pt(IconSize)),
                                    icon.value<QIcon>().pixmap(32), QRectF(0, 0, 32, 32));
            const QString t = header ? title(c) : text(row, c);
            // Only the model's horizontal alignment is kept; the text sits at the top, as
            // rowHeight() measured it.
            const auto align = header
                                   ? Qt::AlignLeft
                                   : Qt::Alignment(model_.data(model_.index(row, c), Qt::TextAlignmentRole).toInt()) &
                                         Qt::AlignHorizontal_Mask;
            painter_.drawText(textRect(c, w, x, y, h), t, wrapping(align | Qt::AlignTop));
            x += w;
        }
    }

    QPainter& painter_;
    QPaintDevice& device_;
    const SchedulePrint& print_;
    const ScheduleModel& model_;
    QRectF page_;
    double k_;  // device pixels per point
    QFont font_, bold_;
    std::vector<int> columns_;
    // The file row of each shown row.
    QVector<int> fileRows_;
    std::vector<double> natural_, least_;  // by model column
    std::vector<Band> bands_;
    // The shown-row index at which each page group starts.
    QVector<int> rowPageStarts_;
    QVector<double> heights_;
    double headHeight_ = 0, headerHeight_ = 0;
};

}  // namespace

void paintSchedule(QPagedPaintDevice& device, const SchedulePrint& print) {
    // The margins are set before the paint rectangle is read, so the layout fits inside them.
    device.setPageMargins(QMarginsF(Margin, Margin, Margin, Margin), QPageLayout::Point);
    QPainter painter(&device);
    const double dpi = device.logicalDpiY();
    const QRectF paint = device.pageLayout().paintRect(QPageLayout::Point);
    // The page rectangle is put at the origin and turned from points into device pixels using the
    // vertical dpi.
    Pages pages(painter, device, print, QRectF(0, 0, paint.width() * dpi / 72, paint.height() * dpi / 72), dpi);
    pages.layOut();
    for (int page = 0; page < pages.pageCount(); ++page) {
        // newPage() goes between pages, never before the first.
        if (page > 0) device.newPage();
        pages.paintPage(page);
    }
}

void writeSchedulePdf(const QString& path, const SchedulePrint& print, PdfPaper paper) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 300 dpi, k_ is about 4.17 px per point.
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("cablecalc"));
        writer.setTitle(print.title.project.empty() ? print.name : QString::fromStdString(print.title.project));
        // Margins are left at zero here; paintSchedule() sets its own.
        writer.setPageLayout(QPageLayout(QPageSize(paper.size), paper.orientation, QMarginsF(), QPageLayout::Point));
        paintSchedule(writer, print);
    }
    // The file is written only once the whole PDF has been painted into memory.
    replaceFile(QFile::encodeName(path).toStdString(), bytes.toStdString());
}

// The printer comes already set up, and it is painted the same way as the PDF.
void printSchedule(QPrinter& printer, const SchedulePrint& print) { paintSchedule(printer, print); }

}  // namespace cablecalc

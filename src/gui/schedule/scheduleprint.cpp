#include "gui/schedule/scheduleprint.h"

#include "core/fileio.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedule/statusicons.h"

#include <QAbstractProxyModel>
#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace cablecalc {
namespace {

constexpr double FontPoints = 6.5;
constexpr double Padding = 2.0;         // pt, around a cell's text
constexpr double MaxColumnWidth = 130;  // pt, before wrapping
constexpr int MeasuredRows = 2000;      // rows measured for the columns' widths
constexpr double IconSize = 6.5;        // pt

class Pages {
public:
    // `page`: the paint rectangle in the device's pixels, `dpi` their resolution.
    Pages(QPainter& painter, QPaintDevice& device, const ScheduleModel& model, const QAbstractItemModel& shown,
          const QString& name, QRectF page, double dpi)
        : painter_(painter), device_(device), model_(model), shown_(shown), name_(name), page_(page), k_(dpi / 72) {
        font_ = QFont(QStringLiteral("DejaVu Sans"));
        font_.setPointSizeF(FontPoints);
        bold_ = font_;
        bold_.setBold(true);
        columns_ = model_.columnCount();
        fileRows_.resize(shown_.rowCount());
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(&shown_);
        for (int r = 0; r < shown_.rowCount(); ++r)
            fileRows_[r] = proxy ? proxy->mapToSource(proxy->index(r, 0)).row() : r;
    }

    void layOut() {
        const QFontMetricsF fm(font_, &device_), bm(bold_, &device_);
        std::vector<double> natural(static_cast<std::size_t>(columns_)), least(natural.size());
        const auto longestWord = [](const QFontMetricsF& m, const QString& t) {
            double w = 0;
            for (const QString& word : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                w = std::max(w, m.horizontalAdvance(word));
            return w;
        };
        for (int c = 0; c < columns_; ++c) {
            const double extra = pt(2 * Padding) + (isStatus(c) ? pt(IconSize + Padding) : 0);
            double w = bm.horizontalAdvance(title(c)), word = longestWord(bm, title(c));
            for (qsizetype i = 0; i < std::min<qsizetype>(MeasuredRows, fileRows_.size()); ++i) {
                const QString t = text(fileRows_[i], c);
                w = std::max(w, fm.horizontalAdvance(t));
                word = std::max(word, longestWord(fm, t));
            }
            const auto at = static_cast<std::size_t>(c);
            natural[at] = std::min(w, pt(MaxColumnWidth)) + extra;
            least[at] = std::min(word, pt(MaxColumnWidth)) + extra;
        }
        widths_ = fitted(natural, least, page_.width());
        headerHeight_ = rowHeight(-1);
        top_ = page_.top() + 3 * QFontMetricsF(font_, &device_).height();
        pageStarts_ = {0};
        double y = top_ + headerHeight_;
        heights_.resize(fileRows_.size());
        for (int i = 0; i < fileRows_.size(); ++i) {
            const double h = rowHeight(fileRows_[i]);
            heights_[i] = h;
            if (y + h > page_.bottom() && i > pageStarts_.back()) {
                pageStarts_.push_back(i);
                y = top_ + headerHeight_;
            }
            y += h;
        }
    }

    int pageCount() const { return static_cast<int>(pageStarts_.size()); }

    void paintPage(int page) {
        paintRunningHead(page);
        double y = top_;
        paintRow(-1, y, headerHeight_);
        y += headerHeight_;
        const int end = page + 1 < pageCount() ? pageStarts_[page + 1] : static_cast<int>(fileRows_.size());
        for (int i = pageStarts_[page]; i < end; ++i) {
            paintRow(fileRows_[i], y, heights_[i]);
            y += heights_[i];
        }
    }

private:
    double pt(double points) const { return points * k_; }

    // The widths within `room`: wide columns give up width first, down to their longest word;
    // when even that is too wide, all shrink alike.
    static std::vector<double> fitted(const std::vector<double>& natural, const std::vector<double>& least,
                                      double room) {
        const auto total = [&](double cap) {
            double sum = 0;
            for (std::size_t i = 0; i < natural.size(); ++i) sum += std::max(least[i], std::min(natural[i], cap));
            return sum;
        };
        std::vector<double> out = natural;
        if (total(room) <= room) return out;
        if (total(0) > room) {
            const double sum = std::accumulate(least.begin(), least.end(), 0.0);
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = least[i] * room / sum;
            return out;
        }
        double low = 0, high = room;
        for (int i = 0; i < 50; ++i) (total((low + high) / 2) > room ? high : low) = (low + high) / 2;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::max(least[i], std::min(natural[i], low));
        return out;
    }

    QString title(int c) const { return model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); }
    QString text(int row, int c) const { return model_.displayText(row, c); }
    bool isStatus(int c) const { return c == model_.resultColumn(ScheduleModel::Result::Status); }

    // The cell's text room: the status column keeps room for its icon.
    QRectF textRect(int c, double x, double y, double h) const {
        const double icon = isStatus(c) ? pt(IconSize + Padding) : 0;
        return {x + pt(Padding) + icon, y + pt(Padding), widths_[static_cast<std::size_t>(c)] - pt(2 * Padding) - icon,
                h - pt(2 * Padding)};
    }

    // -1: the header row.
    double rowHeight(int row) const {
        const QFontMetricsF fm(row < 0 ? bold_ : font_, &device_);
        double h = fm.height();
        for (int c = 0; c < columns_; ++c) {
            const QRectF room = textRect(c, 0, 0, 1e6);
            const QString t = row < 0 ? title(c) : text(row, c);
            if (t.isEmpty()) continue;
            h = std::max(h, fm.boundingRect(room, Qt::TextWordWrap, t).height());
        }
        return h + pt(2 * Padding);
    }

    void paintRunningHead(int page) {
        painter_.setFont(font_);
        painter_.setPen(Qt::black);
        const QRectF line(page_.left(), page_.top(), page_.width(), QFontMetricsF(font_, &device_).height() * 1.5);
        painter_.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                          name_ + QStringLiteral("  -  ") + QDate::currentDate().toString(Qt::ISODate));
        painter_.drawText(line, Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("page %1 of %2").arg(page + 1).arg(pageCount()));
    }

    void paintRow(int row, double y, double h) {
        const bool header = row < 0;
        QColor fill = header ? QColor(0xe4, 0xe4, 0xe4) : QColor(Qt::white);
        if (!header) {
            const QVariant brush = model_.data(model_.index(row, 0), Qt::BackgroundRole);
            if (brush.isValid()) fill = brush.value<QBrush>().color();
        }
        painter_.setFont(header ? bold_ : font_);
        double x = page_.left();
        for (int c = 0; c < columns_; ++c) {
            const double w = widths_[static_cast<std::size_t>(c)];
            const QRectF cell(x, y, w, h);
            painter_.fillRect(cell, fill);
            painter_.setPen(QPen(QColor(0x99, 0x99, 0x99), pt(0.3)));
            painter_.drawRect(cell);
            painter_.setPen(Qt::black);
            if (!header && isStatus(c))
                painter_.drawPixmap(QRectF(x + pt(Padding), y + pt(Padding), pt(IconSize), pt(IconSize)),
                                    statusIcon(model_.status(row)).pixmap(32), QRectF(0, 0, 32, 32));
            const QString t = header ? title(c) : text(row, c);
            const auto align = header
                                   ? Qt::AlignLeft
                                   : Qt::Alignment(model_.data(model_.index(row, c), Qt::TextAlignmentRole).toInt()) &
                                         Qt::AlignHorizontal_Mask;
            painter_.drawText(textRect(c, x, y, h), static_cast<int>(align | Qt::AlignTop | Qt::TextWordWrap), t);
            x += w;
        }
    }

    QPainter& painter_;
    QPaintDevice& device_;
    const ScheduleModel& model_;
    const QAbstractItemModel& shown_;
    QString name_;
    QRectF page_;
    double k_;  // device pixels per point
    QFont font_, bold_;
    int columns_ = 0;
    QVector<int> fileRows_;
    std::vector<double> widths_;
    QVector<int> pageStarts_;
    QVector<double> heights_;
    double headerHeight_ = 0, top_ = 0;
};

}  // namespace

void paintSchedule(QPagedPaintDevice& device, const ScheduleModel& model, const QAbstractItemModel& shown,
                   const QString& name) {
    device.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(28, 28, 28, 28), QPageLayout::Point));
    QPainter painter(&device);
    const double dpi = device.logicalDpiY();
    const QRectF paint = device.pageLayout().paintRect(QPageLayout::Point);
    Pages pages(painter, device, model, shown, name, QRectF(0, 0, paint.width() * dpi / 72, paint.height() * dpi / 72),
                dpi);
    pages.layOut();
    for (int page = 0; page < pages.pageCount(); ++page) {
        if (page > 0) device.newPage();
        pages.paintPage(page);
    }
}

void writeSchedulePdf(const QString& path, const ScheduleModel& model, const QAbstractItemModel& shown,
                      const QString& name) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("cablecalc"));
        writer.setTitle(name);
        paintSchedule(writer, model, shown, name);
    }
    replaceFile(QFile::encodeName(path).toStdString(), bytes.toStdString());
}

void printSchedule(QPrinter& printer, const ScheduleModel& model, const QAbstractItemModel& shown,
                   const QString& name) {
    paintSchedule(printer, model, shown, name);
}

}  // namespace cablecalc

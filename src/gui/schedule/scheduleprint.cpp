#include "gui/schedule/scheduleprint.h"

#include "core/projectfile.h"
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
constexpr double Padding = 2.0;          // pt, around a cell's text
constexpr double MaxColumnWidth = 130;   // pt, before wrapping
constexpr int MeasuredRows = 2000;       // rows measured for the columns' widths
constexpr double IconSize = 6.5;         // pt

class Pages {
public:
    Pages(QPainter& painter, const ScheduleModel& model, const QAbstractItemModel& shown, const QString& name,
          QRectF page)
        : painter_(painter), model_(model), shown_(shown), name_(name), page_(page) {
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
        const QFontMetricsF fm(font_), bm(bold_);
        widths_.assign(static_cast<std::size_t>(columns_), 0);
        for (int c = 0; c < columns_; ++c) {
            double w = bm.horizontalAdvance(title(c));
            for (int i = 0; i < std::min<int>(MeasuredRows, fileRows_.size()); ++i)
                w = std::max(w, fm.horizontalAdvance(text(fileRows_[i], c)) + (isStatus(c) ? IconSize + Padding : 0));
            widths_[static_cast<std::size_t>(c)] = std::min(w, MaxColumnWidth) + 2 * Padding;
        }
        const double total = std::accumulate(widths_.begin(), widths_.end(), 0.0);
        if (total > page_.width())
            for (double& w : widths_) w *= page_.width() / total;

        headerHeight_ = rowHeight(-1);
        top_ = page_.top() + 3 * QFontMetricsF(font_).height();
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
    QString title(int c) const { return model_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); }
    QString text(int row, int c) const { return model_.displayText(row, c); }
    bool isStatus(int c) const { return c == model_.resultColumn(ScheduleModel::Result::Status); }

    // The cell's text room: the status column keeps room for its icon.
    QRectF textRect(int c, double x, double y, double h) const {
        const double icon = isStatus(c) ? IconSize + Padding : 0;
        return {x + Padding + icon, y + Padding, widths_[static_cast<std::size_t>(c)] - 2 * Padding - icon, h - 2 * Padding};
    }

    // -1: the header row.
    double rowHeight(int row) const {
        const QFontMetricsF fm(row < 0 ? bold_ : font_);
        double h = fm.height();
        for (int c = 0; c < columns_; ++c) {
            const QRectF room = textRect(c, 0, 0, 1e6);
            const QString t = row < 0 ? title(c) : text(row, c);
            if (t.isEmpty()) continue;
            h = std::max(h, fm.boundingRect(room, Qt::TextWordWrap | Qt::TextWrapAnywhere, t).height());
        }
        return h + 2 * Padding;
    }

    void paintRunningHead(int page) {
        painter_.setFont(font_);
        painter_.setPen(Qt::black);
        const QRectF line(page_.left(), page_.top(), page_.width(), QFontMetricsF(font_).height() * 1.5);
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
            painter_.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.3));
            painter_.drawRect(cell);
            painter_.setPen(Qt::black);
            if (!header && isStatus(c))
                painter_.drawPixmap(QRectF(x + Padding, y + Padding, IconSize, IconSize),
                                    statusIcon(model_.status(row)).pixmap(32), QRectF(0, 0, 32, 32));
            const QString t = header ? title(c) : text(row, c);
            const auto align = header ? Qt::AlignLeft
                                      : Qt::Alignment(model_.data(model_.index(row, c), Qt::TextAlignmentRole).toInt()) &
                                            Qt::AlignHorizontal_Mask;
            painter_.drawText(textRect(c, x, y, h), align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere, t);
            x += w;
        }
    }

    QPainter& painter_;
    const ScheduleModel& model_;
    const QAbstractItemModel& shown_;
    QString name_;
    QRectF page_;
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
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(28, 28, 28, 28),
                                     QPageLayout::Point));
    QPainter painter(&device);
    // Points as the unit, whatever the device's resolution.
    const double scale = device.logicalDpiX() / 72.0;
    painter.scale(scale, scale);
    const QRectF paint = device.pageLayout().paintRect(QPageLayout::Point);
    Pages pages(painter, model, shown, name, QRectF(0, 0, paint.width(), paint.height()));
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
    replaceFileText(QFile::encodeName(path).toStdString(), bytes.toStdString());
}

void printSchedule(QPrinter& printer, const ScheduleModel& model, const QAbstractItemModel& shown,
                   const QString& name) {
    paintSchedule(printer, model, shown, name);
}

}  // namespace cablecalc

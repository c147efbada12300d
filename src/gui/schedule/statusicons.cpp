/*
 * Draws each row status's icon on a 16-unit grid with a painter, at 16 and 32 pixels, and caches
 * one QIcon per status so each icon is drawn only on its first request. The two passing statuses
 * share the tick icon, and the triangle and the diamond share the exclamation-mark drawing.
 */
#include "gui/schedule/statusicons.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace cablecalc {
namespace {

// A filled outline with an exclamation mark down its middle: its bar from `top` to `bottom`,
// its dot at `dot`.
void drawExclamation(QPainter& p, const QPolygonF& outline, const QColor& fill, const QPen& pen, double top,
                     double bottom, double dot) {
    // The fill is drawn without an outline first; the white pen then draws the mark on top of it.
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(outline);
    p.setPen(pen);
    p.drawLine(QPointF(8, top), QPointF(8, bottom));
    // With the pen's round cap and width of 2, a single point paints as a round dot.
    p.drawPoint(QPointF(8, dot));
}

QPixmap drawIcon(RowStatus status, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Coordinates are on a 16 by 16 grid: at size 32 the scale is 2, so the grid's x of 8 lands at
    // pixel 16.
    p.scale(size / 16.0, size / 16.0);
    QPen pen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (status) {
        case RowStatus::VoltageDrop:
        case RowStatus::CurrentCapacity:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2e, 0x7d, 0x32));
            p.drawEllipse(QRectF(1, 1, 14, 14));
            p.setPen(pen);
            p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
            break;
        case RowStatus::DropAbovePermitted:  // a triangle
            drawExclamation(p, {{8, 1}, {15, 14.5}, {1, 14.5}}, QColor(0xb2, 0x6a, 0x00), pen, 5.5, 9.5, 12.2);
            break;
        case RowStatus::CheckFailed:  // a diamond
            drawExclamation(p, {{8, 0.5}, {15.5, 8}, {8, 15.5}, {0.5, 8}}, QColor(0x6a, 0x1b, 0x9a), pen, 4.5, 8.5,
                            11.5);
            break;
        case RowStatus::Rejected:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xc6, 0x28, 0x28));
            p.drawRect(QRectF(1, 1, 14, 14));
            p.setPen(pen);
            p.drawLine(QPointF(5, 5), QPointF(11, 11));
            p.drawLine(QPointF(11, 5), QPointF(5, 11));
            break;
    }
    return pixmap;
}

}  // namespace

QIcon statusIcon(RowStatus status) {
    static std::array<QIcon, 5> icons;
    // The status's enumerator value is its index in the cache.
    QIcon& icon = icons[static_cast<std::size_t>(status)];
    // A null icon means this status has not been drawn yet.
    if (icon.isNull())
        for (const int size : {16, 32}) icon.addPixmap(drawIcon(status, size));
    return icon;
}

}  // namespace cablecalc

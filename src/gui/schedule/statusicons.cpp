#include "gui/schedule/statusicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace cablecalc {
namespace {

QPixmap drawIcon(RowStatus status, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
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
    case RowStatus::DropAbovePermitted: {
        QPainterPath triangle;
        triangle.moveTo(8, 1);
        triangle.lineTo(15, 14.5);
        triangle.lineTo(1, 14.5);
        triangle.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xb2, 0x6a, 0x00));
        p.drawPath(triangle);
        p.setPen(pen);
        p.drawLine(QPointF(8, 5.5), QPointF(8, 9.5));
        p.drawPoint(QPointF(8, 12.2));
        break;
    }
    case RowStatus::CheckFailed: {
        QPainterPath diamond;
        diamond.moveTo(8, 0.5);
        diamond.lineTo(15.5, 8);
        diamond.lineTo(8, 15.5);
        diamond.lineTo(0.5, 8);
        diamond.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x6a, 0x1b, 0x9a));
        p.drawPath(diamond);
        p.setPen(pen);
        p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
        p.drawPoint(QPointF(8, 11.5));
        break;
    }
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
    QIcon& icon = icons[static_cast<std::size_t>(status)];
    if (icon.isNull())
        for (const int size : {16, 32}) icon.addPixmap(drawIcon(status, size));
    return icon;
}

}  // namespace cablecalc

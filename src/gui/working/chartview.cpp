/*
 * Draws an SVG picture scaled to its room with its proportions kept. paintFitted serves both
 * ChartView on screen and the PDF sheet. ChartView derives its size hint, its minimum size and a
 * height for each width from the picture's view box, so layouts keep the chart's shape.
 */
#include "gui/working/chartview.h"

#include <QPainter>
#include <QSvgRenderer>

namespace cablecalc {

QRectF paintFitted(QSvgRenderer& renderer, QPainter& painter, const QRectF& area) {
    const QSizeF natural = renderer.viewBoxF().size();
    if (natural.isEmpty() || area.isEmpty()) return {};
    const QSizeF size = natural.scaled(area.size(), Qt::KeepAspectRatio);
    // The picture is centred across and placed at the area's top: a 600 by 400 picture in a 900 by
    // 400 area keeps 600 by 400 and starts 150 in.
    const QRectF target(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(), size.height());
    // The picture's texts take what they do not say (the weight) from the painter's font.
    painter.save();
    painter.setFont(QFont());
    renderer.render(&painter, target);
    painter.restore();
    return target;
}

ChartView::ChartView(QWidget* parent) : QWidget(parent), renderer_(new QSvgRenderer(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    connect(renderer_, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
    setMinimumSize(320, 260);
}

void ChartView::setSvg(const std::string& svg) {
    svg_ = QByteArray::fromStdString(svg);
    renderer_->load(svg_);
    // Never so small that its texts cannot be read: a narrow window scrolls it instead.
    setMinimumSize(renderer_->isValid() ? (renderer_->viewBoxF().size() * 2 / 3).toSize() : QSize(320, 260));
    updateGeometry();
    update();
}

QSize ChartView::sizeHint() const {
    return renderer_->isValid() ? renderer_->viewBoxF().size().toSize() : QSize(450, 365);
}

int ChartView::heightForWidth(int width) const {
    const QSizeF natural = renderer_->viewBoxF().size();
    if (!renderer_->isValid() || natural.isEmpty()) return -1;
    // For example, a 600 by 400 view box at width 450 gives 300.
    return qRound(width * natural.height() / natural.width());
}

void ChartView::paintEvent(QPaintEvent*) {
    if (!renderer_->isValid()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintFitted(*renderer_, painter, rect());
}

}  // namespace cablecalc

#pragma once
// The working's chart on screen and on paper: the core's SVG drawn by Qt SVG, scaled to
// the room it has with its shape kept, as vectors; on screen never below two thirds of its
// own size.

#include <QByteArray>
#include <QWidget>

#include <string>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace cablecalc {

// Draws `renderer`'s picture as large as it fits in `area`, centred, its shape kept.
// Returns where it was drawn.
QRectF paintFitted(QSvgRenderer& renderer, QPainter& painter, const QRectF& area);

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    // The chart to show; an empty text shows nothing.
    void setSvg(const std::string& svg);
    const QByteArray& svg() const { return svg_; }
    QSvgRenderer* renderer() const { return renderer_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray svg_;
    QSvgRenderer* renderer_;
};

}  // namespace cablecalc

#include "gui/mainwindow/programicon.h"

#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPixmap>
#include <QThreadPool>

#include <future>
#include <memory>
#include <utility>

namespace cablecalc {
namespace {

// Rendered from the scalable icon at build time, so no image plugin is needed to show it.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128};

// A PNG of the icon, read as PNG alone: an image reader left to recognise a file asks every
// image format plugin, which loads them all.
QImage iconImage(int size) {
    QImageReader png(QStringLiteral(":/icons/cablecalc-%1.png").arg(size), "png");
    png.setAutoDetectImageFormat(false);
    return png.read();
}

// The style reads its own images (the menu bar's overflow arrow, a group box's frame) by name,
// which loads every image format plugin: this does it first, off the main thread.
void loadImageFormats() { QImageReader(QStringLiteral(":/icons/cablecalc-16.png")).canRead(); }

// An icon whose images come from a reading under way, taken when first needed.
class IconReadAside : public QIconEngine {
public:
    explicit IconReadAside(std::shared_future<QList<QImage>> images) : images_(std::move(images)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }  // the program's own images, not to be waited for here
    QString key() const override { return QStringLiteral("IconReadAside"); }
    QIconEngine* clone() const override { return new IconReadAside(*this); }

private:
    const QIcon& icon() {
        if (icon_.isNull())
            for (const QImage& image : images_.get()) icon_.addPixmap(QPixmap::fromImage(image));
        return icon_;
    }

    std::shared_future<QList<QImage>> images_;
    QIcon icon_;
};

}  // namespace

QIcon programIcon() {
    auto images = std::make_shared<std::promise<QList<QImage>>>();
    std::shared_future<QList<QImage>> read = images->get_future().share();
    QThreadPool::globalInstance()->start([images] {
        QList<QImage> icon;
        for (int size : IconSizes) icon << iconImage(size);
        images->set_value(std::move(icon));
        loadImageFormats();
    });
    return QIcon(new IconReadAside(std::move(read)));
}

}  // namespace cablecalc

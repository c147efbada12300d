/*
 * Places controls at designed pixel rectangles and later scales them all by one pair of factors.
 * placeWidget records each control with its rectangle. fitToTexts marks a fit as pending and runs
 * it at once only on a visible form; otherwise setVisible(true) or the scale getters run it. fit
 * takes, per axis, the largest ratio of text room to designed size, never below 1. applyScale
 * recomputes every geometry from the designed rectangles, so repeated fits never compound.
 */
#include "gui/toolkit/form.h"

#include "gui/toolkit/accessibility.h"
#include "gui/toolkit/radiogroup.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace cablecalc {
namespace {

constexpr int ButtonPadding = 12;  // both sides of a push button's caption together
constexpr int EditPadding = 6;     // frame and margins above and below an edit's text

// lround rounds halves away from zero: 10 × 1.25 = 12.5 gives 13.
int scaled(int value, double factor) { return static_cast<int>(std::lround(value * factor)); }

}  // namespace

QSize textRoom(const QWidget* control) {
    const QFontMetrics fm = control->fontMetrics();
    if (auto* group = qobject_cast<const RadioGroup*>(control)) return group->neededSize();
    if (auto* box = qobject_cast<const QGroupBox*>(control))
        return {fm.horizontalAdvance(box->title()) + 20, fm.height()};
    // Tested before QAbstractButton because a push button is one too; otherwise it would be sized
    // by sizeHint.
    if (auto* button = qobject_cast<const QPushButton*>(control))
        return {fm.horizontalAdvance(button->text()) + ButtonPadding, fm.height() + EditPadding};
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->sizeHint();
    if (auto* label = qobject_cast<const QLabel*>(control)) return {fm.horizontalAdvance(label->text()), fm.height()};
    if (qobject_cast<const QLineEdit*>(control)) return {0, fm.height() + EditPadding};
    // A zero room never raises a factor, since its ratio cannot beat the starting 1.
    return {0, 0};
}

Form::Form(const QString& caption, QPoint screenPlace, QSize clientSize, Buttons buttons, Kind kind)
    : client_(new QWidget(this)), kind_(kind), designedClient_(clientSize) {
    installAccessibility();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (buttons == Buttons::MinimizeAndClose) flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setWindowTitle(caption);
    // Only the main window ends the program when it closes; the others just hide.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Pinned top-left, so a larger window leaves the fixed-size client in its corner.
    layout->addWidget(client_, 0, Qt::AlignLeft | Qt::AlignTop);
    client_->setFixedSize(clientSize);
    move(screenPlace);
}

void Form::setMenuBar(QMenuBar* menuBar) { layout()->setMenuBar(menuBar); }

void Form::placeWidget(QWidget* control, QRect designed) {
    placed_.push_back({control, designed});
    control->setGeometry(designed);
}

void Form::fitToTexts() {
    fitPending_ = true;
    if (isVisible()) fit();
}

void Form::fitIfPending() {
    if (fitPending_) fit();
}

// Fitting before the base call means the first shown frame is already scaled.
void Form::setVisible(bool visible) {
    if (visible) fitIfPending();
    QWidget::setVisible(visible);
}

void Form::fit() {
    fitPending_ = false;
    scaleX_ = 1;
    scaleY_ = 1;
    for (const Placed& p : placed_) {
        // QPointer turns null when its control is deleted, so deleted controls are skipped.
        if (!p.widget) continue;
        const QSize room = textRoom(p.widget);
        // A zero designed width is skipped to avoid dividing by it. A label designed 60 wide
        // needing 75 gives 1.25, then 1.26 below.
        if (p.designed.width() > 0) scaleX_ = std::max(scaleX_, double(room.width()) / p.designed.width());
        if (p.designed.height() > 0) scaleY_ = std::max(scaleY_, double(room.height()) / p.designed.height());
    }
    // Rounding must not cut a text by a pixel.
    if (scaleX_ > 1) scaleX_ += 0.01;
    if (scaleY_ > 1) scaleY_ += 0.01;
    applyScale();
}

void Form::applyScale() {
    for (const Placed& p : placed_) {
        if (!p.widget) continue;
        const QRect d = p.designed;
        // Designed left 10, width 20 at 1.26: left lround(12.6)=13, right lround(37.8)=38, width
        // 25; a neighbour designed at 30 starts at 38.
        const int left = scaled(d.left(), scaleX_);
        const int top = scaled(d.top(), scaleY_);
        // From scaled edges, so neighbours that touched as designed still touch.
        p.widget->setGeometry(left, top, scaled(d.left() + d.width(), scaleX_) - left,
                              scaled(d.top() + d.height(), scaleY_) - top);
    }
    client_->setFixedSize(scaled(designedClient_.width(), scaleX_), scaled(designedClient_.height(), scaleY_));
    // Resizes the window to the scaled client plus any menu bar.
    adjustSize();
}

void Form::showForm() {
    // A minimized form is restored rather than only shown.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

}  // namespace cablecalc

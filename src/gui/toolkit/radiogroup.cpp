#include "gui/toolkit/radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace cablecalc {
namespace {
constexpr int ItemIndent = 2;
constexpr int CaptionMargin = 20;  // frame and gaps around the caption
}  // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    for (int i = 0; i < items.size(); ++i) buttons_->addButton(new QRadioButton(items[i], this), i);
    connect(buttons_, &QButtonGroup::idToggled, this, &RadioGroup::itemToggled);
    updateTabStop();
}

// Tab enters the group at the selected item (the first when none is) and leaves it
// from there; the arrow keys move within.
void RadioGroup::updateTabStop() {
    const int stop = std::max(index_, 0);
    for (int i = 0; i < count(); ++i) item(i)->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

int RadioGroup::count() const { return static_cast<int>(buttons_->buttons().size()); }

QRadioButton* RadioGroup::item(int index) const { return static_cast<QRadioButton*>(buttons_->button(index)); }

void RadioGroup::setItemIndex(int index) {
    index = std::min(std::max(index, -1), count() - 1);
    if (index == index_) return;
    if (index >= 0) {
        item(index)->setChecked(true);  // itemToggled records it and fires
        return;
    }
    // An exclusive group cannot be emptied by unchecking.
    buttons_->setExclusive(false);
    item(index_)->setChecked(false);
    buttons_->setExclusive(true);
    index_ = -1;
    updateTabStop();
    emit changed();
}

void RadioGroup::itemToggled(int id, bool checked) {
    if (!checked || id == index_) return;
    index_ = id;
    updateTabStop();
    emit changed();
}

// The height an item's text and indicator need, without the style's generous padding.
int RadioGroup::itemHeight() const {
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
    return std::max(fontMetrics().height(), indicator) + 2;
}

QSize RadioGroup::neededSize() const {
    const QMargins frame = contentsMargins();  // the caption and the frame, as the style draws them
    int width = fontMetrics().horizontalAdvance(title()) + CaptionMargin;
    int height = frame.top() + frame.bottom();
    for (auto* button : buttons_->buttons()) {
        width = std::max(width, frame.left() + ItemIndent + button->sizeHint().width() + frame.right());
        height += itemHeight();
    }
    return {width, height};
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrangeItems();
}

// The items share the room inside the frame evenly, one column.
void RadioGroup::arrangeItems() {
    const int n = count();
    if (n == 0) return;
    const QRect room = contentsRect();
    const int rowHeight = std::max(1, room.height() / n);
    for (int i = 0; i < n; ++i)
        item(i)->setGeometry(room.left() + ItemIndent, room.top() + i * rowHeight, room.width() - ItemIndent,
                             rowHeight);
}

}  // namespace cablecalc

#include "gui/toolkit/limitededit.h"

#include <QValidator>

#include <algorithm>

namespace cablecalc {

// A validator may rewrite the input; that is how the user's insertion is cut to the room
// left. QLineEdit validates setText() too, so the limiter acts only during user input.
class LimitedEdit::Limiter : public QValidator {
public:
    explicit Limiter(LimitedEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int& pos) const override {
        if (edit_->userEditing_) input = edit_->limited(input, pos);
        return Acceptable;
    }

private:
    LimitedEdit* edit_;
};

LimitedEdit::LimitedEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new Limiter(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

template <class Base>
void LimitedEdit::asUser(Base base) {
    const bool outer = userEditing_;
    userEditing_ = true;
    base();
    userEditing_ = outer;
}

void LimitedEdit::keyPressEvent(QKeyEvent* event) {
    asUser([&] { QLineEdit::keyPressEvent(event); });
}
void LimitedEdit::inputMethodEvent(QInputMethodEvent* event) {
    asUser([&] { QLineEdit::inputMethodEvent(event); });
}
void LimitedEdit::dropEvent(QDropEvent* event) {
    asUser([&] { QLineEdit::dropEvent(event); });
}
void LimitedEdit::mouseReleaseEvent(QMouseEvent* event) {
    asUser([&] { QLineEdit::mouseReleaseEvent(event); });
}
void LimitedEdit::contextMenuEvent(QContextMenuEvent* event) {
    asUser([&] { QLineEdit::contextMenuEvent(event); });
}

QString LimitedEdit::limited(const QString& after, int& cursor) const {
    if (after.size() <= limit_ || after.size() <= before_.size()) return after;
    // The insertion ends at the cursor; what follows the cursor was there before.
    const qsizetype tail = after.size() - cursor;
    const qsizetype headMax = std::min<qsizetype>(cursor, before_.size() - tail);
    qsizetype head = 0;
    while (head < headMax && after[head] == before_[head]) ++head;
    const QString inserted = after.mid(head, cursor - head);
    const qsizetype room = std::max<qsizetype>(0, limit_ - (after.size() - inserted.size()));
    cursor = static_cast<int>(head + std::min(room, inserted.size()));
    return after.left(head) + inserted.left(room) + after.right(tail);
}

}  // namespace cablecalc

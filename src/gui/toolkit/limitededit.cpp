#include "gui/toolkit/limitededit.h"

#include <QValidator>

#include <algorithm>

namespace cablecalc {

// QLineEdit validates only what the user does, never setText(); a validator may also
// rewrite the input, which is how the inserted part is cut to the room that is left.
class LimitedEdit::Limiter : public QValidator {
public:
    explicit Limiter(LimitedEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int& pos) const override {
        input = edit_->limited(input, pos);
        return Acceptable;
    }

private:
    LimitedEdit* edit_;
};

LimitedEdit::LimitedEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new Limiter(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
}

QString LimitedEdit::limited(const QString& after, int& cursor) const {
    if (after.size() <= limit_ || after.size() <= before_.size()) return after;
    // The user's insertion ends at the cursor; what follows it was there before.
    const qsizetype tail = after.size() - cursor;
    qsizetype head = 0;
    const qsizetype headMax = std::min<qsizetype>(cursor, before_.size() - tail);
    while (head < headMax && after[head] == before_[head]) ++head;
    const QString inserted = after.mid(head, cursor - head);
    const qsizetype kept = after.size() - inserted.size();
    const qsizetype room = std::max<qsizetype>(0, limit_ - kept);
    cursor = static_cast<int>(head + std::min(room, inserted.size()));
    return after.left(head) + inserted.left(room) + after.right(tail);
}

}  // namespace cablecalc

#pragma once
// A single-line edit whose maximum length limits only what the user types, pastes or
// drops; a text that the program sets is kept whole, however long.

#include <QLineEdit>

namespace cablecalc {

class LimitedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LimitedEdit(QWidget* parent = nullptr);

    int typedLimit() const { return limit_; }
    void setTypedLimit(int limit) { limit_ = limit; }

private:
    class Limiter;
    friend class Limiter;
    // What an edit turning `before` into `after` (cursor at `cursor`) may keep.
    QString limited(const QString& after, int& cursor) const;

    int limit_ = 32767;
    QString before_;  // the text before the edit being validated
};

}  // namespace cablecalc

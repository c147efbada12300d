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

protected:
    // Every way the user changes the text passes one of these.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;  // middle-button paste
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Limiter;
    template <class Base>
    void asUser(Base base);
    // What the user's edit that made `after` (cursor at `cursor`) may keep.
    QString limited(const QString& after, int& cursor) const;

    int limit_ = 32767;
    bool userEditing_ = false;
    QString before_;  // the text before the edit being validated
};

}  // namespace cablecalc

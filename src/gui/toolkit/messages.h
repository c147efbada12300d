#pragma once
// The modal message box, the error box and the Yes/No question. All go through one
// service: in record mode (tests) a box is noted instead of shown, so nothing blocks, and
// a question gets the answer the test set.
//
// A box always has a window of the program as its parent: the window whose command shows
// it, or else the main window. A box without a parent would be a window of its own, and
// closing it could count as closing the program's last window.

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

namespace cablecalc {

struct ShownBox {
    enum class Kind { Message, Error, Question };
    Kind kind;
    QString caption;
    QString text;  // as shown: an error's text already ends with a full stop
};

// A text with an OK button, the application title as caption.
void showMessage(const QString& text);
// The error box: the text with a full stop added when it has none, the application
// title, an error icon and an OK button.
void showError(const QString& text);
// A question with Yes and No buttons, No the default; true when Yes was chosen.
bool askYesNo(const QString& text);

// The question before closing something with unsaved changes: Save, Discard or Cancel,
// Save the default.
enum class SaveChoice { Save, Discard, Cancel };
SaveChoice askSaveChanges(const QString& text);

// The owner of boxes shown outside any command.
void setMainWindowForBoxes(QWidget* window);

// While it lives, the boxes shown belong to `window`: the window whose command runs.
class BoxOwner {
public:
    explicit BoxOwner(QWidget* window);
    ~BoxOwner();
    BoxOwner(const BoxOwner&) = delete;
    BoxOwner& operator=(const BoxOwner&) = delete;

private:
    QPointer<QWidget> previous_;
};

// The parent a box shown now gets.
QWidget* boxParent();

// Record mode: boxes are appended to a list instead of being shown.
void setRecordBoxes(bool on);
const QList<ShownBox>& recordedBoxes();
// The recorded boxes, leaving the list empty.
QList<ShownBox> takeRecordedBoxes();
// The answer recorded questions get: No until set otherwise.
void setRecordedAnswer(bool yes);
// The answer recorded save questions get: Cancel until set otherwise.
void setRecordedSaveChoice(SaveChoice choice);

}  // namespace cablecalc

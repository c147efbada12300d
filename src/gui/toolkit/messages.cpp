/*
 * Every box of the program goes through one function-local BoxService. show handles the plain
 * message, the error and the Yes/No question, and askSaveChanges handles the three-way save
 * question. In record mode both append a ShownBox and return the preset answer at once, so no
 * modal box opens. Otherwise each box is owned by boxParent, which prefers the window set by the
 * innermost living BoxOwner, then the main window.
 */
#include "gui/toolkit/messages.h"

#include "core/error.h"
#include "gui/toolkit/apptitle.h"

#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace cablecalc {
namespace {

// The shared state of all boxes; the QPointer fields turn null when their window is destroyed, so
// a dead widget is never handed out as a parent.
struct BoxService {
    bool record = false;
    bool recordedAnswer = false;
    SaveChoice recordedSaveChoice = SaveChoice::Cancel;
    QList<ShownBox> recorded;
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> commandWindow;
};

BoxService& service() {
    static BoxService s;
    return s;
}

QMessageBox::StandardButton show(ShownBox::Kind kind, const QString& text) {
    const QString caption = applicationTitle();
    if (service().record) {
        service().recorded.append({kind, caption, text});
        // While recording, every kind gets this answer, but only askYesNo looks at it.
        return service().recordedAnswer ? QMessageBox::Yes : QMessageBox::No;
    }
    QMessageBox box(boxParent());
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);  // a typed name is shown, never read as markup
    box.setText(text);
    switch (kind) {
        case ShownBox::Kind::Message: box.setStandardButtons(QMessageBox::Ok); break;
        case ShownBox::Kind::Error:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case ShownBox::Kind::Question:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // No is the default, so pressing Enter on an unread question does not agree to it.
            box.setDefaultButton(QMessageBox::No);
            break;
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void showMessage(const QString& text) { show(ShownBox::Kind::Message, text); }

void showError(const QString& text) {
    show(ShownBox::Kind::Error, QString::fromStdString(errorBoxText(text.toStdString())));
}

bool askYesNo(const QString& text) { return show(ShownBox::Kind::Question, text) == QMessageBox::Yes; }

SaveChoice askSaveChanges(const QString& text) {
    if (service().record) {
        service().recorded.append({ShownBox::Kind::Question, applicationTitle(), text});
        return service().recordedSaveChoice;
    }
    QMessageBox box(boxParent());
    box.setWindowTitle(applicationTitle());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Any result other than Save or Discard, such as pressing Escape, counts as Cancel.
    switch (box.exec()) {
        case QMessageBox::Save: return SaveChoice::Save;
        case QMessageBox::Discard: return SaveChoice::Discard;
        default: return SaveChoice::Cancel;
    }
}

void setMainWindowForBoxes(QWidget* window) { service().mainWindow = window; }

// Owners nest: each keeps the window it replaces and its destructor puts that back, so owners must
// end in the reverse order they began. The top-level window is kept, so a child widget may be
// passed.
BoxOwner::BoxOwner(QWidget* window) : previous_(service().commandWindow) {
    service().commandWindow = window ? window->window() : nullptr;
}

BoxOwner::~BoxOwner() { service().commandWindow = previous_; }

QWidget* boxParent() {
    // A hidden window makes a poor owner: the box would stand alone on the desktop.
    for (QWidget* w : {service().commandWindow.data(), service().mainWindow.data()})
        if (w && w->isVisible()) return w;
    // When neither window is visible, the main window is used anyway; it is null until
    // setMainWindowForBoxes has been called.
    return service().mainWindow;
}

void setRecordBoxes(bool on) { service().record = on; }

const QList<ShownBox>& recordedBoxes() { return service().recorded; }

// Swaps in an empty list, so the next test starts with nothing recorded.
QList<ShownBox> takeRecordedBoxes() { return std::exchange(service().recorded, {}); }

void setRecordedAnswer(bool yes) { service().recordedAnswer = yes; }

void setRecordedSaveChoice(SaveChoice choice) { service().recordedSaveChoice = choice; }

}  // namespace cablecalc

#pragma once
// The modal message box and the error box. Both go through one service: in record mode
// (tests) a box is noted instead of shown, so nothing blocks.

#include <QList>
#include <QString>

namespace cablecalc {

struct ShownBox {
    enum class Kind { Message, Error };
    Kind kind;
    QString caption;
    QString text;  // as shown: an error's text already ends with a full stop
};

// A text with an OK button, the application title as caption.
void showMessage(const QString& text);
// The error box: the text with a full stop added when it has none, the application
// title, an error icon and an OK button.
void showError(const QString& text);

// Record mode: boxes are appended to a list instead of being shown.
void setRecordBoxes(bool on);
const QList<ShownBox>& recordedBoxes();
// The recorded boxes, leaving the list empty.
QList<ShownBox> takeRecordedBoxes();

}  // namespace cablecalc

#pragma once
// A window of the program: caption, designed place and client size, a close box and no
// maximise button. Controls are put at their designed pixel places; once all are there,
// fitToTexts() widens the whole arrangement evenly where a text would be cut, so the
// arrangement stays as designed with any font. Resizing leaves the controls in place.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

class QMenuBar;

namespace cablecalc {

class Form : public QWidget {
    Q_OBJECT
public:
    enum class Buttons { Close, MinimizeAndClose };
    // What assistive software is told the window is: a frame or a dialog.
    enum class Kind { MainWindow, Dialog };

    Form(const QString& caption, QPoint screenPlace, QSize clientSize, Buttons buttons = Buttons::Close,
         Kind kind = Kind::Dialog);

    Kind kind() const { return kind_; }

    // The parent of the form's controls, below the menu bar if there is one.
    QWidget* client() const { return client_; }
    void setMenuBar(QMenuBar* menuBar);

    // Puts `control` (a child of client() or of a control in it) at its designed place.
    template <class W>
    W* place(W* control, int left, int top, int width, int height) {
        placeWidget(control, QRect(left, top, width, height));
        return control;
    }
    // Scales every designed place and the client by the smallest factors that let each
    // text fit, never below 1. Call it after the last place(). A hidden form is measured
    // when it is first shown or its scale is asked for: measuring texts loads their fonts,
    // which a start need not do for the windows it does not show.
    void fitToTexts();
    double scaleX() {
        fitIfPending();
        return scaleX_;
    }
    double scaleY() {
        fitIfPending();
        return scaleY_;
    }

    // Visible and in front, not modal; when already visible only brought to the front.
    void showForm();

    void setVisible(bool visible) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRect designed;
    };
    void placeWidget(QWidget* control, QRect designed);
    void fit();
    void fitIfPending();
    void applyScale();

    QWidget* client_;
    Kind kind_;
    QSize designedClient_;
    std::vector<Placed> placed_;
    double scaleX_ = 1;
    double scaleY_ = 1;
    bool fitPending_ = false;
};

// The room a control's text needs, (0,0) for controls without a text.
QSize textRoom(const QWidget* control);

}  // namespace cablecalc

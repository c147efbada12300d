// The look of every window at the font in use: no text cut, no control over another,
// nothing moving when a window is resized. ctest runs it at scale 1 and at scale 2.

#include "guitest.h"

#include "gui/about/about.h"
#include "gui/howitworks/howitworks.h"
#include "gui/printtofile/printtofile.h"
#include "gui/projectdialogs/opendialog.h"
#include "gui/projectdialogs/savedialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

using namespace cablecalc;

namespace {

QList<Form*> allForms() { return {Cable, save, Open, prntff, Aboutt, work}; }

// Names a widget in failure messages by class, object name and the title of its window, for
// example "QLabel Label1 in " followed by that title.
QString describe(const QWidget* w) {
    return QString("%1 %2 in %3").arg(w->metaObject()->className(), w->objectName(), w->window()->windowTitle());
}

// The room a control gives its text, and the width the text takes; -1 for no text.
std::pair<int, int> textFit(const QWidget* w) {
    // The widget's own metrics, so a bold control's text is measured in bold and a regular one in
    // its regular font.
    const QFontMetrics fm = w->fontMetrics();
    if (auto* label = qobject_cast<const QLabel*>(w))
        return {label->contentsRect().width(), label->text().isEmpty() ? -1 : fm.horizontalAdvance(label->text())};
    // For every button the room is the style's contents rectangle for its kind, which leaves out a
    // radio or check indicator, so the text must fit in what the indicator leaves over.
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        // Push and radio buttons ask for their own element; any other QAbstractButton is measured
        // as a check box.
        const auto element = qobject_cast<const QPushButton*>(w)    ? QStyle::SE_PushButtonContents
                             : qobject_cast<const QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                                                    : QStyle::SE_CheckBoxContents;
        const QRect contents = button->style()->subElementRect(element, &opt, button);
        return {contents.width(), button->text().isEmpty() ? -1 : fm.horizontalAdvance(button->text())};
    }
    if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // The label rectangle's left edge is all that is used from the style; its width is not
        // taken as the caption's room.
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // The caption's room ends at the box's right edge.
        return {box->width() - label.left(), box->title().isEmpty() ? -1 : fm.horizontalAdvance(box->title())};
    }
    // Any other widget reports -1, so everyTextFitsItsControl skips it.
    return {0, -1};
}

// The controls a user sees side by side; parts of composite widgets are left out.
bool isLeafControl(const QWidget* w) {
    // The parts a combo box holds lie over the combo itself, so they would count as overlaps; only
    // the combo is checked.
    if (qobject_cast<const QComboBox*>(w->parentWidget())) return false;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// Maps to window coordinates so controls under different parents can be tested for overlap.
QRect inWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

}  // namespace

class LookTest : public QObject {
    Q_OBJECT
private slots:
    // Every form is shown and exposed before any case runs, so sizes and style rectangles are
    // those of real windows.
    void initTestCase() {
        guitest::startProgram();
        for (Form* f : allForms()) f->show();
        for (Form* f : allForms()) QVERIFY(QTest::qWaitForWindowExposed(f));
    }
    void cleanupTestCase() { guitest::endProgram(); }

    void everyTextFitsItsControl() {
        for (Form* form : allForms())
            for (QWidget* w : form->findChildren<QWidget*>()) {
                // isVisibleTo(form) also drops controls hidden inside a shown form.
                if (!w->isVisibleTo(form)) continue;
                const auto [room, text] = textFit(w);
                if (text < 0) continue;
                QVERIFY2(room >= text,
                         qPrintable(QString("%1: room %2 for text %3").arg(describe(w)).arg(room).arg(text)));
                // Besides the width, each control with text must be at least one line of its font
                // tall.
                QVERIFY2(w->height() >= w->fontMetrics().height(), qPrintable(describe(w)));
            }
    }

    void controlsLieInsideTheirParentsAndApart() {
        for (Form* form : allForms()) {
            QList<QWidget*> leaves;
            // Only widgets under the form's client are walked, so what the form holds outside it
            // is not checked.
            for (QWidget* w : form->client()->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(form) || !isLeafControl(w)) continue;
                // geometry() is in the parent's coordinates, so it is tested against the parent's
                // rect() and not against its geometry().
                QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(describe(w)));
                // Each control is compared with every one accepted before it; with n controls that
                // is n(n-1)/2 tests, and the later control is named first in the message.
                for (QWidget* other : leaves)
                    QVERIFY2(!inWindow(w).intersects(inWindow(other)),
                             qPrintable(describe(w) + " overlaps " + describe(other)));
                leaves << w;
            }
        }
    }

    void resizingKeepsControlsInPlace() {
        for (Form* form : allForms()) {
            QList<QPair<QWidget*, QRect>> before;
            // Positions of all client widgets, containers included, are recorded, not only the
            // leaf controls.
            for (QWidget* w : form->client()->findChildren<QWidget*>()) before.append({w, inWindow(w)});
            const QSize size = form->size();
            form->resize(size + QSize(120, 90));
            // Lets the resize and any layout events be handled before positions are compared
            // again.
            QCoreApplication::processEvents();
            for (const auto& [w, rect] : before) QVERIFY2(inWindow(w) == rect, qPrintable(describe(w)));
            // Restores the size so later cases and forms see the windows as they were.
            form->resize(size);
        }
    }

    void everyWindowShowsItsWholeClient() {
        for (Form* form : allForms())
            QVERIFY2(form->rect().contains(QRect(form->client()->mapTo(form, QPoint(0, 0)), form->client()->size())),
                     qPrintable(form->windowTitle()));
    }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"

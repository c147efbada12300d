#pragma once
// Shared by the GUI tests: the program's windows for a test run, boxes recorded instead
// of shown, and a few ways of driving real widgets.

#include "gui/mainwindow/mainwindow.h"
#include "gui/mainwindow/startup.h"
#include "gui/toolkit/limitededit.h"
#include "gui/toolkit/listbox.h"
#include "gui/toolkit/messages.h"
#include "gui/toolkit/radiogroup.h"

#include <QByteArray>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <initializer_list>

namespace guitest {

// Creates the six windows with boxes recorded and the program's icon, and shows the main
// one as start-up does.
inline void startProgram() {
    cablecalc::setRecordBoxes(true);
    cablecalc::identifyApplication();
    cablecalc::createForms();
    cablecalc::Cable->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(cablecalc::Cable));
}

inline void endProgram() { cablecalc::destroyForms(); }

// Starts a case from an empty main window with no boxes recorded.
inline void freshWindow() {
    cablecalc::Cable->writeBack(cablecalc::MainFields());
    cablecalc::takeRecordedBoxes();
}

// Replaces an edit's text the way a user does: select all, type.
inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Clicks the item's indicator: only the indicator and the text take a click.
inline void clickItem(cablecalc::RadioGroup* group, int index) {
    QRadioButton* item = group->item(index);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
}

inline void clickCable(cablecalc::ListBox* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Types the worked example as a user would: 100 kW, Cos(Phi) 0.8, 500 m, 400 V, 3 %,
// G.F. and T.F. 1, in ground. No cable is picked.
inline void typeWorkedExample() {
    typeInto(cablecalc::Cable->projectname, "Pump house");
    typeInto(cablecalc::Cable->power, "100");
    typeInto(cablecalc::Cable->dist1, "500");
    typeInto(cablecalc::Cable->voltage1, "400");
    typeInto(cablecalc::Cable->DU1, "3");
    typeInto(cablecalc::Cable->pf1, "0.8");
    typeInto(cablecalc::Cable->gf1, "1");
    typeInto(cablecalc::Cable->tf1, "1");
    clickItem(cablecalc::Cable->location, 0);
}

inline void clickRow(QListWidget* list, int row) {
    QVERIFY(row >= 0);
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// As a mouse sends it: press, release, double-click, release.
inline void doubleClickRow(QListWidget* list, int row) {
    QVERIFY(row >= 0);
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// The row showing `text`, or -1.
inline int rowOfText(const QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return i;
    return -1;
}

// The boxes shown since the last call, as "message: ...", "error: ..." or "question: ...".
inline QStringList boxTexts() {
    using Kind = cablecalc::ShownBox::Kind;
    QStringList texts;
    for (const cablecalc::ShownBox& b : cablecalc::takeRecordedBoxes())
        texts << (b.kind == Kind::Error ? "error: " : b.kind == Kind::Question ? "question: " : "message: ") + b.text;
    return texts;
}

// The texts of the eight input edits: project, power, distance, voltage, drop, Cos(Phi), G.F., T.F.
inline QStringList inputTexts() {
    using cablecalc::Cable;
    QStringList out;
    for (QLineEdit* e : {Cable->projectname, Cable->power, Cable->dist1, Cable->voltage1, Cable->DU1, Cable->pf1,
                         Cable->gf1, Cable->tf1})
        out << e->text();
    return out;
}

// Text file lines, each ended by CR LF.
inline QByteArray crlf(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* l : lines) out += QByteArray(l) + "\r\n";
    return out;
}

}  // namespace guitest

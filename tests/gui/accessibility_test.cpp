// What assistive software reads: every window's role and name, and a distinct name for
// every control of a window, walked through the accessibility interfaces.

#include "guitest.h"

#include "gui/printtofile/printtofile.h"
#include "gui/projectdialogs/opendialog.h"
#include "gui/projectdialogs/savedialog.h"
#include "gui/schedule/openschedules.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedule/scheduleview.h"
#include "gui/schedule/schedulewindow.h"
#include "gui/toolkit/filedialog.h"
#include "gui/working/workingwindow.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace cablecalc;

namespace {

// What a user operates, as opposed to static texts and plain containers.
bool isControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::List:
        case QAccessible::Table:
        case QAccessible::Tree:
        case QAccessible::MenuItem:
        case QAccessible::PageTab:
        case QAccessible::Grouping: return true;
        default: return false;
    }
}

// Their rows and entries are contents, named by what they hold.
bool holdsContents(QAccessible::Role role) {
    return role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree ||
           role == QAccessible::ComboBox;
}

struct NamedControl {
    QString name;
    QString where;  // the control's object name or class, for the failure message
};

// A menu is a window of its own: walked when it is the one asked for, never from its window,
// where a tool button may rightly show the same command under the same name.
void collectControls(QAccessibleInterface* iface, QList<NamedControl>& out, bool root = true) {
    if (!iface || !iface->isValid()) return;
    const QAccessible::Role role = iface->role();
    if (isControl(role)) {
        const QObject* object = iface->object();
        const QString where = object && !object->objectName().isEmpty() ? object->objectName()
                              : object                                  ? object->metaObject()->className()
                                                                        : QString("role %1").arg(role);
        QString name = iface->text(QAccessible::Name);
        // A combo box without a name of its own is named by the entry it shows.
        if (role == QAccessible::ComboBox && name == iface->text(QAccessible::Value)) name.clear();
        out.append({name, where});
    }
    if (holdsContents(role) || (role == QAccessible::PopupMenu && !root)) return;
    for (int i = 0; i < iface->childCount(); ++i) collectControls(iface->child(i), out, false);
}

// The windows of the program: every top-level window or dialog, popups aside.
QList<QWidget*> programWindows() {
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) windows.append(w);
    return windows;
}

QList<FileDialogForm*> fileDialogs() { return {save, Open, prntff}; }

// Missing, doubled and mnemonic-marked names among `controls`, one line each.
QStringList faultsOf(const QList<NamedControl>& controls) {
    QHash<QString, QStringList> byName;
    QStringList faults;
    for (const NamedControl& c : controls) {
        if (c.name.trimmed().isEmpty())
            faults << "no name: " + c.where;
        else if (c.name.contains('&'))
            faults << "\"&\" in the name of " + c.where + ": " + c.name;
        byName[c.name].append(c.where);
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (!it.key().trimmed().isEmpty() && it.value().size() > 1)
            faults << "\"" + it.key() + "\" names " + it.value().join(", ");
    faults.sort();
    return faults;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
    ScheduleWindow* schedule = nullptr;
    QTemporaryDir config;

private slots:
    void initTestCase() {
        guitest::startProgram();
        Cable->workingWindow();                              // built when first asked for; checked with the others
        Cable->checksDialog();                               // so is the dialog of the checks' inputs
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());  // recent schedules kept apart
        schedule = newScheduleWindow();
        guitest::typeWorkedExample();
        schedule->addCircuit(Cable->snapshot());  // a rejected row: no cable chosen
        QVERIFY(QTest::qWaitForWindowExposed(schedule));
    }
    void cleanupTestCase() {
        schedule->undoStack()->setClean();
        guitest::endProgram();
    }

    void windowsHaveTheirRoleAndCaption() {
        const QList<QWidget*> windows = programWindows();
        QVERIFY(windows.size() >= 6);
        QStringList faults;
        for (QWidget* window : windows) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
            // The working window is a window of its own beside the main window, not a dialog of it.
            const bool ownWindow = window == Cable || window == schedule || qobject_cast<WorkingWindow*>(window);
            const QAccessible::Role expected = ownWindow ? QAccessible::Window : QAccessible::Dialog;
            if (iface->role() != expected) faults << window->windowTitle() + QString(": role %1").arg(iface->role());
            // A title's "[*]" shows as "*" while there are unsaved changes, else not at all.
            QString title = window->windowTitle();
            title.replace("[*]", window->isWindowModified() ? "*" : "");
            if (iface->text(QAccessible::Name) != title)
                faults << window->windowTitle() + ": named " + iface->text(QAccessible::Name);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void everyControlHasADistinctName() {
        QStringList faults;
        for (QWidget* window : programWindows()) {
            QList<NamedControl> controls;
            collectControls(QAccessible::queryAccessibleInterface(window), controls);
            QVERIFY2(!controls.isEmpty(), qPrintable(window->windowTitle()));
            for (const QString& fault : faultsOf(controls)) faults << window->windowTitle() + " " + fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The menus are windows of their own, shown only when opened.
    void menuItemsHaveDistinctNamesWithoutMarks() {
        QList<QAction*> titles = Cable->MainMenu1->actions();
        titles << schedule->menuBar()->actions() << schedule->recentMenu->menuAction();
        noteRecentSchedule(config.filePath("recent.csv"));  // the recent schedules' menu holds one
        for (QAction* title : titles) {
            if (title->menu() == schedule->recentMenu) emit schedule->recentMenu->aboutToShow();
            QList<NamedControl> items;
            collectControls(QAccessible::queryAccessibleInterface(title->menu()), items);
            QVERIFY(!items.isEmpty());
            const QStringList faults = faultsOf(items);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        }
    }

    // The names a screen reader speaks where the label alone would not do.
    void namesOfControlsWithoutAnOwnLabel() {
        const auto nameOf = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        QCOMPARE(nameOf(Cable->ListBox1), QString("Cable:"));
        QCOMPARE(nameOf(Cable->DU1), QString("Vol. Drop %:"));
        QVERIFY(nameOf(Cable->DU2) != nameOf(Cable->DU1));
        QVERIFY2(nameOf(Cable->DU2).contains("Vol. Drop %"), qPrintable(nameOf(Cable->DU2)));
        for (FileDialogForm* dialog : fileDialogs()) {
            const QStringList names{nameOf(dialog->filename), nameOf(dialog->FileListBox1),
                                    nameOf(dialog->DirectoryListBox1), nameOf(dialog->DriveComboBox1),
                                    nameOf(dialog->control(FileDialogForm::Control::Filter))};
            QCOMPARE(names, QStringList({"File Name:", "Files", "Folders", "Drive", "File type"}));
            // The combo boxes still tell the entry they show, as their value
            QAccessibleInterface* filter =
                QAccessible::queryAccessibleInterface(dialog->control(FileDialogForm::Control::Filter));
            QCOMPARE(filter->text(QAccessible::Value), dialog->FileListBox1->mask());
            // and, as other toolkits do, as the selected entry of their list.
            QAccessibleInterface* list = filter->child(0);
            QCOMPARE(list->role(), QAccessible::List);
            QCOMPARE(list->childCount(), 1);
            QVERIFY(list->child(0)->state().selected);
        }
    }

    // A schedule's cell reads with its column's header; the row's status reads in words.
    void scheduleCellsReadWithTheirHeader() {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(schedule->view());
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QString("Cable schedule"));
        QAccessibleTableInterface* cells = table->tableInterface();
        QVERIFY(cells);
        const int status = schedule->model()->resultColumn(ScheduleModel::Result::Status);
        QCOMPARE(cells->cellAt(0, 1)->text(QAccessible::Name), QString("Power (kW): 100"));
        QCOMPARE(cells->cellAt(0, status)->text(QAccessible::Name), QString("Status: rejected"));
        const int message = schedule->model()->resultColumn(ScheduleModel::Result::Message);
        QCOMPARE(cells->cellAt(0, message)->text(QAccessible::Name), QString("Message: Choose a Cable from list"));
        QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Description), QString("rejected"));
        auto* cell = static_cast<QAccessibleTableCellInterface*>(
            cells->cellAt(0, 1)->interface_cast(QAccessible::TableCellInterface));
        QVERIFY(cell);
        QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), QString("Power (kW)"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

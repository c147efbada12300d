// Calculation > Checks...: the dialog's inputs reach Show Working, survive Save and Open,
// and a failed check marks the main window without changing a text.

#include "guitest.h"

#include "gui/checks/checksdialog.h"
#include "gui/projectdialogs/opendialog.h"
#include "gui/projectdialogs/savedialog.h"
#include "gui/toolkit/filedialog.h"
#include "gui/working/exportsheet.h"
#include "gui/working/workingwindow.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

using namespace cablecalc;
using guitest::boxTexts;
using guitest::typeInto;

namespace {

// Drives Calculation > Checks through the main window Cable and its checks dialog, acting as a
// user would. enterChecks fills the dialog and presses OK, go picks a cable row and presses go,
// and sheet reads the Show Working text. The cases follow the inputs from the dialog into the
// snapshot, the sheet, an exported PDF and a .CBL file, and back through Open. They also check
// which result field a failed check marks: marked requires both a tooltip and a fixed base colour.
// The program starts once for the whole run, and init calls guitest::freshWindow before every
// case.
ChecksDialog* dialog() { return Cable->checksDialog(); }

// Opens the dialog, fills it as a user would and presses OK.
void enterChecks(int insulation, const QString& ka, const QString& s, const QString& amps, int kind) {
    // Triggering the menu action shows the dialog. If the dialog is not visible, QVERIFY returns
    // from this helper only, and the calling slot carries on.
    Cable->Checks1->trigger();
    QVERIFY(dialog()->isVisible());
    dialog()->insulation->setCurrentIndex(insulation);
    typeInto(dialog()->faultCurrent, ka);
    typeInto(dialog()->faultTime, s);
    // The let-through field is emptied on every call, so a value left from an earlier showing is
    // never submitted together with the new fault current and time.
    typeInto(dialog()->letThrough, "");
    typeInto(dialog()->deviceRating, amps);
    dialog()->deviceKind->setCurrentIndex(kind);
    QTest::mouseClick(dialog()->buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Selects the given row in ListBox1 before pressing go, the same order a user follows.
void go(int cable) {
    guitest::clickCable(Cable->ListBox1, cable);
    QTest::mouseClick(Cable->go, Qt::LeftButton);
}

// Triggers Show Working on each call and returns the sheet as plain text, so the substring checks
// read the latest calculation.
QString sheet() {
    Cable->ShowWorking1->trigger();
    return Cable->workingWindow()->sheet->toPlainText();
}

// Returns an empty array when the file cannot be opened, so a missing file fails the QCOMPARE that
// follows instead of stopping inside this helper.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both conditions must hold. A tooltip without the exact Base colour (0xb0, 0x1c, 0x1c), or the
// colour without a tooltip, counts as unmarked.
bool marked(QLineEdit* edit) {
    return !edit->toolTip().isEmpty() && edit->palette().color(QPalette::Base) == QColor(0xb0, 0x1c, 0x1c);
}

}  // namespace

class ChecksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { guitest::startProgram(); }
    void cleanupTestCase() { guitest::endProgram(); }
    void init() { guitest::freshWindow(); }

    // Every form row must have a QLabel with a buddy and an & mnemonic. The texts, with & removed,
    // are compared in row order, so adding, dropping or reordering a row fails this case.
    void dialogLabelsCarryUnitsAndMnemonics() {
        Cable->Checks1->trigger();
        auto* form = dialog()->findChild<QFormLayout*>();
        QVERIFY(form);
        QStringList labels;
        for (int row = 0; row < form->rowCount(); ++row) {
            auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
            QVERIFY(label && label->buddy());
            QVERIFY2(label->text().contains('&'), qPrintable(label->text()));
            labels << label->text().remove('&');
        }
        QCOMPARE(labels, QStringList({"Insulation:", "Fault current Ik (kA):", "Fault clearing time t (s):",
                                      "or let-through energy I²t (A²s):", "Device rating In (A):", "Device kind:"}));
        // Cancel must hide the dialog.
        QTest::mouseClick(dialog()->buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(!dialog()->isVisible());
    }

    // A fault time of 7 s is outside 0.01 to 5 s. OK therefore raises exactly one message and
    // leaves the dialog open, and Cancel keeps the snapshot's checks equal to a
    // default-constructed CheckFields.
    void aBadInputNamesItsRangeAndKeepsTheDialogOpen() {
        enterChecks(1, "64", "7", "", 0);
        QCOMPARE(boxTexts(), QStringList{"message: Fault clearing time t must be a number from 0.01 to 5 s."});
        QVERIFY(dialog()->isVisible());
        QTest::mouseClick(dialog()->buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(Cable->snapshot().checks, CheckFields{});
    }

    // Worked numbers: Ik 64 kA and t 1 s give (64 x 1000)^2 x 1 = 4096000000 A2s on the sheet. In
    // 1411 A against the shown Iz of 1410 A breaks In <= Iz, so the recommended 1x185mm2 is
    // expected to come out marked.
    void inputsReachShowWorkingAndSurviveSaveAndOpen() {
        guitest::typeWorkedExample();
        enterChecks(1, "64", "1", "1411", 1);
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(!dialog()->isVisible());
        go(0);
        QCOMPARE(Cable->vcross1->text(), QString("1x185mm2"));
        const QString shown = sheet();
        for (const char* text : {"I2t = (Ik x 1000)^2 x t = (64 x 1000)^2 x 1 = 4096000000 A2s",
                                 "k = 115 (copper, PVC, 185 mm2)", "In <= Iz         1411 A > 1410 A"})
            QVERIFY2(shown.contains(text), text);

        // A failed check marks the recommended size, saying what failed and what would pass.
        QVERIFY(marked(Cable->vcross1));
        // The voltage-drop field stays unmarked here; only the size field carries this failure.
        QVERIFY(!marked(Cable->DU2));
        QVERIFY(Cable->vcross1->toolTip().contains("Short-circuit withstand fails"));
        // The accessible description must equal the tooltip, so assistive tools report the same
        // failure text.
        QCOMPARE(QAccessible::queryAccessibleInterface(Cable->vcross1)->text(QAccessible::Description),
                 Cable->vcross1->toolTip());

        QTemporaryDir folder;
        const QString path = folder.filePath("checked.CBL");
        Cable->SaveAs1->trigger();
        typeInto(save->filename, path);
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        // eleven is the plain project part, with CRLF after each line. The checks part follows as
        // a Checks line, then six lines in CheckFields order; the empty let-through energy is
        // written as an empty line.
        const QByteArray eleven = "Pump house\r\n100\r\n500\r\n400\r\n3\r\n0.8\r\n1\r\n1\r\n0\r\n0\r\n0\r\n";
        QCOMPARE(readAll(path), eleven + "Checks\r\n0\r\n64\r\n1\r\n\r\n1411\r\n0\r\n");

        // New must clear the checks first, so the values compared after Open can only have come
        // from the file.
        Cable->New1->trigger();
        QCOMPARE(Cable->snapshot().checks, CheckFields{});
        Open->showForm();
        typeInto(Open->filename, path);
        QTest::mouseClick(Open->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        // Insulation index 1 comes back as the string pvc and device kind index 1 as breaker.
        // Reopening the dialog shows both indices again.
        QCOMPARE(Cable->snapshot().checks, (CheckFields{"pvc", "64", "1", "", "1411", "breaker"}));
        Cable->Checks1->trigger();
        QCOMPARE(dialog()->insulation->currentIndex(), 1);
        QCOMPARE(dialog()->faultCurrent->text(), QString("64"));
        QCOMPARE(dialog()->deviceKind->currentIndex(), 1);
        QTest::mouseClick(dialog()->buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);

        // The same file cut to its eleven lines opens with the same fields, and no checks.
        const QStringList withChecks = guitest::inputTexts();
        // The inputs are taken while the checks are loaded. The eleven-line file must then give
        // the same inputs and reset the checks to the default, so both file layouts open.
        const QString cut = folder.filePath("eleven.CBL");
        QFile file(cut);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(eleven);
        file.close();
        Open->showForm();
        typeInto(Open->filename, cut);
        QTest::mouseClick(Open->Button1, Qt::LeftButton);
        QCOMPARE(guitest::inputTexts(), withChecks);
        QCOMPARE(Cable->snapshot().checks, CheckFields{});
    }

    // Blanks around an input are no part of it, in the dialog as in a schedule's cell and on
    // the command line.
    void blanksAroundAnInputAreNoPartOfIt() {
        guitest::typeWorkedExample();
        // The spaces around 64, 1 and 1411 are dropped before the values are stored. The snapshot
        // therefore matches the unpadded case, and the sheet still reads 1411 A.
        enterChecks(1, " 64", "1 ", " 1411", 1);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(Cable->snapshot().checks, (CheckFields{"pvc", "64", "1", "", "1411", "breaker"}));
        go(0);
        QVERIFY(sheet().contains("In <= Iz         1411 A > 1410 A"));
    }

    // Export Sheet as PDF carries the Checks section, its numbers and verdicts, as the sheet does.
    void pdfSheetHoldsTheChecks() {
        guitest::typeWorkedExample();
        enterChecks(1, "64", "1", "1411", 1);
        go(0);
        QTemporaryDir folder;
        const QString path = folder.filePath("checked.pdf");
        // The lambda replaces the path prompt with the temporary path. It is reset to an empty
        // function right after the export, so the replacement does not outlive this case.
        setSheetPathAsker([&](QWidget*, const QString&) { return path; });
        Cable->ExportSheet1->trigger();
        setSheetPathAsker({});
        QCOMPARE(boxTexts(), QStringList());
        // The PDF is read back with pdftotext in layout mode, and the case fails if that takes
        // over 30 s or exits nonzero. simplified() folds runs of whitespace into one space, which
        // is why In <= Iz is matched with single spaces here but with padding on the sheet.
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", path, "-"});
        QVERIFY(pdftotext.waitForFinished(30000) && pdftotext.exitCode() == 0);
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        for (const char* shown : {"Checks", "Advisory: they never change the sizing.", "k = 115 (copper, PVC, 185 mm2)",
                                  "Verdict: fails, 4096000000 A2s > 4073630625 A2s", "In <= Iz 1411 A > 1410 A fails",
                                  "3 runs of 1x240mm2 would be protected.",
                                  "Voltage drop: the recommendation's drop against the permitted one."})
            QVERIFY2(text.contains(shown), shown);
    }

    // F1 stays on How it works, while User Guide is its own action. The guide window is found by
    // the object name guideText and must contain every listed heading.
    void userGuideBesideHowItWorks() {
        QCOMPARE(Cable->Howitworks1->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(Cable->UserGuide1->text(), QString("&User Guide"));
        Cable->UserGuide1->trigger();
        auto* guide = Cable->findChild<QTextBrowser*>("guideText");
        QVERIFY(guide && guide->window()->isVisible());
        const QString text = guide->toPlainText();
        for (const char* part :
             {"The grouping factor G.F.", "What the built-in ratings assume", "Reconciliation",
              "Short-circuit withstand", "What the checks do not cover", "Schedules", "The command line"})
            QVERIFY2(text.contains(part), part);
        guide->window()->close();
    }

    // Worked case: these inputs, location 0 and cable row 5 give 2 runs of 3x95/50mm2 with a drop
    // of about 4.327 against a permitted 4. So DU2 is marked, vcross1 is not, and the tooltip
    // names a size that meets both.
    void aDropAboveThePermittedMarksTheResultingDrop() {
        typeInto(Cable->power, "160");
        typeInto(Cable->pf1, "0.85");
        typeInto(Cable->gf1, "0.75");
        typeInto(Cable->tf1, "0.94");
        typeInto(Cable->dist1, "200");
        typeInto(Cable->voltage1, "400");
        typeInto(Cable->DU1, "4");
        guitest::clickItem(Cable->location, 0);
        go(5);
        QCOMPARE(Cable->vnum1->text() + " x " + Cable->vcross1->text(), QString("2 x 3x95/50mm2"));
        QCOMPARE(Cable->DU2->text(), QString("4.32720314057039"));
        QVERIFY(marked(Cable->DU2));
        QVERIFY(!marked(Cable->vcross1));
        QVERIFY2(Cable->DU2->toolTip().contains("2 runs of 3x120/70mm2 would meet both"),
                 qPrintable(Cable->DU2->toolTip()));

        // Within the permitted drop again: no mark.
        typeInto(Cable->DU1, "5");
        // Pressing go again recalculates with only the permitted drop changed. 4.327 is within 5,
        // so both the colour and the tooltip must clear.
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QVERIFY(!marked(Cable->DU2));
        QCOMPARE(Cable->DU2->toolTip(), QString());
    }
};

QTEST_MAIN(ChecksTest)
#include "checks_test.moc"

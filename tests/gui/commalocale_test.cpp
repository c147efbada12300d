// The window on a desktop whose language writes numbers with a decimal comma: typed
// fields, result fields, project files and the report all keep the point, so a file saved
// here opens anywhere.

#include "guitest.h"

#include "gui/printtofile/printtofile.h"
#include "gui/projectdialogs/opendialog.h"
#include "gui/projectdialogs/savedialog.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

#include <clocale>
#include <string>

using namespace cablecalc;
using guitest::boxTexts;
using guitest::crlf;
using guitest::inputTexts;
using guitest::typeInto;

namespace {

// Runs the main window under a German locale, set both for Qt's default QLocale and for the C
// library's LC_ALL. It checks that typed fractions still calculate and that result fields, saved
// .CBL files, opened files and the printed report all use a decimal point. The program starts
// inside a temporary folder, so bare file names typed into the dialogs resolve there.
// cleanupTestCase restores the working folder, Qt's default locale and the C locale in the reverse
// order of setup.
void typeFractionalExample() {
    guitest::typeWorkedExample();
    typeInto(Cable->DU1, "2.5");
    typeInto(Cable->tf1, "0.9");
    guitest::clickCable(Cable->ListBox1, 0);
}

}  // namespace

class CommaLocaleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A German desktop, for Qt and for the C library alike.
        cLocaleBefore_ = std::setlocale(LC_ALL, nullptr);
        // setlocale returns null when the locale is not installed, which fails the case with this
        // message. The earlier name was copied into a std::string first, because the pointer
        // setlocale returns may be overwritten by later calls.
        QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "script/bootstrap makes the de_DE.UTF-8 locale");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Confirms that Qt now really formats with a comma, so the point-only results below are
        // tested under a comma locale.
        QCOMPARE(QLocale().decimalPoint(), QString(","));

        QVERIFY(scratch_.isValid());
        startDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(scratch_.path()));
        guitest::startProgram();
    }
    void cleanupTestCase() {
        guitest::endProgram();
        QDir::setCurrent(startDir_);
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, cLocaleBefore_.c_str());
    }
    // All three file dialogs are hidden before each case, so one left open earlier does not affect
    // visibility checks such as save->isVisible().
    void init() {
        guitest::freshWindow();
        save->hide();
        Open->hide();
        prntff->hide();
    }

    void typedFractionsCalculateAndResultsShowThePoint() {
        guitest::typeWorkedExample();
        guitest::clickCable(Cable->ListBox1, 0);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        // Even under the comma locale, the results show a point: 180.427251732102 and 2.65625.
        QCOMPARE(Cable->current->text(), QString("180.427251732102"));
        QCOMPARE(Cable->DU2->text(), QString("2.65625"));
    }

    void saveWritesThePointAndOpenReadsItBack() {
        typeFractionalExample();
        Cable->SaveAs1->trigger();
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(save->isVisible());
        typeInto(save->filename, "fraction.CBL");
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());

        QFile file(scratch_.filePath("fraction.CBL"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The typed 2.5 and 0.9 are written with a point on the fifth and eighth lines, the places
        // typeFractionalExample's drop and thermal factor take.
        QCOMPARE(file.readAll(), crlf({"Pump house", "100", "500", "400", "2.5", "0.8", "1", "0.9", "0", "0", "0"}));

        Cable->New1->trigger();
        Open->showForm();
        typeInto(Open->filename, "fraction.CBL");
        QTest::mouseClick(Open->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(inputTexts(), QStringList({"Pump house", "100", "500", "400", "2.5", "0.8", "1", "0.9"}));
    }

    void aFileWrittenElsewhereOpensWithThePoint() {
        QFile file(scratch_.filePath("pump.CBL"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 0.80 on the seventh line comes back as 0.8, so the field is read as a number and
        // formatted again, still with a point.
        file.write(crlf({"Pump house", "7.5", "120.25", "400", "3", "0.85", "0.80", "1", "1", "0", "1"}));
        file.close();
        Open->showForm();
        typeInto(Open->filename, "pump.CBL");
        QTest::mouseClick(Open->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(inputTexts(), QStringList({"Pump house", "7.5", "120.25", "400", "3", "0.85", "0.8", "1"}));
    }

    void theReportShowsThePoint() {
        typeFractionalExample();
        prntff->showForm();
        typeInto(prntff->filename, "pump.prn");
        QTest::mouseClick(prntff->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QFile file(scratch_.filePath("pump.prn"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray report = file.readAll();
        // The report must show the current as 180.427 and the cross section's drop as 2.293%, both
        // with points. On failure the whole report is printed.
        for (const char* line : {"Needed Voltage Drop(%): 2.5", "Thermal Factor: 0.9", "Current(A):  180.427",
                                 "Voltage Drop Due to this Cross Section: 2.293%"})
            QVERIFY2(report.contains(line), report.constData());
    }

private:
    // Constructed with the test object, before initTestCase, and removed with it after
    // cleanupTestCase.
    QTemporaryDir scratch_;
    QString startDir_;
    std::string cLocaleBefore_;
};

QTEST_MAIN(CommaLocaleTest)
#include "commalocale_test.moc"

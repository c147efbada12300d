// Real modal boxes, shown and closed as a user closes them: none of them ends the program,
// whatever window is active, and each belongs to a window of the program.

#include "guitest.h"

#include "gui/printtofile/printtofile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace cablecalc;
using guitest::typeInto;

namespace {

// Presses a button (OK unless told) on every box that comes up, noting its text and
// parent, and leaves no window active afterwards, as when the focus has gone to another
// application.
class BoxCloser : public QObject {
public:
    explicit BoxCloser(QMessageBox::StandardButton press = QMessageBox::Ok) : press_(press) {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &BoxCloser::closeBox);
        timer_.start();
    }

    QStringList texts;
    QList<QWidget*> parents;
    QList<QMessageBox::StandardButtons> buttons;
    QList<QMessageBox::StandardButton> defaults;
    QList<Qt::TextFormat> formats;

private:
    void closeBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(press_)) return;  // not a box for this closer
        texts << box->text();
        parents << box->parentWidget();
        buttons << box->standardButtons();
        defaults << box->standardButton(box->defaultButton());
        formats << box->textFormat();
        box->button(press_)->click();
        QApplication::setActiveWindow(nullptr);
    }

    QMessageBox::StandardButton press_;
    QTimer timer_;
};

constexpr int StillRunning = 7;

// Runs `trigger` inside the program's event loop with no window active, then ends the loop
// with StillRunning unless something ended it first.
int runInEventLoop(const std::function<void()>& trigger) {
    QTimer start;
    start.setSingleShot(true);
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, [&] {
        QApplication::setActiveWindow(nullptr);
        trigger();
        stop.start(50);
    });
    QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
    start.start(0);
    return QApplication::exec();
}

}  // namespace

class BoxesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        guitest::startProgram();
    }
    void cleanupTestCase() { guitest::endProgram(); }

    void init() {
        guitest::freshWindow();
        prntff->hide();
    }
    void cleanup() { setRecordBoxes(true); }

    void noBoxEndsTheProgram_data() {
        QTest::addColumn<QString>("pf");
        QTest::addColumn<int>("cable");
        QTest::addColumn<QString>("reportName");  // empty: Go! in the main window
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("range message, then invalid report name")
            << "2" << 0 << "*.prn" << QStringList{"Invalid Cos(PHI)", "Invalid filename."};
        QTest::newRow("no cable, then the report fails")
            << "0.8" << -1 << "report.prn" << QStringList{"Choose a Cable from list", "List index out of bounds (-1)."};
        QTest::newRow("Go! while another application has the focus")
            << "2" << 0 << "" << QStringList{"Invalid Cos(PHI)"};
    }
    void noBoxEndsTheProgram() {
        QFETCH(QString, pf);
        QFETCH(int, cable);
        QFETCH(QString, reportName);
        QFETCH(QStringList, boxes);
        guitest::typeWorkedExample();
        typeInto(Cable->pf1, pf);
        if (cable >= 0) guitest::clickCable(Cable->ListBox1, cable);
        if (!reportName.isEmpty()) {
            prntff->showForm();
            QVERIFY(QTest::qWaitForWindowExposed(prntff));
            typeInto(prntff->filename, reportName.contains('*') ? reportName : scratch_.filePath(reportName));
        }

        setRecordBoxes(false);
        BoxCloser closer;
        const int status = runInEventLoop([&] {
            if (reportName.isEmpty())
                QTest::mouseClick(Cable->go, Qt::LeftButton);
            else
                QTest::mouseClick(prntff->Button1, Qt::LeftButton);
        });

        QCOMPARE(closer.texts, boxes);
        QCOMPARE(status, StillRunning);
        QVERIFY(Cable->isVisible());
        QCOMPARE(Cable->pf1->text(), pf);  // the inputs are all still there
        // Each box stood over the window whose command showed it.
        const QWidget* owner = reportName.isEmpty() ? static_cast<QWidget*>(Cable) : prntff;
        for (const QWidget* parent : closer.parents) QCOMPARE(parent, owner);
    }

    void theQuestionHasYesAndNoWithNoTheDefault_data() {
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << int(QMessageBox::No) << false;
    }
    void theQuestionHasYesAndNoWithNoTheDefault() {
        QFETCH(int, press);
        QFETCH(bool, answer);
        setRecordBoxes(false);
        BoxCloser closer(static_cast<QMessageBox::StandardButton>(press));
        bool answered = !answer;
        QCOMPARE(runInEventLoop([&] { answered = askYesNo("a.CBL already exists. Replace it?"); }), StillRunning);
        QCOMPARE(answered, answer);
        QCOMPARE(closer.texts, QStringList{"a.CBL already exists. Replace it?"});
        QCOMPARE(closer.buttons.first(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(closer.defaults.first(), QMessageBox::No);
    }

    // A typed name is shown as typed, never read as markup.
    void everyBoxShowsItsTextAsPlainText() {
        const QString name = QStringLiteral("<h1>URGENT x.CBL");
        setRecordBoxes(false);
        BoxCloser closer(QMessageBox::Ok);
        BoxCloser answerer(QMessageBox::No);
        QCOMPARE(runInEventLoop([&] {
                     showMessage(name);
                     showError(name);
                     askYesNo(name + " already exists. Replace it?");
                 }),
                 StillRunning);
        const QStringList texts = closer.texts + answerer.texts;
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts.contains(name + "."));
        for (const Qt::TextFormat format : closer.formats + answerer.formats) QCOMPARE(format, Qt::PlainText);
    }

    // Outside any command, a box belongs to the main window.
    void aBoxOutsideACommandBelongsToTheMainWindow() {
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(boxParent(), static_cast<QWidget*>(Cable));
        prntff->showForm();
        {
            const BoxOwner owner(prntff->Button1);
            QCOMPARE(boxParent(), static_cast<QWidget*>(prntff));
        }
        QCOMPARE(boxParent(), static_cast<QWidget*>(Cable));
    }

private:
    QTemporaryDir scratch_;
};

QTEST_MAIN(BoxesTest)
#include "boxes_test.moc"

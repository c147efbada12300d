// File > Print through the real window and a private CUPS scheduler: what one job holds,
// and the failures that must print nothing.

#include "guitest.h"

#include "cupstestserver.h"

#include "core/report/report.h"
#include "gui/toolkit/limitededit.h"

#include <QAction>
#include <QPushButton>

#include <memory>

using namespace cablecalc;
using guitest::boxTexts;
using guitest::typeInto;

namespace {

// Types the worked example but picks no cable, so each test decides whether to click one and the
// no-cable failure row can leave the list unchosen.
void typeInputs() { guitest::typeWorkedExample(); }

// The expected job, composed from the window's current snapshot in the printer layout, so a job is
// compared byte for byte with what the fields hold at that moment.
std::string printerReportOfTheWindow() { return composeReport(Cable->snapshot(), ReportLayout::Printer); }

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The scheduler starts once, before the program, and lives across every test; checking
        // ok() here stops the run with its error instead of failing later on jobs that never
        // arrive.
        server_ = std::make_unique<testsupport::CupsTestServer>();
        QVERIFY2(server_->ok(), server_->error().c_str());
        guitest::startProgram();
    }
    void cleanupTestCase() {
        guitest::endProgram();
        server_.reset();
    }
    void init() {
        guitest::freshWindow();
        // The server keeps jobs from earlier tests, so each test counts against the number found
        // here rather than against zero.
        jobsBefore_ = server_->jobStates().size();
    }

    void afterACalculationOneJobHoldsTheReport() {
        typeInputs();
        guitest::clickCable(Cable->ListBox1, 0);
        Cable->Print1->trigger();
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(Cable->current->text(), QString("180.427251732102"));
        // waitForJobs waits until at least this many jobs exist; the size comparison after it
        // shows exactly one job came, not two.
        const auto jobs = server_->waitForJobs(jobsBefore_ + 1);
        QCOMPARE(jobs.size(), jobsBefore_ + 1);
        QCOMPARE(jobs.back(), printerReportOfTheWindow());
        QVERIFY(jobs.back().find("        Current(A):  180.427\r\n") != std::string::npos);
    }

    void aRejectedInputShowsItsMessageThenPrintsTheEarlierResults() {
        typeInputs();
        guitest::clickCable(Cable->ListBox1, 0);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        // A Cos(Phi) of 2 typed after a calculation: Print shows the invalid-input message yet
        // still prints one job, holding the typed 2 beside the current of the earlier calculation.
        typeInto(Cable->pf1, "2");
        Cable->Print1->trigger();
        QCOMPARE(boxTexts(), QStringList{"message: Invalid Cos(PHI)"});
        const auto jobs = server_->waitForJobs(jobsBefore_ + 1);
        QCOMPARE(jobs.size(), jobsBefore_ + 1);
        const std::string& job = jobs.back();
        QCOMPARE(job, printerReportOfTheWindow());
        QVERIFY(job.find("Cos(Phi): 2") != std::string::npos);
        QVERIFY(job.find("        Current(A):  180.427\r\n") != std::string::npos);
    }

    void failuresPrintNothing_data() {
        QTest::addColumn<bool>("emptyPower");
        QTest::addColumn<bool>("pickCable");
        QTest::addColumn<QStringList>("boxes");
        // With a cable chosen, an empty power field fails on parsing; without a cable, a message
        // comes first and then an index error, so that row expects both boxes in order.
        QTest::newRow("empty power field")
            << true << true << QStringList{"error: '' is not a valid floating point value."};
        QTest::newRow("no cable chosen") << false << false
                                         << QStringList{"message: Choose a Cable from list",
                                                        "error: List index out of bounds (-1)."};
    }
    void failuresPrintNothing() {
        QFETCH(bool, emptyPower);
        QFETCH(bool, pickCable);
        QFETCH(QStringList, boxes);
        typeInputs();
        if (emptyPower) typeInto(Cable->power, "");
        if (pickCable) guitest::clickCable(Cable->ListBox1, 0);
        Cable->Print1->trigger();
        QCOMPARE(boxTexts(), boxes);
        // Both the scheduler's job list and the captured job data must stay at the count from
        // init, so nothing at all reached the server.
        QCOMPARE(server_->jobStates().size(), jobsBefore_);
        QCOMPARE(server_->capturedJobs().size(), jobsBefore_);
    }

private:
    std::unique_ptr<testsupport::CupsTestServer> server_;
    std::size_t jobsBefore_ = 0;
};

QTEST_MAIN(PrintTest)
#include "print_test.moc"

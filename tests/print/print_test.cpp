// Printing through a real scheduler started by the test: the job's bytes as they reach
// the printer, and the failures that must begin no job.

#include "cupstestserver.h"

#include "core/calculate.h"
#include "core/error.h"
#include "core/report/report.h"
#include "print/printreport.h"
#include "print/textprinter.h"

#include <cups/cups.h>
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>

using namespace cablecalc;
using testsupport::CupsTestServer;

namespace {

MainFields calculated() { return testsupport::workedExampleCalculated(); }

std::string failureOf(const MainFields& fields) {
    try {
        printReport(fields);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.ok()) << server.error(); }
    CupsTestServer server;
};

TEST_F(Printing, OneJobHoldsExactlyThePrinterLayout) {
    const MainFields f = calculated();
    printReport(f);
    const auto jobs = server.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1u) << server.log();
    const std::string& job = jobs[0];
    EXPECT_EQ(job, composeReport(f, ReportLayout::Printer));
    EXPECT_EQ(job.rfind("        **********", 0), 0u);  // the margin, as composed
    EXPECT_EQ(std::count(job.begin(), job.end(), '\n'), 21);
    EXPECT_EQ(server.jobStates().size(), 1u);
    // The scheduler ran the job as its own unprivileged user, not as root.
    struct stat st {};
    ASSERT_EQ(::stat((server.jobsDir() / "job-1").c_str(), &st), 0);
    EXPECT_NE(st.st_uid, 0u);
}

TEST_F(Printing, AReportThatCannotBeComposedBeginsNoJob) {
    MainFields noCable = calculated();
    noCable.ListBox1 = -1;
    MainFields noResults = calculated();
    clearEdits(noResults);
    EXPECT_EQ(failureOf(noCable), "List index out of bounds (-1)");
    EXPECT_EQ(failureOf(noResults), "'' is not a valid floating point value");
    EXPECT_TRUE(server.jobStates().empty());
    EXPECT_TRUE(server.capturedJobs().empty());
}

TEST_F(Printing, NoDefaultPrinterIsAnErrorAndNoJobExists) {
    // Another queue stays, so nothing but the default is missing.
    ASSERT_EQ(server.addQueue("other"), "");
    ASSERT_EQ(server.lpadmin({"-x", "capture"}), "");
    EXPECT_EQ(failureOf(calculated()), "No default printer");
    EXPECT_TRUE(server.jobStates().empty());
    EXPECT_TRUE(server.capturedJobs().empty());
}

TEST_F(Printing, ARefusedJobIsAnErrorAndNoJobExists) {
    ASSERT_EQ(server.admin("cupsreject", {"capture"}), "");
    EXPECT_EQ(failureOf(calculated()),
              "The printer refused the print job: Destination \"capture\" is not accepting jobs.");
    EXPECT_TRUE(server.jobStates().empty());
    EXPECT_TRUE(server.capturedJobs().empty());
}

TEST(PrintingRefusedPartWay, CancelsTheJob) {
    // The job is accepted, then its document is too large for the scheduler: the
    // report is larger than the limit, every request before it smaller.
    CupsTestServer server("MaxRequestSize 1000\n");
    ASSERT_TRUE(server.ok()) << server.error();
    ASSERT_GT(composeReport(calculated(), ReportLayout::Printer).size(), 1000u);
    const std::string error = failureOf(calculated());
    EXPECT_EQ(error.rfind("Sending to the printer failed", 0), 0u) << error;
    EXPECT_EQ(server.jobStates(), std::vector<int>{IPP_JSTATE_CANCELED});
    EXPECT_TRUE(server.capturedJobs().empty());
}

TEST(PrintingWithoutScheduler, IsNoDefaultPrinter) {
    // A socket nobody listens on: the same error as a scheduler with no default.
    ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
    cupsSetServer(nullptr);
    EXPECT_EQ(failureOf(calculated()), "No default printer");
}

}  // namespace

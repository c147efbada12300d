// Appending the report to a file: new and existing files, the separator, and failures
// that leave every file as it was.

#include "core/report/reportfile.h"
#include "core/calculate.h"
#include "core/error.h"
#include "core/report/report.h"

#include "filetestsupport.h"
#include "syscallfaults.h"

#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <functional>

using namespace cablecalc;
using testsupport::readBytes;
using testsupport::ScratchDir;
using testsupport::writeBytes;

namespace {

// Every test appends this same worked example, so its bytes can be compared with the Report text
// below.
MainFields calculated() { return testsupport::workedExampleCalculated(); }

// Composed once in the file layout; each expected file content is built from this text.
const std::string Report = composeReport(calculated(), ReportLayout::File);

// Runs in the scratch folder, so that names without a folder land there.
class ReportFile : public ::testing::Test {
protected:
    // The working folder is process-wide, so it is moved into the scratch folder here and restored
    // in TearDown, letting bare names such as "report" land in the scratch folder.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.root());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // Returns the Error text, or an empty string when the append went through.
    std::string failureOf(const std::string& name, const MainFields& fields) {
        try {
            appendReportToFile(name, fields);
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }

    ScratchDir dir;

private:
    std::filesystem::path previous_;
};

TEST_F(ReportFile, NewAndExistingFiles) {
    struct Case {
        const char* what;
        const char* before;  // nullptr: no such file
        std::string after;
    };
    // An existing file always gets CR LF CR LF before the report, even an empty one; for "old" the
    // first CR LF completes its last line, so one empty line separates rather than two.
    const Case cases[] = {
        {"new file begins with line 1", nullptr, Report},
        {"existing empty file gets two empty lines first", "", "\r\n\r\n" + Report},
        {"existing report file", "old\r\n", "old\r\n\r\n\r\n" + Report},
        {"last line without a line break is completed", "old", "old\r\n\r\n" + Report},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir.path("r.prn");
        // Removed first so each case begins from its own "before" state.
        std::filesystem::remove(name);
        if (c.before) writeBytes(name, c.before);
        appendReportToFile(name, calculated());
        EXPECT_EQ(readBytes(name), c.after);
    }
}

TEST_F(ReportFile, TwoReportsInARowAndNamesTakenAsTyped) {
    appendReportToFile("report", calculated());
    appendReportToFile("report", calculated());
    EXPECT_EQ(readBytes(dir.path("report")), Report + "\r\n\r\n" + Report);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"report"});  // no extension added
}

TEST_F(ReportFile, ADanglingLinkAsTheNameMakesTheFileWhereItLeads) {
    ASSERT_EQ(::symlink("elsewhere.prn", "report"), 0);
    appendReportToFile("report", calculated());
    EXPECT_EQ(readBytes(dir.path("elsewhere.prn")), Report);
    struct stat st {};
    ASSERT_EQ(::lstat("report", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
}

// Each case makes link or flock fail with the given error; two appends must still give both
// reports with the separator and leave only the one name.
TEST_F(ReportFile, WithoutHardLinksOrLocksTheReportStillArrivesWhole) {
    struct Case {
        const char* what;
        int linkError, flockError;
    };
    for (const Case& c : {Case{"no hard links", EPERM, 0}, Case{"links refused as unsupported", EOPNOTSUPP, 0},
                          Case{"no locks", 0, ENOLCK}, Case{"neither", EPERM, EOPNOTSUPP}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("report");
        testsupport::faults::Scope faults;
        testsupport::faults::armed().linkFails = c.linkError;
        testsupport::faults::armed().flockFails = c.flockError;
        appendReportToFile("report", calculated());
        appendReportToFile("report", calculated());
        EXPECT_EQ(readBytes(dir.path("report")), Report + "\r\n\r\n" + Report);
        EXPECT_EQ(dir.names(), std::vector<std::string>{"report"}) << "no temporary file left";
    }
}

TEST_F(ReportFile, TheReportIsSyncedToTheDisk) {
    // The first round creates the file and the second finds it, so the sync is checked for a new
    // and an existing file.
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "existing file" : "new file");
        testsupport::faults::Scope faults;
        appendReportToFile("report", calculated());
        EXPECT_GE(testsupport::faults::armed().fsyncCalls, 1);
    }
}

TEST_F(ReportFile, FailuresTouchNothing) {
    MainFields noCable = calculated();
    noCable.ListBox1 = -1;
    MainFields noResults = calculated();
    // With results cleared, composing fails on an empty number, as the expected error shows.
    clearEdits(noResults);
    std::filesystem::create_directory(dir.path("folder.prn"));
    writeBytes(dir.path("old.prn"), "kept\r\n");

    struct Case {
        const char* what;
        std::string name;
        MainFields fields;
        const char* error;
    };
    // The mask case with an uncomposable report still says "Invalid filename", so names are
    // checked before the report is composed.
    const Case cases[] = {
        {"the initial mask", "*.prn", calculated(), "Invalid filename"},
        {"a question mark", "r?.prn", calculated(), "Invalid filename"},
        {"a mask before a report that cannot be composed", "*.prn", noCable, "Invalid filename"},
        {"a directory", "folder.prn", calculated(), "File access denied"},
        {"a missing folder", "missing/r.prn", calculated(), "Invalid filename"},
        {"no cable, new file", "new.prn", noCable, "List index out of bounds (-1)"},
        {"no cable, existing file", "old.prn", noCable, "List index out of bounds (-1)"},
        {"empty results, existing file", "old.prn", noResults, "'' is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.name, c.fields), c.error);
        // After every failure only the two prepared names exist, old.prn still reads "kept" and
        // the directory stays empty.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder.prn", "old.prn"}));
        EXPECT_EQ(readBytes(dir.path("old.prn")), "kept\r\n");
        EXPECT_TRUE(std::filesystem::is_empty(dir.path("folder.prn")));
    }
}

TEST_F(ReportFile, AReadOnlyFileIsAccessDenied) {
    const std::string name = dir.path("ro.prn");
    writeBytes(name, "kept\r\n");
    ::chmod(name.c_str(), 0444);
    // The child drops privileges so the 0444 mode applies to it, and returns the error text.
    const std::string got = testsupport::inChild([&] {
        if (!testsupport::dropPrivileges()) return std::string("could not drop privileges");
        return failureOf(name, calculated());
    });
    EXPECT_EQ(got, "File access denied");
    EXPECT_EQ(readBytes(name), "kept\r\n");
}

TEST_F(ReportFile, AWriteFailingPartWayLeavesTheOldLength) {
    // The size limit lets the first bytes of the report through and fails the rest.
    struct Case {
        const char* what;
        const char* before;  // nullptr: no such file
    };
    const Case cases[] = {{"existing file", "kept\r\n"}, {"new file", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = dir.path("limited.prn");
        std::filesystem::remove(name);
        if (c.before) writeBytes(name, c.before);
        // A limit of 100 bytes lets the start of the report through and stops the rest.
        const std::string got =
            testsupport::inChildWithFileSizeLimit(100, [&] { return failureOf(name, calculated()); });
        EXPECT_EQ(got, "I/O error 27");
        // The existing file is back at its six bytes, and a new file is not left behind at all.
        if (c.before)
            EXPECT_EQ(readBytes(name), c.before);
        else
            EXPECT_FALSE(std::filesystem::exists(name));
        EXPECT_EQ(dir.names().size(), c.before ? 1u : 0u) << "nothing hidden left behind";
    }
}

// A symbolic link leading nowhere: the report makes its target, and the link is the
// user's whatever happens, a failure included.
TEST_F(ReportFile, ALinkLeadingNowhereMakesItsTargetAndStays) {
    const std::string link = dir.path("link.prn"), target = dir.path("target.prn");
    std::filesystem::create_symlink("target.prn", link);
    // The failed append leaves the link a link and creates no target.
    const std::string got = testsupport::inChildWithFileSizeLimit(100, [&] { return failureOf(link, calculated()); });
    EXPECT_EQ(got, "I/O error 27");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(std::filesystem::exists(target));

    appendReportToFile(link, calculated(), '.');
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(target), Report);
}

// Not waiting: a lock held elsewhere answers Busy and writes nothing; once free, the append goes.
TEST_F(ReportFile, ABusyLockIsAnsweredAtOnceWithoutWaiting) {
    const std::string name = dir.path("shared.prn");
    writeBytes(name, "kept\r\n");
    {
        // A second descriptor holding an exclusive flock stands in for another writer holding the
        // file.
        const int holder = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        // With false passed the append returns Busy at once instead of waiting, and the file is
        // unchanged.
        EXPECT_EQ(appendReportToFile(name, calculated(), false), AppendOutcome::Busy);
        EXPECT_EQ(readBytes(name), "kept\r\n");
        ::close(holder);
    }
    EXPECT_EQ(appendReportToFile(name, calculated(), false), AppendOutcome::Appended);
    // Once the lock is released the append goes through, separator first, since the file already
    // existed.
    EXPECT_EQ(readBytes(name), "kept\r\n\r\n\r\n" + Report);
}

}  // namespace

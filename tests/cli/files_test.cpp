// cablesize on files as several processes meet them: one answer for one path whatever
// the option, reports appended by many writers at once, a writer failing while others
// append, and a file-size limit.

#include "clirunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const std::string Separator = "\r\n\r\n";

std::vector<std::string> appending(const std::string& file, const std::string& project) {
    std::vector<std::string> args = WorkedExample;
    args.insert(args.end(), {"--project-name", project, "--append", file});
    return args;
}

std::string reportOf(const std::string& project) {
    std::vector<std::string> args = WorkedExample;
    args.insert(args.end(), {"--project-name", project, "--format", "report"});
    return runCablesize(args).out;
}

// A cablesize run in the background, its standard error kept in a file.
class Background {
public:
    struct Setup {
        std::vector<std::pair<std::string, std::string>> env;
        rlim_t fileSizeLimit = RLIM_INFINITY;
        int gate[2] = {-1, -1};  // a pipe: the run starts once every write end is closed
        const char* program = CABLESIZE_PATH;
    };

    Background(const std::vector<std::string>& args, const std::string& errFile, const Setup& setup)
        : errFile_(errFile) {
        pid_ = ::fork();
        if (pid_ != 0) return;
        if (setup.gate[0] >= 0) {
            ::close(setup.gate[1]);
            char byte;
            while (::read(setup.gate[0], &byte, 1) > 0) {}
        }
        for (const auto& [name, value] : setup.env) ::setenv(name.c_str(), value.c_str(), 1);
        const rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::FILE* err = std::freopen(errFile.c_str(), "w", stderr);
        std::FILE* out = std::freopen("/dev/null", "w", stdout);
        if (!err || !out) ::_exit(126);
        std::vector<std::string> all{setup.program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(setup.program, argv.data());
        ::_exit(127);
    }
    ~Background() {
        if (done_) return;
        ::kill(pid_, SIGKILL);
        wait();
    }

    pid_t pid() const { return pid_; }
    bool exited() {
        if (!done_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
        return done_;
    }
    // The exit status, or 128 and the signal that ended it.
    int wait() {
        while (!done_ && ::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {}
        done_ = true;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
    }
    std::string err() const { return readFile(errFile_); }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool done_ = false;
    std::string errFile_;
};

bool waitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// True while `pid` waits for a lock that another process holds.
bool waitingForALock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find(" " + std::to_string(pid) + " ") != std::string::npos)
            return true;
    return false;
}

// The reports as they stand in `text`, in file order, each found whole; `text` must be
// exactly they, joined by the separator, after `before` (and a separator, if any).
::testing::AssertionResult holdsEachReportOnce(const std::string& text, const std::string& before,
                                               const std::vector<std::string>& reports) {
    std::vector<std::pair<std::size_t, const std::string*>> found;
    for (const auto& report : reports) {
        const std::size_t at = text.find(report);
        if (at == std::string::npos) return ::testing::AssertionFailure() << "a report is missing or torn";
        found.emplace_back(at, &report);
    }
    std::sort(found.begin(), found.end());
    std::string expected = before.empty() ? "" : before + Separator;
    for (std::size_t k = 0; k < found.size(); ++k) expected += (k ? Separator : "") + *found[k].second;
    if (text == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the reports are whole but not separated as one writer would";
}

class Files : public ::testing::Test {
protected:
    void SetUp() override { dir_ = makeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

// A project file and a report take a path as the window's dialogs do; a schedule says more
// of a folder, which no dialog offers.
TEST_F(Files, OnePathGetsOneAnswerWhateverTheOption) {
    writeFile(path("plain"), "x");
    const struct {
        const char* what;
        std::string file;
        std::string err, batchErr;
    } cases[] = {
        {"a missing folder", path("nofolder/f"), "cablesize: Invalid filename.\n", "cablesize: Invalid filename.\n"},
        {"a file taken as a folder", path("plain/f"), "cablesize: Invalid filename.\n",
         "cablesize: Invalid filename.\n"},
        {"a folder", dir_, "cablesize: File access denied.\n",
         "cablesize: " + dir_ + " is a folder, not a schedule file.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> project = WorkedExample;
        project.insert(project.end(), {"--project", c.file});
        const std::vector<std::vector<std::string>> runs = {project, appending(c.file, "P"), {"--batch", c.file}};
        for (const auto& args : runs) {
            SCOPED_TRACE(args[args.size() - 2]);
            const CliRun r = runCablesize(args);
            EXPECT_EQ(r.err, args[0] == "--batch" ? c.batchErr : c.err);
            EXPECT_EQ(r.status, 2);
        }
    }
}

// Each trial starts 50 appends at once, to a file that does not exist yet and to one
// that does; a few trials, since a wrong order shows only when the writers meet.
TEST_F(Files, ManyWritersAppendingAtOnceLeaveEveryReportWholeAndSeparated) {
    constexpr int Writers = 50;
    constexpr int Trials = 3;
    std::vector<std::string> reports;
    for (int k = 0; k < Writers; ++k) reports.push_back(reportOf("Writer " + std::to_string(k)));
    const std::string Existing = "earlier report\r\n";

    for (int trial = 0; trial < Trials; ++trial) {
        for (const std::string& before : {std::string(), Existing}) {
            SCOPED_TRACE(before.empty() ? "a new file" : "an existing file");
            const std::string file = path("runs.prn");
            std::filesystem::remove(file);
            if (!before.empty()) writeFile(file, before);

            int gate[2];
            ASSERT_EQ(::pipe(gate), 0);
            std::vector<std::unique_ptr<Background>> runs;
            for (int k = 0; k < Writers; ++k) {
                Background::Setup setup;
                std::copy(std::begin(gate), std::end(gate), setup.gate);
                runs.push_back(std::make_unique<Background>(appending(file, "Writer " + std::to_string(k)),
                                                            path("err" + std::to_string(k)), setup));
            }
            ::close(gate[0]);
            ::close(gate[1]);  // all start now
            for (auto& run : runs) EXPECT_EQ(run->wait(), 0) << run->err();
            EXPECT_TRUE(holdsEachReportOnce(readFile(file), before, reports));
        }
    }
}

// A writer whose write fails takes back its own bytes and no one else's: it holds its
// write until a second writer has appended, or has started waiting for its turn.
TEST_F(Files, AFailedAppendLeavesTheReportOfAWriterAppendingMeanwhile) {
    const std::string survivor = reportOf("Survivor");
    const std::string Existing = "earlier report\r\n";
    for (const std::string& before : {Existing, std::string()}) {
        SCOPED_TRACE(before.empty() ? "a new file" : "an existing file");
        const std::string file = path("shared.prn");
        const std::string held = path("held");
        for (const auto& name : {file, held, held + ".go"}) std::filesystem::remove(name);
        if (!before.empty()) writeFile(file, before);

        Background::Setup failing;
        failing.env = {{"LD_PRELOAD", WRITEFAILURE_PATH}, {"CABLECALC_WRITE_HELD", held}};
        failing.program = PRELOADABLE_CABLESIZE_PATH;
        Background failer(appending(file, "Failing"), path("failer.err"), failing);
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(held) || failer.exited(); }));
        ASSERT_FALSE(failer.exited()) << failer.err();

        Background other(appending(file, "Survivor"), path("other.err"), {});
        ASSERT_TRUE(waitFor([&] { return other.exited() || waitingForALock(other.pid()); }));
        writeFile(held + ".go", "");

        EXPECT_EQ(failer.wait(), 2);
        EXPECT_EQ(failer.err(), "cablesize: Disk full.\n");
        EXPECT_EQ(other.wait(), 0) << other.err();
        EXPECT_EQ(readFile(file), before.empty() ? survivor : before + Separator + survivor);
    }
}

TEST_F(Files, AFileSizeLimitIsAnErrorAndTheFileStaysWhole) {
    const std::string Existing = "earlier report\r\n";
    for (const std::string& before : {Existing, std::string()}) {
        SCOPED_TRACE(before.empty() ? "a new file" : "an existing file");
        const std::string file = path("limited.prn");
        std::filesystem::remove(file);
        if (!before.empty()) writeFile(file, before);
        Background::Setup limited;
        limited.fileSizeLimit = 100;  // room for the first bytes of a report only
        Background run(appending(file, "Limited"), path("limited.err"), limited);
        EXPECT_EQ(run.wait(), 2);
        EXPECT_EQ(run.err(), "cablesize: I/O error 27: the file-size limit was reached (file too large).\n");
        if (before.empty())
            EXPECT_FALSE(std::filesystem::exists(file));
        else
            EXPECT_EQ(readFile(file), before);
    }
}

// A link leading nowhere: the report goes where it leads, and the link stays the user's,
// also when the write fails.
TEST_F(Files, ALinkLeadingNowhereGetsItsTargetAndStays) {
    for (const rlim_t limit : {RLIM_INFINITY, rlim_t{100}}) {
        SCOPED_TRACE(limit == RLIM_INFINITY ? "written" : "a file-size limit");
        const std::string link = path("link.prn"), target = path("target.prn");
        std::filesystem::remove(target);
        std::filesystem::remove(link);
        std::filesystem::create_symlink("target.prn", link);
        Background::Setup setup;
        setup.fileSizeLimit = limit;
        Background run(appending(link, "Linked"), path("link.err"), setup);
        const int status = run.wait();
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        if (limit == RLIM_INFINITY) {
            EXPECT_EQ(status, 0) << run.err();
            EXPECT_EQ(readFile(target), reportOf("Linked"));
        } else {
            EXPECT_EQ(status, 2);
            EXPECT_FALSE(std::filesystem::exists(target));
        }
    }
}

// A writer killed before its report is written leaves nothing under the name and nothing
// hidden beside it: the next report begins the file.
TEST_F(Files, AWriterKilledBeforeWritingLeavesNoFile) {
    const std::string file = path("new.prn");
    const std::string held = path("held");
    Background::Setup failing;
    failing.env = {{"LD_PRELOAD", WRITEFAILURE_PATH}, {"CABLECALC_WRITE_HELD", held}};
    failing.program = PRELOADABLE_CABLESIZE_PATH;
    Background killed(appending(file, "Killed"), path("killed.err"), failing);
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(held) || killed.exited(); }));
    ASSERT_FALSE(killed.exited()) << killed.err();
    EXPECT_FALSE(std::filesystem::exists(file)) << "named before it held its report";
    ::kill(killed.pid(), SIGKILL);
    EXPECT_EQ(killed.wait(), 128 + SIGKILL);

    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path() << " left behind";
    EXPECT_EQ(runCablesize(appending(file, "Next")).status, 0);
    EXPECT_EQ(readFile(file), reportOf("Next"));
}

// --append waits for a lock another program holds, says so once after a second, and
// appends the moment the lock is free.
TEST_F(Files, AnAppendWaitsForALockAndSaysSoOnce) {
    const std::string file = path("locked.prn");
    const std::string before = "earlier report\r\n";
    writeFile(file, before);
    const int holder = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    Background run(appending(file, "Waiting"), path("waiting.err"), {});
    const std::string notice = "cablesize: waiting for the lock on " + file + ": another program is using the file.\n";
    ASSERT_TRUE(waitFor([&] { return run.err() == notice || run.exited(); })) << run.err();
    ASSERT_FALSE(run.exited()) << run.err();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(run.err(), notice) << "said once";
    EXPECT_EQ(readFile(file), before);

    ::close(holder);
    EXPECT_EQ(run.wait(), 0) << run.err();
    EXPECT_EQ(run.err(), notice);
    EXPECT_EQ(readFile(file), before + Separator + reportOf("Waiting"));
}

}  // namespace

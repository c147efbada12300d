// cablesize when something fails beneath it: standard output that cannot be written (every
// kind of output, every way a write can fail) and an exception nobody expected. The run must
// end as an error with the reason, never as a success or an abort.

#include "clirunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(CablesizeOutput, AFailedWriteIsAnErrorWithItsReason) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string input;
    } outputs[] = {
        {"text", WorkedExample, ""},
        {"json", with(WorkedExample, {"--format", "json"}), ""},
        {"report", with(WorkedExample, {"--format", "report"}), ""},
        {"help", {"--help"}, ""},
        {"version", {"--version"}, ""},
        {"batch csv", {"--batch", "-"}, "power,pf,gf,tf,distance,voltage,drop,cable\n100,0.8,1,1,500,400,3,0\n"},
        {"batch jsonl", {"--batch", "-", "--format", "jsonl"}, "power\n1\n"},
    };
    const struct {
        OutputTo to;
        const char* err;
    } targets[] = {
        {OutputTo::DevFull, "cablesize: Disk full.\n"},
        {OutputTo::Closed, "cablesize: I/O error 9.\n"},      // EBADF
        {OutputTo::ReaderGone, "cablesize: I/O error 32.\n"},  // EPIPE, not a death by SIGPIPE
        {OutputTo::SizeLimit, "cablesize: I/O error 27.\n"},   // EFBIG, not a death by SIGXFSZ
    };
    for (const auto& output : outputs) {
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(output.what) + " to " + target.err);
            const CliRun r = runCablesize(output.args, output.input, target.to);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, target.err);
        }
    }
}

TEST(CablesizeOutput, RunsThatWriteNothingThereKeepTheirStatus) {
    const std::string dir = makeTempDir();
    for (const OutputTo to : {OutputTo::DevFull, OutputTo::Closed}) {
        CliRun r = runCablesize(with(WorkedExample, {"--pf", "2"}), "", to);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "cablesize: Invalid Cos(PHI)\n");
        r = runCablesize(with(WorkedExample, {"--append", dir + "/runs.prn"}), "", to);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_NE(readFile(dir + "/runs.prn"), "");
    std::filesystem::remove_all(dir);
}

TEST(CablesizeOutput, AnUnexpectedExceptionIsAnErrorNotAnAbort) {
    // A project name longer than any allocation the preloaded library lets through.
    ASSERT_EQ(setenv("LD_PRELOAD", FAILING_NEW_PATH, 1), 0);
    const CliRun r = runCablesize(with(WorkedExample, {"--project-name", std::string(100 * 1024, 'P')}), "",
                                  OutputTo::Captured, PRELOADABLE_CABLESIZE_PATH);
    unsetenv("LD_PRELOAD");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "cablesize: std::bad_alloc.\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace

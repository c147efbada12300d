// cablesize when something fails beneath it: standard output that cannot be written (every
// kind of output, every way a write can fail) and an exception nobody expected. The run must
// end as an error with the reason, never as a success or an abort.

#include "clirunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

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
        {OutputTo::DevFull, "cablesize: standard output: Disk full.\n"},
        {OutputTo::Closed, "cablesize: standard output: it is closed (bad file descriptor).\n"},
        // not a death by SIGPIPE
        {OutputTo::ReaderGone, "cablesize: standard output: the reader went away (broken pipe).\n"},
        // not a death by SIGXFSZ
        {OutputTo::SizeLimit, "cablesize: standard output: the file-size limit was reached (file too large).\n"},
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

// A schedule cut short by the file-size limit: the file holds part of it, and the message says so.
TEST(CablesizeOutput, AFileLeftIncompleteIsSaidToBe) {
    std::string schedule = "power,pf,gf,tf,distance,voltage,drop,cable\n";
    for (int row = 0; row < 500; ++row) schedule += "100,0.8,1,1,500,400,3,0\n";
    for (const char* format : {"csv", "jsonl"}) {
        SCOPED_TRACE(format);
        const CliRun r = runCablesize({"--batch", "-", "--format", format}, schedule, OutputTo::SizeLimit4KiB);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "cablesize: standard output: the file-size limit was reached (file too large); the file is "
                  "incomplete: it holds only the first 4096 bytes of the output.\n");
    }
}

TEST(CablesizeOutput, AnAppendToAFifoWithoutReaderSaysSoInWords) {
    const std::string dir = makeTempDir();
    const std::string fifo = dir + "/pipe.prn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CliRun r = runCablesize(with(WorkedExample, {"--append", fifo}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "cablesize: I/O error 6: nobody is reading it (no reader).\n");
    std::filesystem::remove_all(dir);
}

// What the user typed reaches a terminal as text: a name that would retitle the window
// or overwrite a line is shown escaped. Elsewhere, and in the report, the bytes stay.
TEST(CablesizeOutput, ControlCharactersInANameAreShownEscapedOnATerminal) {
    const std::string dir = makeTempDir();
    const std::string project = dir + "/hostile.CBL";
    const std::string name =
        "\x1b]0;pwned\aPump\x7f\xc2\x9b"
        "2J";
    writeFile(project, name + "\r\n100\r\n500\r\n400\r\n3\r\n0.8\r\n1\r\n1\r\n0\r\n0\r\n0\r\n");
    const std::string shown = "^[]0;pwned^GPump^?M-^[2J";
    for (const std::vector<std::string>& source :
         {std::vector<std::string>{"--project", project}, with(WorkedExample, {"--project-name", name})}) {
        for (const char* format : {"sheet", "html", "text"}) {
            SCOPED_TRACE(source[0] + " " + format);
            const CliRun onTerminal = runCablesize(with(source, {"--format", format}), "", OutputTo::Terminal);
            EXPECT_EQ(onTerminal.status, 0) << onTerminal.err;
            EXPECT_EQ(onTerminal.out.find_first_of("\x1b\a\x7f"), std::string::npos);
            const CliRun captured = runCablesize(with(source, {"--format", format}));
            EXPECT_EQ(captured.status, 0) << captured.err;
            if (std::string(format) != "text") {
                EXPECT_NE(onTerminal.out.find(shown), std::string::npos) << onTerminal.out;
                EXPECT_NE(captured.out.find(name), std::string::npos);
            }
        }
        const CliRun report = runCablesize(with(source, {"--format", "report"}), "", OutputTo::Terminal);
        EXPECT_NE(report.out.find(name), std::string::npos) << "the report keeps its bytes";
    }
    std::filesystem::remove_all(dir);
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

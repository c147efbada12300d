// cablesize: sizes one cable, or a whole cable schedule, with the desktop program's core.

#include "cli/batch.h"
#include "cli/commandline.h"
#include "cli/failuretext.h"
#include "cli/handover.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/plainoptions.h"
#include "cli/singlemode.h"
#include "cli/standardoutput.h"
#include "core/calculate.h"
#include "core/error.h"
#include "core/fileio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <optional>
#include <string>
#include <variant>

using namespace cablecalc::cli;

namespace {

int fail(const std::string& text) { return reportFailure(text, Failed); }

// The run's status once its output went out or failed to (`outputFailure`, an errno or 0):
// a failure already reported is the one the run ends with; only a clean run reports its output's.
int ending(int status, int outputFailure) {
    if (outputFailure != 0 && status != Failed) return fail(outputFailureText(outputFailure) + ".");
    return status;
}

#if CABLESIZE_QUICK_START
// Only an ordinary calculation is read here; the whole program reads every other line.
std::variant<Options, int> readOptions(int argc, char** argv) {
    if (std::optional<Options> plain = plainOptions(argc, argv)) return *std::move(plain);
    return handOver(argv);
}

int runSchedule(const Options&) {
    return Failed;  // never met: an ordinary calculation's line names no schedule
}
#else
// The options of the command line, or the exit status when it asks for none.
std::variant<Options, int> readOptions(int argc, char** argv) {
    StandardOutput out;  // for --help and --version
    std::variant<Options, int> read = commandLineOptions(argc, argv, out);
    if (const int* status = std::get_if<int>(&read)) return ending(*status, out.finish());
    return read;
}

// Sizes the schedule the options name, its rows streamed to standard output.
int runSchedule(const Options& o) {
    if (!o.format.empty() && o.format != "csv" && o.format != "jsonl" && o.format != "xlsx")
        return usageError("--format: with --batch, csv, jsonl or xlsx");
    if (o.format == "xlsx" && ::isatty(STDOUT_FILENO))
        return usageError("--format xlsx: writes a workbook; standard output is a terminal");
    struct stat st {};
    if (*o.batch != "-" && ::stat(o.batch->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(*o.batch + " is a folder, not a schedule file.");
    StandardOutput out;
    const int status = runBatch(*o.batch, o.format.empty() ? "csv" : o.format, out, o.failOnCheck);
    return ending(status, out.finish());
}
#endif

// Sizes one cable; its output goes out whole once it is made.
int runCalculation(const Options& o) {
    if (o.format == "csv" || o.format == "jsonl" || o.format == "xlsx")
        return usageError("--format: " + o.format + " needs --batch");
    if (o.append && !o.format.empty() && o.format != "report")
        return usageError("--append: writes the report; it takes no --format " + o.format);
    std::string out;
    const int status = runSingle(o, out);
    return ending(status, writeWhole(STDOUT_FILENO, out));
}

int run(int argc, char** argv) {
    const std::variant<Options, int> read = readOptions(argc, argv);
    if (const int* status = std::get_if<int>(&read)) return *status;
    const Options& o = std::get<Options>(read);
    // The window's one-line field cannot hold one either, and a report would grow lines.
    if (o.projectName && o.projectName->find_first_of("\r\n") != std::string::npos)
        return usageError("--project-name: a project name is one line; it cannot hold a line break");
    return o.batch ? runSchedule(o) : runCalculation(o);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);      // a reader gone is a failed write, reported like any other
    cablecalc::ignoreFileSizeSignal();  // a file-size limit on the output is a failed write too
    noteOutputStart();
    try {
        return run(argc, argv);
    } catch (const cablecalc::IoError& e) {
        return fail(fileFailureText(e));
    } catch (const std::exception& e) {
        return fail(cablecalc::errorBoxText(e.what()));
    } catch (...) {
        return fail("Unexpected error.");
    }
}

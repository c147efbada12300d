// cablesize: sizes one cable, or a whole cable schedule, with the desktop program's core.

#include "cli/batch.h"
#include "cli/commandline.h"
#include "cli/failuretext.h"
#include "cli/handover.h"
#include "cli/options.h"
#include "cli/plainoptions.h"
#include "cli/singlemode.h"
#include "cli/standardoutput.h"
#include "core/calculate.h"
#include "core/checks/checkinputs.h"
#include "core/error.h"
#include "core/fileio.h"
#include "core/textfile.h"

#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <optional>
#include <variant>

using namespace cablecalc::cli;

namespace {

// The options of the command line, or the exit status when it asks for none.
std::variant<Options, int> readOptions(int argc, char** argv, [[maybe_unused]] std::ostream& out) {
#if CABLESIZE_QUICK_START
    // Only an ordinary calculation is read here; the whole program reads every other line.
    if (std::optional<Options> plain = plainOptions(argc, argv)) return *std::move(plain);
    return handOver(argv);
#else
    return commandLineOptions(argc, argv, out, std::cerr);
#endif
}

// Sizes the schedule the options name.
int runSchedule([[maybe_unused]] const Options& o, [[maybe_unused]] std::ostream& out) {
#if CABLESIZE_QUICK_START
    return Failed;  // never met: an ordinary calculation's line names no schedule
#else
    return runBatch(*o.batch, o.format.empty() ? "csv" : o.format, out, std::cerr, o.failOnCheck);
#endif
}

// Reads the command line and runs the mode asked for; everything for standard output goes to `out`.
int run(int argc, char** argv, std::ostream& out) {
    const std::variant<Options, int> read = readOptions(argc, argv, out);
    if (const int* status = std::get_if<int>(&read)) return *status;
    const Options& o = std::get<Options>(read);
    // The window's one-line field cannot hold one either, and a report would grow lines.
    if (o.projectName && o.projectName->find_first_of("\r\n") != std::string::npos)
        return usageError(std::cerr, "--project-name: a project name is one line; it cannot hold a line break");

    if (o.batch) {
        if (!o.format.empty() && o.format != "csv" && o.format != "jsonl" && o.format != "xlsx")
            return usageError(std::cerr, "--format: with --batch, csv, jsonl or xlsx");
        if (o.format == "xlsx" && ::isatty(STDOUT_FILENO))
            return usageError(std::cerr, "--format xlsx: writes a workbook; standard output is a terminal");
        return runSchedule(o, out);
    }
    if (o.format == "csv" || o.format == "jsonl" || o.format == "xlsx")
        return usageError(std::cerr, "--format: " + o.format + " needs --batch");
    if (o.append && !o.format.empty() && o.format != "report")
        return usageError(std::cerr, "--append: writes the report; it takes no --format " + o.format);
    return runSingle(o, out, std::cerr);
}

int fail(const std::string& text) { return reportFailure(std::cerr, text, Failed); }

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);      // a reader gone is a failed write, reported like any other
    cablecalc::ignoreFileSizeSignal();  // a file-size limit on the output is a failed write too
    StandardOutput out;
    int status;
    try {
        status = run(argc, argv, out);
    } catch (const cablecalc::IoError& e) {
        return fail(fileFailureText(e));
    } catch (const std::exception& e) {
        return fail(cablecalc::errorBoxText(e.what()));
    } catch (...) {
        return fail("Unexpected error.");
    }
    // A failure already reported is the one the run ends with; only a clean run reports its output's.
    if (const int failure = out.finish(); failure != 0 && status != Failed)
        return fail(outputFailureText(failure) + ".");
    return status;
}

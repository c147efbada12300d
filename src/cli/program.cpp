#include "cli/program.h"

#include "cli/failuretext.h"
#include "cli/messages.h"
#include "cli/optiontable.h"
#include "cli/singlemode.h"
#include "cli/standardoutput.h"
#include "core/error.h"
#include "core/fileio.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <exception>
#include <string>

namespace cablecalc::cli {
namespace {

int fail(const std::string& text) { return reportFailure(text, Failed); }

// Sizes one cable; its output goes out whole once it is made.
int runCalculation(const Options& o) {
    if (std::find(BatchFormats.begin(), BatchFormats.end(), o.format) != BatchFormats.end())
        return usageError("--format: " + o.format + " needs --batch");
    if (o.append && !o.format.empty() && o.format != "report")
        return usageError("--append: writes the report; it takes no --format " + o.format);
    std::string out;
    const int status = runSingle(o, out);
    return ending(status, writeWhole(STDOUT_FILENO, out));
}

int run(int argc, char** argv, const Program& program) {
    const std::variant<Options, int> read = program.readOptions(argc, argv);
    if (const int* status = std::get_if<int>(&read)) return *status;
    const Options& o = std::get<Options>(read);
    // The window's one-line field cannot hold one either, and a report would grow lines.
    if (o.projectName && o.projectName->find_first_of("\r\n") != std::string::npos)
        return usageError("--project-name: a project name is one line; it cannot hold a line break");
    return o.batch && program.runSchedule ? program.runSchedule(o) : runCalculation(o);
}

}  // namespace

int ending(int status, int outputFailure) {
    if (outputFailure != 0 && status != Failed) return fail(outputFailureText(outputFailure) + ".");
    return status;
}

int runProgram(int argc, char** argv, const Program& program) {
    std::signal(SIGPIPE, SIG_IGN);      // a reader gone is a failed write, reported like any other
    cablecalc::ignoreFileSizeSignal();  // a file-size limit on the output is a failed write too
    noteOutputStart();
    try {
        return run(argc, argv, program);
    } catch (const cablecalc::IoError& e) {
        return fail(fileFailureText(e));
    } catch (const std::exception& e) {
        return fail(cablecalc::errorBoxText(e.what()));
    } catch (...) {
        return fail("Unexpected error.");
    }
}

}  // namespace cablecalc::cli

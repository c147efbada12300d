// cablesize-full: the whole of cablesize, every command line: one cable, a whole cable schedule,
// --help and --version. cablesize hands it every line but an ordinary calculation's.

#include "cli/batch.h"
#include "cli/commandline.h"
#include "cli/messages.h"
#include "cli/optiontable.h"
#include "cli/program.h"
#include "cli/standardoutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <variant>

using namespace cablecalc::cli;

namespace {

// The options of the command line, or the exit status when it asks for none.
std::variant<Options, int> readOptions(int argc, char** argv) {
    StandardOutput out;  // for --help and --version
    std::variant<Options, int> read = commandLineOptions(argc, argv, out);
    if (const int* status = std::get_if<int>(&read)) return ending(*status, out.finish());
    return read;
}

// Sizes the schedule the options name, its rows streamed to standard output.
int runSchedule(const Options& o) {
    if (!o.format.empty() && std::find(BatchFormats.begin(), BatchFormats.end(), o.format) == BatchFormats.end())
        return usageError("--format: with --batch, csv, jsonl, xlsx or quantities");
    if (o.format == "xlsx" && ::isatty(STDOUT_FILENO))
        return usageError("--format xlsx: writes a workbook; standard output is a terminal");
    struct stat st {};
    if (*o.batch != "-" && ::stat(o.batch->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return reportFailure(*o.batch + " is a folder, not a schedule file.", Failed);
    StandardOutput out;
    const int status = runBatch(*o.batch, o.format.empty() ? "csv" : o.format, out, o.failOnCheck);
    return ending(status, out.finish());
}

}  // namespace

int main(int argc, char** argv) { return runProgram(argc, argv, {readOptions, runSchedule}); }

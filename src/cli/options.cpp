/*
 * The same messages written to a given stream instead of standard error; a usage error gets the
 * failure line, then the hint to --help, and returns Usage.
 */
#include "cli/options.h"

#include <ostream>

namespace cablecalc::cli {

void writeMessage(std::ostream& err, std::string_view text) { err << "cablesize: " << text << '\n'; }

int reportFailure(std::ostream& err, std::string_view text, int status) {
    writeMessage(err, text);
    return status;
}

int usageError(std::ostream& err, std::string_view text) {
    reportFailure(err, text, Usage);
    err << "Run with --help for more information.\n";
    return Usage;
}

}  // namespace cablecalc::cli

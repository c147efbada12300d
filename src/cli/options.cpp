#include "cli/options.h"

#include <ostream>

namespace cablecalc::cli {

int reportFailure(std::ostream& err, std::string_view text, int status) {
    err << "cablesize: " << text << '\n';
    return status;
}

int usageError(std::ostream& err, std::string_view text) {
    reportFailure(err, text, Usage);
    err << "Run with --help for more information.\n";
    return Usage;
}

}  // namespace cablecalc::cli

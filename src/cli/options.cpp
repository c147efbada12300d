#include "cli/options.h"

#include <ostream>

namespace cablecalc::cli {

int usageError(std::ostream& err, std::string_view text) {
    err << "cablesize: " << text << "\nRun with --help for more information.\n";
    return Usage;
}

}  // namespace cablecalc::cli

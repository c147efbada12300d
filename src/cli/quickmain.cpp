// cablesize: sizes one cable with the desktop program's core. It reads only an ordinary
// calculation's command line; every other line goes to cablesize-full.

#include "cli/handover.h"
#include "cli/plainoptions.h"
#include "cli/program.h"

#include <optional>
#include <variant>

using namespace cablecalc::cli;

namespace {

std::variant<Options, int> readOptions(int argc, char** argv) {
    if (std::optional<Options> plain = plainOptions(argc, argv)) return *std::move(plain);
    return handOver(argv);
}

}  // namespace

int main(int argc, char** argv) { return runProgram(argc, argv, {readOptions}); }

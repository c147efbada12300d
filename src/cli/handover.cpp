/*
 * Replaces this process with the full program, found in the folder of the executable's own path as
 * /proc/self/exe resolves it; every failure is reported and returns Failed.
 */
#include "cli/handover.h"

#include "cli/messages.h"
#include "cli/options.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

namespace cablecalc::cli {
namespace {

int cannotRun(const std::string& program, int err) {
    return reportFailure("cannot run " + program + ": " + std::strerror(err) + ".", Failed);
}

}  // namespace

// CABLESIZE_FULL_PROGRAM: the whole program's path relative to the folder cablesize is in.
int handOver(char** argv) {
    std::string program = CABLESIZE_FULL_PROGRAM;
    char self[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self);
    if (size <= 0) return cannotRun(program, errno);
    // readlink truncates without saying so, so a path that fills the whole buffer may be cut and
    // is refused as too long.
    if (static_cast<std::size_t>(size) == sizeof self) return cannotRun(program, ENAMETOOLONG);
    const std::string_view path(self, static_cast<std::size_t>(size));
    program.insert(0, path.substr(0, path.rfind('/') + 1));
    ::execv(program.c_str(), argv);
    return cannotRun(program, errno);
}

}  // namespace cablecalc::cli

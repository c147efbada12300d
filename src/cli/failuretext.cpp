#include "cli/failuretext.h"

#include "core/calculate.h"

#include <cerrno>
#include <optional>

namespace cablecalc::cli {
namespace {

// The failures of an output that a number names poorly.
std::optional<std::string> inWords(int err) {
    switch (err) {
        case EBADF: return "it is closed (bad file descriptor)";
        case ENXIO: return "nobody is reading it (no reader)";
        case EPIPE: return "the reader went away (broken pipe)";
        case EFBIG: return "the file-size limit was reached (file too large)";
        default: return std::nullopt;
    }
}

}  // namespace

std::string outputFailureText(int err) {
    return "standard output: " + inWords(err).value_or(ioErrorFromErrno(err).what());
}

std::string fileFailureText(const IoError& error) {
    const auto words = error.kind() == IoErrorKind::Other ? inWords(error.code()) : std::nullopt;
    return errorBoxText(words ? std::string(error.what()) + ": " + *words : std::string(error.what()));
}

}  // namespace cablecalc::cli

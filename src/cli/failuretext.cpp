/*
 * Turns a failed write's error number into words for the user: four errno values get a phrase of
 * their own, and any other falls back to ioErrorFromErrno's text. outputFailureText prefixes
 * "standard output" and adds how many bytes outputBytesAdded reports. fileFailureText appends the
 * phrase only to errors of kind Other, then passes the text through errorBoxText.
 */
#include "cli/failuretext.h"

#include "cli/standardoutput.h"
#include "core/calculate.h"

#include <cerrno>
#include <cstdint>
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
    std::string text = "standard output: " + inWords(err).value_or(ioErrorFromErrno(err).what());
    // A count of zero adds nothing, so the incomplete-file remark appears only when some bytes
    // were written.
    if (const std::uint64_t added = outputBytesAdded())
        text += "; the file is incomplete: it holds only the first " + std::to_string(added) + " bytes of the output";
    return text;
}

std::string fileFailureText(const IoError& error) {
    // Other kinds keep their what() alone, with no phrase added.
    const auto words = error.kind() == IoErrorKind::Other ? inWords(error.code()) : std::nullopt;
    return errorBoxText(words ? std::string(error.what()) + ": " + *words : std::string(error.what()));
}

}  // namespace cablecalc::cli

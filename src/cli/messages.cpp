/*
 * Formats each message as "cablesize: ", the text and a newline, and puts it on standard error in
 * one writeAll call; a write that fails there is dropped, as there is nowhere else to report it.
 */
#include "cli/messages.h"

#include "cli/options.h"
#include "core/fileio.h"

#include <unistd.h>

#include <string>

namespace cablecalc::cli {
namespace {

std::string messageLine(std::string_view text) {
    std::string line = "cablesize: ";
    line.append(text);
    line += '\n';
    return line;
}

}  // namespace

void writeStandardError(std::string_view text) {
    try {
        cablecalc::writeAll(STDERR_FILENO, text);
    } catch (const IoError&) {
        // Nowhere is left to say so.
    }
}

void writeMessage(std::string_view text) { writeStandardError(messageLine(text)); }

int reportFailure(std::string_view text, int status) {
    writeMessage(text);
    return status;
}

int usageError(std::string_view text) {
    // The hint is joined into the same string, so both lines go out in one write.
    writeStandardError(messageLine(text) + "Run with --help for more information.\n");
    return Usage;
}

}  // namespace cablecalc::cli

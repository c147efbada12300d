#pragma once
// What cablesize says when writing its output fails: the reason in words, where the
// system's error number alone ("I/O error 32") would leave the user guessing.

#include "core/fileio.h"

#include <string>

namespace cablecalc::cli {

// "standard output: the reader went away (broken pipe)", without the full stop; when standard
// output is a file that holds part of the output, it says so and how much.
std::string outputFailureText(int err);
// A failed write to standard output, what() its outputFailureText.
class OutputFailure : public Error {
public:
    explicit OutputFailure(int err) : Error(outputFailureText(err)) {}
};
// The error box's text of a failed file, full stop included, and the reason in words
// after a bare error number: "I/O error 27: the file-size limit was reached (file too large)."
std::string fileFailureText(const IoError& error);

}  // namespace cablecalc::cli

#pragma once
// A failure raised as an error: it ends the command and every command that called it,
// and the application's general error handling shows its text in the error box.

#include <stdexcept>
#include <string>

namespace cablecalc {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cablecalc

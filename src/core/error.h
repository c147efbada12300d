#pragma once
// A failure raised as an error: it ends the command and every command that called it,
// and the application's general error handling shows its text in the error box.

#include <stdexcept>
#include <string>
#include <string_view>

namespace cablecalc {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text the error box shows for an error's text: a full stop added when it has none.
inline std::string errorBoxText(std::string_view errorText) {
    std::string text(errorText);
    if (text.empty() || text.back() != '.') text += '.';
    return text;
}

}  // namespace cablecalc

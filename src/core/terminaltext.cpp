/*
 * Escapes control bytes one at a time: C0 controls and DEL become caret forms, a two-byte UTF-8 C1
 * control becomes "M-" with its caret form, and every other byte is copied.
 */
#include "core/terminaltext.h"

namespace cablecalc {
namespace {

// "^@" to "^_" for 0 to 31, "^?" for 127.
void appendCaret(std::string& out, unsigned char c) {
    out += '^';
    // ESC is 0x1B, and 0x1B + 0x40 is '[', giving "^[".
    out += c == 0x7F ? '?' : static_cast<char>(c + 0x40);
}

// A C1 control is 0xC2 then 0x80 to 0x9F; both bytes must be present.
bool isC1Lead(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool kept = c == '\n' || c == '\t';
        if (!kept && (c < 0x20 || c == 0x7F)) {
            appendCaret(out, c);
        } else if (isC1Lead(text, i)) {
            out += "M-";
            // The second byte is consumed here: 0x9B & 0x7F is 0x1B, giving "M-^[".
            appendCaret(out, static_cast<unsigned char>(text[++i]) & 0x7F);
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace cablecalc

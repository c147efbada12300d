/*
 * Builds a proposed file name in one pass over the typed text: bad characters are replaced,
 * leading dots dropped, the result cut so the extension still fits, trimmed again, and the
 * fallback used when nothing is left.
 */
#include "core/filename.h"

namespace cablecalc {
namespace {

bool misread(unsigned char c) { return c < 0x20 || c == 0x7F || c == '/' || c == '*' || c == '?' || c == '"'; }

bool continuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// At most `limit` bytes of `text`, never ending inside a character.
std::string_view cutToFit(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Steps back while the byte at the cut does not start a character: for "aé" with a limit of 2,
    // text[2] is the second byte of é, so the cut moves to 1 and gives "a".
    std::size_t end = limit;
    while (end > 0 && continuationByte(static_cast<unsigned char>(text[end]))) --end;
    return text.substr(0, end);
}

}  // namespace

std::string fileNameFromText(std::string_view text, std::string_view extension, std::string_view fallback) {
    std::string name;
    for (const char c : trimmed(text)) name += misread(static_cast<unsigned char>(c)) ? '_' : c;
    name.erase(0, name.find_first_not_of('.'));
    // Trimming again after the cut removes blanks that dropping the dots exposed (". x" becomes
    // "x") and blanks the cut left at the end; an all-dot name was already erased whole.
    std::string_view stem = trimmed(cutToFit(name, MaxFileNameBytes - extension.size()));
    if (stem.empty()) stem = fallback;
    return std::string(stem) + std::string(extension);
}

}  // namespace cablecalc

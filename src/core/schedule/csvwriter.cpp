#include "core/schedule/csvwriter.h"

#include <array>

namespace cablecalc {

namespace {

constexpr auto Special = [] {
    std::array<bool, 256> special{};
    for (const unsigned char ch : {',', '"', '\r', '\n'}) special[ch] = true;
    return special;
}();

bool needsQuotes(std::string_view cell) {
    for (const char ch : cell)
        if (Special[static_cast<unsigned char>(ch)]) return true;
    return false;
}

}  // namespace

void appendCsvCell(std::string& out, std::string_view cell) {
    if (!needsQuotes(cell)) {
        out.append(cell.data(), cell.size());
        return;
    }
    out += '"';
    for (const char ch : cell) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

}  // namespace cablecalc

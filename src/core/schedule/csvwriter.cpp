#include "core/schedule/csvwriter.h"

#include <array>

namespace cablecalc {
namespace {

constexpr auto Special = [] {
    std::array<bool, 256> special{};
    for (const unsigned char ch : {',', '"', '\r', '\n'}) special[ch] = true;
    return special;
}();

}  // namespace

char* writeCsvCell(char* out, std::string_view cell) {
    // Copied as it is, which is nearly always right; written again in quotes when not.
    bool special = false;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        out[i] = cell[i];
        special |= Special[static_cast<unsigned char>(cell[i])];
    }
    if (!special) return out + cell.size();
    *out++ = '"';
    for (const char ch : cell) {
        if (ch == '"') *out++ = '"';
        *out++ = ch;
    }
    *out++ = '"';
    return out;
}

void appendCsvCell(std::string& out, std::string_view cell) {
    const std::size_t old = out.size();
    out.resize(old + csvCellRoom(cell.size()));
    out.resize(static_cast<std::size_t>(writeCsvCell(out.data() + old, cell) - out.data()));
}

}  // namespace cablecalc

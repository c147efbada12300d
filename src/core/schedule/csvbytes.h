#pragma once
// The bytes that a CSV cell cannot hold as they stand: a cell with any of them is quoted.

#include <array>

namespace cablecalc {

enum CsvByteKind : unsigned char { CsvOrdinary = 0, CsvCommaOrQuote = 1, CsvLineBreak = 2 };

inline constexpr auto CsvByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    kinds[','] = kinds['"'] = CsvCommaOrQuote;
    kinds['\r'] = kinds['\n'] = CsvLineBreak;
    return kinds;
}();

}  // namespace cablecalc

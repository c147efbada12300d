#pragma once
// The bytes that a CSV cell cannot hold as they stand: a cell with any of them is quoted.

#include <array>

namespace cablecalc {

enum CsvByteKind : unsigned char { CsvOrdinary = 0, CsvCommaOrQuote = 1, CsvLineBreak = 2 };

using CsvByteTable = std::array<unsigned char, 256>;

constexpr CsvByteTable csvByteTable(char separator) {
    CsvByteTable kinds{};
    kinds[static_cast<unsigned char>(separator)] = kinds['"'] = CsvCommaOrQuote;
    kinds['\r'] = kinds['\n'] = CsvLineBreak;
    return kinds;
}

inline constexpr CsvByteTable CsvByteKinds = csvByteTable(',');
inline constexpr CsvByteTable CsvSemicolonByteKinds = csvByteTable(';');

// The table for a separator: ',' or ';'.
constexpr const CsvByteTable& csvByteKinds(char separator) {
    return separator == ';' ? CsvSemicolonByteKinds : CsvByteKinds;
}

}  // namespace cablecalc

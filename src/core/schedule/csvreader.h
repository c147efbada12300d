#pragma once
// A streaming CSV record reader (RFC 4180: comma separator, quoted cells that may hold
// commas, doubled quotes and line breaks, CR LF or LF, an optional UTF-8 byte-order mark).
// A header line separated by semicolons rather than commas makes ';' the separator of the
// whole input, as spreadsheets in decimal-comma countries write CSV.
// Spaces are part of a cell. Blank lines are skipped. Every record must have as many cells
// as the first one (the header). Memory stays bounded whatever the length of the input.

#include "core/error.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

// The input is not a well-formed CSV table; what() names the line.
class MalformedCsv : public Error {
public:
    MalformedCsv(long line, const std::string& detail);
    long line() const { return line_; }

protected:
    // A fault of the whole input, said in `text` as it stands.
    MalformedCsv(const std::string& text, long line) : Error(text), line_(line) {}

private:
    long line_;
};

// The input is UTF-16 text, which is read as nothing but UTF-8 (or ASCII) here: refused as a
// whole, at its first line.
class Utf16Csv : public MalformedCsv {
public:
    Utf16Csv() : MalformedCsv(std::string("the file is UTF-16; save it as UTF-8 or CSV"), 1) {}
};

// The decimal mark of a schedule's numbers: the comma in a ';' file, the point otherwise.
constexpr char decimalMarkOf(char separator) { return separator == ';' ? ',' : '.'; }

// The separator of the input whose first bytes are `bytes`: ';' when its first line holds
// more semicolons than commas outside quotes, otherwise ','.
char csvHeaderSeparator(std::string_view bytes);

// The cells lie one after another in one buffer, the separator after each: a run of cells
// that need no quotes reads as CSV from its first cell's start to its last cell's end.
struct CsvRecord {
    std::span<const std::string_view> cells;  // valid until the next call of next()
    std::span<const unsigned char> quote;     // per cell: 1 when it holds the separator, a quote or a line break
    long line = 0;                            // line on which the record starts, from 1
    char separator = ',';                     // of the whole input
};

class CsvReader {
public:
    // Reads up to `size` bytes into `buffer`; returns 0 at the end of the input.
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    // A record (cells plus separators) longer than this is refused, so that an unclosed
    // quote cannot swallow the whole input into memory.
    static constexpr std::size_t MaxRecordBytes = std::size_t{1} << 20;

    explicit CsvReader(Source source, std::size_t chunkSize = 64 * 1024);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // The next record, the header first. False at the end of the input.
    // Throws MalformedCsv at the first fault; the records before it are all delivered.
    bool next(CsvRecord& record);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace cablecalc

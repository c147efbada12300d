#include "core/schedule/csvreader.h"

#include "core/schedule/csvbytes.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace cablecalc {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Whether data[i] ends a line: LF, CR LF and a lone CR each count once.
bool endsLine(const char* data, std::size_t size, std::size_t i) {
    return data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n'));
}

long lineBreaks(const char* data, std::size_t size) {
    long breaks = 0;
    for (std::size_t i = 0; i < size; ++i) breaks += endsLine(data, size, i);
    return breaks;
}

// Spaces belong to the cell: nothing is trimmed.
int noSpace(unsigned char) { return 0; }

// libcsv trims blanks and tabs around plain cells unless it is given a test for blanks, and
// that test costs a call for every byte. So the input is handed over with blank <-> 0x00 and
// tab <-> 0x01 swapped: libcsv then meets no blank or tab, its own inline test trims nothing,
// and the cells are swapped back as they arrive. A chunk holding 0x00 or 0x01 goes over as it
// is, with the test that finds no blanks.
constexpr auto BlankSwap = [] {
    std::array<unsigned char, 256> swap{};
    for (std::size_t i = 0; i < swap.size(); ++i) swap[i] = static_cast<unsigned char>(i);
    std::swap(swap[' '], swap[0x00]);
    std::swap(swap['\t'], swap[0x01]);
    return swap;
}();

constexpr auto NoSwap = [] {
    std::array<unsigned char, 256> same{};
    for (std::size_t i = 0; i < same.size(); ++i) same[i] = static_cast<unsigned char>(i);
    return same;
}();

constexpr std::uint64_t EachByte(unsigned char value) { return 0x0101010101010101u * value; }

// High bit of each byte of `word` that is zero.
constexpr std::uint64_t zeroBytes(std::uint64_t word) {
    const std::uint64_t low7 = EachByte(0x7F);
    return ~(((word & low7) + low7) | word | low7);
}

// Swaps blank <-> 0x00 and tab <-> 0x01 in place, eight bytes at a time; false, with the data
// unchanged, when it holds a 0x00 or 0x01 and so cannot be swapped back unambiguously.
bool swapBlanks(char* data, std::size_t size) {
    if (std::memchr(data, 0x00, size) || std::memchr(data, 0x01, size)) return false;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        const std::uint64_t blanks = zeroBytes(word ^ EachByte(' '));
        const std::uint64_t tabs = zeroBytes(word ^ EachByte('\t'));
        word ^= (blanks >> 7) * ' ' | (tabs >> 7) * ('\t' ^ 0x01);
        std::memcpy(data + i, &word, 8);
    }
    for (; i < size; ++i) data[i] = static_cast<char>(BlankSwap[static_cast<unsigned char>(data[i])]);
    return true;
}

// UTF-16 text: its own byte-order mark, or characters each beside a NUL byte on the same side,
// judged on the first line alone (at most 64 bytes of it), which the reader always has whole
// before it decides, however the input arrives.
bool looksUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    const std::size_t lineBreak = bytes.find_first_of("\r\n");
    const std::size_t judged =
        std::min<std::size_t>(lineBreak == std::string_view::npos ? bytes.size() : lineBreak + 1, 64);
    const std::size_t pairs = judged / 2;
    bool nulSecond = pairs >= 2, nulFirst = pairs >= 2;
    for (std::size_t i = 0; i < pairs; ++i) {
        const bool first = bytes[2 * i] == '\0', second = bytes[2 * i + 1] == '\0';
        nulSecond = nulSecond && second && !first;
        nulFirst = nulFirst && first && !second;
    }
    return nulSecond || nulFirst;
}

}  // namespace

namespace {

struct HeaderScan {
    char separator;
    bool lineEnded;
};

HeaderScan scanHeader(std::string_view bytes) {
    long semicolons = 0, commas = 0;
    bool quoted = false;
    bool blank = true;  // blank lines before the header are skipped
    for (const char ch : bytes) {
        const bool lineBreak = ch == '\n' || ch == '\r';
        if (blank && lineBreak) continue;
        blank = false;
        if (ch == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (lineBreak)
            return {semicolons > commas ? ';' : ',', true};
        else if (ch == ';')
            ++semicolons;
        else if (ch == ',')
            ++commas;
    }
    return {semicolons > commas ? ';' : ',', false};
}

}  // namespace

char csvHeaderSeparator(std::string_view bytes) { return scanHeader(bytes).separator; }

MalformedCsv::MalformedCsv(long line, const std::string& detail)
    : Error("malformed CSV at line " + std::to_string(line) + ": " + detail), line_(line) {}

struct CsvReader::State {
    struct Buffered {
        std::size_t firstCell;
        std::size_t cellCount;
        long line;
    };

    struct Cell {
        std::size_t end;  // in bytes
        bool quote;       // holds a comma, a quote or a line break
    };

    Source source;
    std::vector<char> chunk;
    csv_parser parser{};
    bool atStart = true;
    bool atEnd = false;
    char separator = ',';
    const CsvByteTable* kindsOf = &CsvByteKinds;
    std::optional<MalformedCsv> fault;

    // Cells of the buffered records and of the one being read in bytes[0, used), each one
    // followed by the separator, so that a record's cells read joined as in CSV.
    std::vector<char> bytes;
    std::size_t used = 0;
    std::vector<Cell> cells;
    std::vector<Buffered> records;
    std::size_t delivered = 0;
    std::vector<std::string_view> views;
    std::vector<unsigned char> quotes;

    // The record being read.
    std::size_t openFirstCell = 0;
    std::size_t openBytes = 0;  // cells and separators so far
    long openLine = 1;

    // The bytes libcsv holds and is handed are swapped (see swapBlanks).
    bool swapped = false;
    const std::array<unsigned char, 256>* decode = &NoSwap;

    std::size_t width = 0;  // cells of the header; 0 before it
    long line = 1;          // line the parser has reached, outside the open cell
    bool afterCR = false;   // the last thing seen was a CR ending a line

    void setFault(long at, const std::string& detail) {
        if (!fault) fault.emplace(at, detail);
    }

    std::size_t openCells() const { return cells.size() - openFirstCell; }

    void onCell(const char* data, std::size_t size) {
        if (fault) return;
        if (openCells() == 0) openLine = line;
        afterCR = false;
        if (used + size + 1 > bytes.size()) [[unlikely]]
            grow(size + 1);
        // Copied and searched for line breaks and bytes that need quotes in one pass.
        char* to = bytes.data() + used;
        const auto& table = *decode;
        unsigned char kinds = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned char ch = table[static_cast<unsigned char>(data[i])];
            to[i] = static_cast<char>(ch);
            kinds |= (*kindsOf)[ch];
        }
        if (kinds & CsvLineBreak) [[unlikely]]
            line += lineBreaks(data, size);
        used += size;
        cells.push_back({used, kinds != CsvOrdinary});
        bytes[used++] = separator;
        openBytes += size + 1;
        if (openBytes > MaxRecordBytes) [[unlikely]]
            tooLong();
    }

    [[gnu::noinline]] void grow(std::size_t more) { bytes.resize(std::max(2 * bytes.size(), used + more)); }

    void onRecordEnd(int terminator) {
        if (fault) return;
        const bool lf = terminator == CSV_LF;
        if (openCells() == 0) {
            // A blank line, or the LF of a CR LF.
            if (!(lf && afterCR) && terminator != -1) ++line;
            afterCR = terminator == CSV_CR;
            return;
        }
        endRecord();
        if (terminator != -1) ++line;
        afterCR = terminator == CSV_CR;
    }

    void endRecord() {
        const std::size_t count = openCells();
        if (width == 0) {
            width = count;
        } else if (count != width) {
            setFault(openLine, std::to_string(count) + (count == 1 ? " cell" : " cells") + " where the header has " +
                                   std::to_string(width));
            return;
        }
        records.push_back({openFirstCell, count, openLine});
        openFirstCell = this->cells.size();
        openBytes = 0;
    }

    [[gnu::noinline]] void tooLong() {
        setFault(openCells() ? openLine : line, "row longer than " + std::to_string(MaxRecordBytes) + " bytes");
    }

    static void cellCallback(void* data, std::size_t size, void* self) {
        static_cast<State*>(self)->onCell(static_cast<const char*>(data), size);
    }
    static void recordCallback(int terminator, void* self) { static_cast<State*>(self)->onRecordEnd(terminator); }

    // Drops the delivered records, keeping the cells of the open one.
    void compact() {
        const std::size_t base = openFirstCell ? cells[openFirstCell - 1].end + 1 : 0;
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(base), bytes.begin() + static_cast<std::ptrdiff_t>(used),
                  bytes.begin());
        used -= base;
        cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(openFirstCell));
        for (auto& cell : cells) cell.end -= base;
        openFirstCell = 0;
        records.clear();
        delivered = 0;
    }

    std::size_t read() {
        if (!atStart) return source(chunk.data(), chunk.size());
        atStart = false;
        // The whole header line first, however the source splits it: it tells the separator.
        std::size_t got = 0;
        for (;;) {
            if (got == chunk.size()) chunk.resize(2 * chunk.size());
            const std::size_t more = source(chunk.data() + got, chunk.size() - got);
            got += more;
            std::string_view bytes(chunk.data(), got);
            if (bytes.starts_with(ByteOrderMark)) bytes.remove_prefix(ByteOrderMark.size());
            if (more == 0 || got > MaxRecordBytes || scanHeader(bytes).lineEnded) break;
        }
        std::string_view bytes(chunk.data(), got);
        if (looksUtf16(bytes)) throw Utf16Csv();
        if (bytes.starts_with(ByteOrderMark)) {
            std::copy(chunk.begin() + ByteOrderMark.size(), chunk.begin() + static_cast<std::ptrdiff_t>(got),
                      chunk.begin());
            got -= ByteOrderMark.size();
            bytes = std::string_view(chunk.data(), got);
        }
        separator = csvHeaderSeparator(bytes);
        kindsOf = &csvByteKinds(separator);
        csv_set_delim(&parser, separator);
        if (got == 0) return read();
        return got;
    }

    // Swaps the chunk when it can be, and the part of a cell libcsv holds whenever that changes.
    void handOver(std::size_t size) {
        const bool swap = swapBlanks(chunk.data(), size);
        if (swap != swapped) {
            swapped = swap;
            decode = swap ? &BlankSwap : &NoSwap;
            csv_set_space_func(&parser, swap ? nullptr : noSpace);
            auto* held = reinterpret_cast<char*>(parser.entry_buf);
            for (std::size_t i = 0; i < parser.entry_pos; ++i)
                held[i] = static_cast<char>(BlankSwap[static_cast<unsigned char>(held[i])]);
        }
    }

    void fill() {
        compact();
        const std::size_t got = read();
        if (got == 0) {
            atEnd = true;
            const long openAt = line;
            if (csv_fini(&parser, cellCallback, recordCallback, this) != 0) setFault(openAt, "quoted cell not closed");
            return;
        }
        handOver(got);
        const std::size_t parsed = csv_parse(&parser, chunk.data(), got, cellCallback, recordCallback, this);
        if (parsed < got) {
            const long at = line + lineBreaks(reinterpret_cast<const char*>(parser.entry_buf), parser.entry_pos);
            if (csv_error(&parser) == CSV_EPARSE)
                setFault(at, "misplaced quote");
            else
                setFault(at, csv_strerror(csv_error(&parser)));
        }
        if (!fault && openBytes + parser.entry_pos > MaxRecordBytes) tooLong();
        if (fault) atEnd = true;
    }
};

CsvReader::CsvReader(Source source, std::size_t chunkSize) : state_(std::make_unique<State>()) {
    state_->source = std::move(source);
    state_->chunk.resize(std::max<std::size_t>(chunkSize, ByteOrderMark.size()));
    if (csv_init(&state_->parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) throw std::bad_alloc();
    csv_set_space_func(&state_->parser, noSpace);
}

CsvReader::~CsvReader() { csv_free(&state_->parser); }

bool CsvReader::next(CsvRecord& record) {
    State& s = *state_;
    while (s.delivered == s.records.size()) {
        if (s.fault) throw *s.fault;
        if (s.atEnd) return false;
        s.fill();
    }
    const State::Buffered& r = s.records[s.delivered++];
    s.views.resize(r.cellCount);
    s.quotes.resize(r.cellCount);
    std::size_t begin = r.firstCell ? s.cells[r.firstCell - 1].end + 1 : 0;
    for (std::size_t i = 0; i < r.cellCount; ++i) {
        const State::Cell& cell = s.cells[r.firstCell + i];
        s.views[i] = std::string_view(s.bytes.data() + begin, cell.end - begin);
        s.quotes[i] = cell.quote;
        begin = cell.end + 1;
    }
    record.cells = s.views;
    record.quote = s.quotes;
    record.line = r.line;
    record.separator = s.separator;
    return true;
}

}  // namespace cablecalc

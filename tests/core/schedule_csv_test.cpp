// Reading and writing schedule CSV: quoting, line ends, the byte-order mark, blank lines,
// the line each record and each fault is reported on, however the input arrives.

#include "core/schedule/csvreader.h"
#include "core/schedule/csvwriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace cablecalc;
using namespace std::string_literals;

namespace {

struct Row {
    long line;
    std::vector<std::string> cells;
    bool operator==(const Row&) const = default;
    friend void PrintTo(const Row& row, std::ostream* os) {
        *os << "line " << row.line << ":";
        for (const auto& cell : row.cells) *os << " [" << cell << "]";
    }
};

// Everything a read produced. The records delivered before any fault are kept, so a bad case can
// count them. faultLine stays 0 when no MalformedCsv was thrown.
struct ReadResult {
    std::vector<Row> rows;
    std::string fault;  // what() of the MalformedCsv, empty when none
    long faultLine = 0;
};

// Reads `text`, the source handing out at most `step` bytes per call.
ReadResult readAll(const std::string& text, std::size_t step, std::size_t chunk = 64 * 1024) {
    // Offset into text of the next byte to hand out. The source lambda captures it by reference
    // and advances it on every call.
    std::size_t pos = 0;
    CsvReader reader(
        [&](char* buffer, std::size_t size) {
            // The reader asks for `size` bytes, and the source gives no more than `step` and what
            // is left. With 10 bytes of text, pos 8, step 7 and size 3, n is 2. Once the text is
            // used up, n is 0.
            const std::size_t n = std::min({size, step, text.size() - pos});
            std::memcpy(buffer, text.data() + pos, n);
            pos += n;
            return n;
        },
        chunk);
    ReadResult result;
    // The try encloses the whole loop, so a MalformedCsv ends the read but the rows already pushed
    // stay in the result.
    try {
        // The same record is passed to every call of next. Each record's line and cells are copied
        // into an owned Row before the next call.
        CsvRecord record;
        while (reader.next(record)) result.rows.push_back({record.line, {record.cells.begin(), record.cells.end()}});
    } catch (const MalformedCsv& e) {
        result.fault = e.what();
        result.faultLine = e.line();
    }
    return result;
}

// Every way the input may be cut: byte by byte, small pieces, tiny and large chunks.
struct Feed {
    std::size_t step;
    std::size_t chunk;
};
// Each pair cuts the input differently. {1, 3} gives one byte per call. {1 << 16, 4} lets the
// source give all it has while the reader asks for 4 bytes at a time. {1 << 16, 1 << 16} gives
// these short texts in a single call.
const Feed Feeds[] = {{1, 3}, {2, 5}, {7, 7}, {1 << 16, 4}, {1 << 16, 1 << 16}};

struct GoodCase {
    const char* what;
    std::string text;
    std::vector<Row> rows;
};

// Lines are where each record begins. A quoted line break makes a record span lines: the record at
// 3 ends on 5, so the next starts at 6. Blank lines are counted but yield no record. The mark is
// dropped only at the very start. The header picks the separator: ';' only when it has more
// unquoted semicolons than commas. Empty input and a lone mark give no records and no fault.
const GoodCase GoodCases[] = {
    {"LF", "a,b\n1,2\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    {"CR LF, no final line end", "a,b\r\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
    {"quoted comma, doubled quotes, line breaks",
     "a,b\n\"x,y\",\"say \"\"hi\"\"\"\n\"two\nlines\",\"crlf\r\ninside\"\n3,4\n",
     {{1, {"a", "b"}}, {2, {"x,y", "say \"hi\""}}, {3, {"two\nlines", "crlf\r\ninside"}}, {6, {"3", "4"}}}},
    {"byte-order mark", "\xEF\xBB\xBFpower,pf\n1,2\n", {{1, {"power", "pf"}}, {2, {"1", "2"}}}},
    {"mark only at the start", "a\n\xEF\xBB\xBF\n", {{1, {"a"}}, {2, {"\xEF\xBB\xBF"}}}},
    {"mark bytes inside cells, split or whole",
     "a,b\nx\xEF\xBB\xBFy,\xEF\xBB\n\"\xBB\xBF\xEF\",\xEF\n",
     {{1, {"a", "b"}}, {2, {"x\xEF\xBB\xBFy", "\xEF\xBB"}}, {3, {"\xBB\xBF\xEF", "\xEF"}}}},
    {"spaces belong to cells", " a , b \n", {{1, {" a ", " b "}}}},
    {"blanks and tabs kept beside control bytes 0 and 1",
     "a,b\n \t x\0 y\t ,\x01 z \n\" \tq\t \",\x01\0\n"s,
     {{1, {"a", "b"}}, {2, {" \t x\0 y\t "s, "\x01 z "}}, {3, {" \tq\t ", "\x01\0"s}}}},
    {"blank lines skipped but counted",
     "a,b\n\n1,2\r\n\r\n3,4\n\n",
     {{1, {"a", "b"}}, {3, {"1", "2"}}, {5, {"3", "4"}}}},
    {"empty cells", "a,b,c\n,,\n\"\",x,\n", {{1, {"a", "b", "c"}}, {2, {"", "", ""}}, {3, {"", "x", ""}}}},
    {"';' header: ';' separates, commas are text",
     "a;b\n1,5;\"x;y\"\n\"c,d\";2\n",
     {{1, {"a", "b"}}, {2, {"1,5", "x;y"}}, {3, {"c,d", "2"}}}},
    {"';' header after a mark and blank lines", "\xEF\xBB\xBF\r\n\na;b\r\n1;2\r\n", {{3, {"a", "b"}}, {4, {"1", "2"}}}},
    {"more commas than semicolons in the header",
     "a,b;c,d\n1,2;3,4\n",
     {{1, {"a", "b;c", "d"}}, {2, {"1", "2;3", "4"}}}},
    {"quoted semicolons do not count", "\"a;b;c\",d\n1,2\n", {{1, {"a;b;c", "d"}}, {2, {"1", "2"}}}},
    {"a number first, a quoted name after it",
     "power,project\n100,\"Pump, north\"\n7,x\n",
     {{1, {"power", "project"}}, {2, {"100", "Pump, north"}}, {3, {"7", "x"}}}},
    {"';': a quoted name with a comma first",
     "project;power\r\n\"Pump, north\";1,5\r\nFan;2\r\n",
     {{1, {"project", "power"}}, {2, {"Pump, north", "1,5"}}, {3, {"Fan", "2"}}}},
    {"nothing at all", "", {}},
    {"only the mark", "\xEF\xBB\xBF", {}},
};

// Every well-formed case is read under every feed, and each must give no fault and exactly the
// same rows with the same line numbers.
TEST(CsvReader, ReadsWellFormedInputWhateverThePieces) {
    for (const auto& c : GoodCases) {
        for (const auto& feed : Feeds) {
            // The trace names the case and the feed, so a failure shows which cut of the input
            // broke it.
            SCOPED_TRACE(std::string(c.what) + ", step " + std::to_string(feed.step) + ", chunk " +
                         std::to_string(feed.chunk));
            const ReadResult r = readAll(c.text, feed.step, feed.chunk);
            EXPECT_EQ(r.fault, "");
            EXPECT_EQ(r.rows, c.rows);
        }
    }
}

struct BadCase {
    const char* what;
    std::string text;
    // The header row is included in this count.
    std::size_t rowsBefore;  // records delivered before the fault
    const char* fault;
};

const BadCase BadCases[] = {
    {"a cell too many", "a,b\n1,2\n1,2,3\n4,5\n", 2, "malformed CSV at line 3: 3 cells where the header has 2"},
    {"a cell too few", "a,b\n1\n", 1, "malformed CSV at line 2: 1 cell where the header has 2"},
    {"width fault names the record's first line", "a,b\n\"x\ny\",1,2\n", 1,
     "malformed CSV at line 2: 3 cells where the header has 2"},
    {"quote inside a plain cell", "a,b\n1,x\"y\n", 1, "malformed CSV at line 2: misplaced quote"},
    {"text after a closing quote, on a later line", "a,b\n1,\"x\ny\"z\n", 1,
     "malformed CSV at line 3: misplaced quote"},
    {"space after a closing quote", "a,b\n\"1\" ,2\n", 1, "malformed CSV at line 2: misplaced quote"},
    {"tab after a closing quote, beside a control byte 0", "a,b\n\"1\0\"\t,2\n"s, 1,
     "malformed CSV at line 2: misplaced quote"},
    {"blank before an opening quote", "a,b\n \"1\",2\n", 1, "malformed CSV at line 2: misplaced quote"},
    {"quote never closed", "a,b\n\n1,\"x\ny\n", 1, "malformed CSV at line 3: quoted cell not closed"},
};

// The fault text is compared whole, message and line together. The row count checks that reading
// stopped at the fault: in "a cell too many", 4,5 after it is never delivered.
TEST(CsvReader, DeliversTheRecordsBeforeAFaultThenNamesItsLine) {
    for (const auto& c : BadCases) {
        for (const auto& feed : Feeds) {
            SCOPED_TRACE(std::string(c.what) + ", step " + std::to_string(feed.step));
            const ReadResult r = readAll(c.text, feed.step, feed.chunk);
            EXPECT_EQ(r.fault, c.fault);
            EXPECT_EQ(r.rows.size(), c.rowsBefore);
        }
    }
}

// UTF-16 is said to be so, with or without its byte-order mark, rather than read as a file of
// one-cell rows.
TEST(CsvReader, SaysAFileIsUtf16) {
    // Widens each byte of ASCII text to two, with the zero byte after it (little-endian) or before
    // it (big-endian). When asked, it puts the two-byte mark for that order first.
    const auto utf16 = [](std::string_view text, bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF"s : "\xFF\xFE"s) : ""s;
        for (const char ch : text) out += bigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
        return out;
    };
    const std::string text = "project,power,distance\nPump,100,50\n";
    for (const bool bigEndian : {false, true}) {
        for (const bool mark : {false, true}) {
            for (const auto& feed : Feeds) {
                SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + (mark ? " with mark" : "") + ", step " +
                             std::to_string(feed.step));
                const ReadResult r = readAll(utf16(text, bigEndian, mark), feed.step, feed.chunk);
                EXPECT_EQ(r.fault, "the file is UTF-16; save it as UTF-8 or CSV");
                EXPECT_EQ(r.faultLine, 1);
                EXPECT_TRUE(r.rows.empty());
            }
        }
    }
    // A one-letter header and a NUL in a cell are not taken for UTF-16.
    EXPECT_EQ(readAll("a\n\0\n"s, 1).rows.size(), 2u);
}

// The source here counts every byte it serves. This shows the reader stops asking for input once a
// record passes MaxRecordBytes, instead of reading the whole unclosed quote.
TEST(CsvReader, RefusesARecordBeyondTheLimitBeforeReadingOn) {
    // An unclosed quote followed by a great deal of text: refused once the limit is passed.
    std::string text = "a\n1\n\"" + std::string(4 * CsvReader::MaxRecordBytes, 'x');
    // Total bytes given to the reader, across every call.
    std::size_t served = 0;
    std::size_t pos = 0;
    CsvReader reader([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, text.size() - pos);
        std::memcpy(buffer, text.data() + pos, n);
        pos += n;
        served += n;
        return n;
    });
    CsvRecord record;
    ASSERT_TRUE(reader.next(record));
    ASSERT_TRUE(reader.next(record));
    try {
        reader.next(record);
        FAIL() << "no fault";
    } catch (const MalformedCsv& e) {
        EXPECT_EQ(std::string(e.what()), "malformed CSV at line 3: row longer than 1048576 bytes");
    }
    // The text after the quote is 4 * MaxRecordBytes long. Serving under half of that proves the
    // refusal came early.
    EXPECT_LT(served, 2 * CsvReader::MaxRecordBytes);

    // Many cells count as well as one long one.
    std::string wide = "a\n";
    // There are MaxRecordBytes / 2 pairs of "x,", plus the empty cell after the final comma.
    // Counting each cell with a separator after it gives (Max / 2) * 2 + 1 = Max + 1, one byte
    // over the limit.
    for (std::size_t i = 0; i < CsvReader::MaxRecordBytes / 2; ++i) wide += "x,";
    EXPECT_EQ(readAll(wide, 1 << 16).fault, "malformed CSV at line 2: row longer than 1048576 bytes");
}

struct CellCase {
    const char* cell;
    const char* written;
};

// Only a comma, a quote, CR or LF cause quoting, and each quote inside is doubled. Spaces and the
// empty cell stay bare.
const CellCase CellCases[] = {
    {"plain", "plain"},
    {"", ""},
    {" spaced ", " spaced "},
    {"a,b", "\"a,b\""},
    {"say \"hi\"", "\"say \"\"hi\"\"\""},
    {"two\nlines", "\"two\nlines\""},
    {"cr\r", "\"cr\r\""},
};

// Each cell is written alone and compared. Then all of them, joined by commas on one line, must
// read back as the same cells.
TEST(CsvWriter, QuotesOnlyWhereNeededAndReadsBack) {
    std::string line;
    std::vector<std::string> cells;
    for (const auto& c : CellCases) {
        std::string out;
        appendCsvCell(out, c.cell);
        EXPECT_EQ(out, c.written) << c.cell;
        if (!line.empty()) line += ',';
        appendCsvCell(line, c.cell);
        cells.emplace_back(c.cell);
    }
    const ReadResult r = readAll(line + "\n", 1 << 16);
    ASSERT_EQ(r.fault, "");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].cells, cells);
}

// Each record of `text` as writeCsvRecord writes it, one per line.
std::vector<std::string> rewritten(const std::string& text) {
    std::size_t pos = 0;
    CsvReader reader([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, text.size() - pos);
        std::memcpy(buffer, text.data() + pos, n);
        pos += n;
        return n;
    });
    std::vector<std::string> lines;
    CsvRecord record;
    while (reader.next(record)) {
        // csvRecordRoom sizes the buffer, and writeCsvRecord returns the end of what it wrote. The
        // string is then shrunk to that length.
        std::string out(csvRecordRoom(record), '\0');
        out.resize(static_cast<std::size_t>(writeCsvRecord(out.data(), record) - out.data()));
        lines.push_back(out);
    }
    return lines;
}

TEST(CsvWriter, WritesARecordAsReadWithQuotesOnlyWhereNeeded) {
    // Each cell is followed by a separator, so every line ends with one and has no line end.
    // Needless quotes ("b", "k", "") are dropped. Cells holding a comma, a quote or a line break
    // are quoted anew.
    EXPECT_EQ(rewritten("a,\"b\",\"c,d\",,\"e\"\"f\",g h,\"i\nj\"\n\"k\",l,,m,\"\",\",\",n\n"),
              (std::vector<std::string>{"a,b,\"c,d\",,\"e\"\"f\",g h,\"i\nj\",", "k,l,,m,,\",\",n,"}));
    EXPECT_EQ(rewritten("\"x,y\"\n\"\"\n"), (std::vector<std::string>{"\"x,y\",", ","}));
}

TEST(CsvWriter, QuotesTheSeparatorInForce) {
    // With ';' as the separator, a comma is ordinary text. A semicolon or a quote still forces
    // quoting.
    const std::pair<const char*, const char*> cases[] = {{"1,5", "1,5"}, {"a;b", "\"a;b\""}, {"q\"", "\"q\"\"\""}};
    for (const auto& [cell, written] : cases) {
        std::string out;
        appendCsvCell(out, cell, ';');
        EXPECT_EQ(out, written) << cell;
    }
    // The ';' taken from the header carries through to writeCsvRecord, so "1,5" loses its quotes
    // and "x;y" keeps them.
    EXPECT_EQ(rewritten("a;b\n\"1,5\";\"x;y\"\n"), (std::vector<std::string>{"a;b;", "1,5;\"x;y\";"}));
}

}  // namespace

// The schedule document: a file read whole and written back byte for byte, edits written with
// standard quoting, malformed files refused by line, rows sized as cablesize --batch sizes them.

#include "core/fileio.h"
#include "core/schedule/csvreader.h"
#include "core/schedule/scheduledocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace cablecalc;
using namespace std::string_literals;

namespace {

// Eleven column names in file order. A default document's header uses another order, as the fresh
// document below shows.
const std::string Header = "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable";

struct RoundTrip {
    const char* what;
    std::string bytes;
};

// Each case must read and save back unchanged. Together they cover line ends, the mark, a missing
// final line end, needless and needed quotes, blank lines, ';' with decimal commas, spaces around
// cells and extra columns.
const RoundTrip RoundTrips[] = {
    {"LF", Header + ",note\nPump,100,0.8,1,1,500,400,3,0,0,0,x\n"},
    {"CR LF, a mark, no final line end", "\xEF\xBB\xBF" + Header + "\r\nPump,100,0.8,1,1,500,400,3,0,0,0"},
    {"needless quotes, quoted commas, quotes and line breaks",
     Header + ",note\n\"Pump\",\"100\",0.8,1,1,500,400,3,0,0,0,\"a, "
              "\"\"b\"\"\r\nc\"\n\"Fan\nroof\",5,1,1,1,9,230,3,1,1,0,\n"},
    {"blank lines", "\n" + Header + "\n\nPump,100,0.8,1,1,500,400,3,0,0,0\n\n\n"},
    {"';' and decimal commas", "project;power;pf;note\n\"A;1\";1,5;0,8;x,y\r\nB;2;1;\r\n"},
    {"spaces kept, extra columns in between", "note , project,x\n a ,b, c \n"},
    {"a number first", "power,project,pf\n100,Pump,0.8\n7,\"Fan, roof\",1\n"},
    {"';', a quoted name with a comma first", "project;power;pf\n\"Pump, north\";100;0,8\nFan;7;1\n"},
};

// Each cell as the CSV reader gives it, the first of a row as the others.
TEST(ScheduleDocument, CellsAreTheReadersCells) {
    // Every case is read twice, by the document and by a bare CsvReader. Each document cell must
    // equal the reader's cell at the same place.
    for (const auto& c : RoundTrips) {
        SCOPED_TRACE(c.what);
        const ScheduleDocument doc = ScheduleDocument::fromBytes(c.bytes);
        std::size_t at = 0;
        CsvReader reader([&](char* buffer, std::size_t size) {
            const std::size_t n = std::min(size, c.bytes.size() - at);
            std::copy_n(c.bytes.data() + at, n, buffer);
            at += n;
            return n;
        });
        CsvRecord record;
        // The reader's first record is the header, so after it the reader's record number and the
        // document's row index move together.
        ASSERT_TRUE(reader.next(record));
        for (std::size_t row = 0; reader.next(record); ++row) {
            // This fails if the reader yields more records than the document holds rows.
            ASSERT_LT(row, doc.rowCount());
            for (std::size_t column = 0; column < record.cells.size(); ++column)
                EXPECT_EQ(doc.cell(row, column), record.cells[column]) << row << ", " << column;
        }
    }
}

TEST(ScheduleDocument, SavesWhatItReadByteForByte) {
    for (const auto& c : RoundTrips) {
        SCOPED_TRACE(c.what);
        const ScheduleDocument doc = ScheduleDocument::fromBytes(c.bytes);
        // An unedited document's bytes are the input exactly: quotes, line ends, blank lines and
        // the mark included.
        EXPECT_EQ(doc.bytes(), c.bytes);
    }
}

// Two columns are added, one of them with a name that needs quoting. Reading the result back must
// show every old cell unchanged and empty new cells. Removing the two columns must restore the
// bytes exactly, even for the rows as read.
TEST(ScheduleDocument, ColumnsAddedAreEmptyAndTakenAwayLeaveTheBytesAsRead) {
    for (const auto& c : RoundTrips) {
        SCOPED_TRACE(c.what);
        ScheduleDocument doc = ScheduleDocument::fromBytes(c.bytes);
        // An untouched copy that the edited document is compared against.
        const ScheduleDocument read = ScheduleDocument::fromBytes(c.bytes);
        doc.appendColumns({"fault_ka", "a \"b\", c"});
        ASSERT_EQ(doc.columnCount(), read.columnCount() + 2);
        EXPECT_EQ(doc.columnName(read.columnCount() + 1), "a \"b\", c");
        const ScheduleDocument reread = ScheduleDocument::fromBytes(doc.bytes());
        ASSERT_EQ(reread.rowCount(), read.rowCount());
        for (std::size_t r = 0; r < read.rowCount(); ++r) {
            for (std::size_t col = 0; col < read.columnCount(); ++col)
                EXPECT_EQ(reread.cell(r, col), read.cell(r, col));
            EXPECT_EQ(reread.cell(r, read.columnCount()), "");
            EXPECT_EQ(reread.cell(r, read.columnCount() + 1), "");
        }
        doc.removeLastColumns(2);
        EXPECT_EQ(doc.bytes(), c.bytes);
    }
}

// The format is read from the file. A ';' separator brings ',' as the decimal mark, and the mark
// and the CR LF line end are recorded.
TEST(ScheduleDocument, ReadsTheCellsAndTheFormat) {
    const ScheduleDocument semi =
        ScheduleDocument::fromBytes("\xEF\xBB\xBFproject;power;note\r\n\"A;1\";1,5;\"x\r\ny\"\r\n");
    EXPECT_EQ(semi.format().separator, ';');
    EXPECT_EQ(semi.format().decimalMark, ',');
    EXPECT_TRUE(semi.format().byteOrderMark);
    EXPECT_EQ(semi.format().lineEnd, "\r\n");
    ASSERT_EQ(semi.columnCount(), 3u);
    EXPECT_EQ(semi.columnName(2), "note");
    ASSERT_EQ(semi.rowCount(), 1u);
    EXPECT_EQ(semi.cell(0, 0), "A;1");
    EXPECT_EQ(semi.cell(0, 1), "1,5");
    EXPECT_EQ(semi.cell(0, 2), "x\r\ny");

    const ScheduleDocument plain = ScheduleDocument::fromBytes("power,Pf\n1,2\n");
    EXPECT_EQ(plain.format().separator, ',');
    EXPECT_EQ(plain.format().decimalMark, '.');
    EXPECT_FALSE(plain.format().byteOrderMark);
    EXPECT_EQ(plain.format().lineEnd, "\n");
    // Of the header "power,Pf", only "Pf" is reported as a lookalike.
    ASSERT_EQ(plain.layout().lookalikes().size(), 1u);
    EXPECT_EQ(plain.layout().lookalikes()[0].name, "Pf");
}

TEST(ScheduleDocument, WritesEditedCellsWithStandardQuotingAndKeepsTheRest) {
    // A CR LF file whose last row has no line end, with needless quotes in the header and the
    // first row.
    ScheduleDocument doc = ScheduleDocument::fromBytes("a,\"b\",c\r\n\"1\",\"2\",3\r\n4,5,6\r\n7,8,9");
    // Only the edited cell is rewritten, with standard quoting. "1" and "2" in the same row keep
    // their needless quotes.
    doc.setCell(0, 2, "x,y");
    doc.setCell(1, 0, "4");  // unchanged text: the row stays as read
    doc.setCell(2, 1, "say \"hi\"");
    EXPECT_EQ(doc.bytes(), "a,\"b\",c\r\n\"1\",\"2\",\"x,y\"\r\n4,5,6\r\n7,\"say \"\"hi\"\"\",9");

    // Rows now: 1, 4, 7, then the new row padded with empty cells. After inserting "first" at 0
    // and removing row 2 (4,5,6), the row 7,... gets a CR LF because a row now follows it. The new
    // rows end with the file's line end.
    doc.insertRow(3, {"new", "row"});
    doc.insertRow(0, {"first"});
    doc.removeRow(2);
    EXPECT_EQ(doc.bytes(), "a,\"b\",c\r\nfirst,,\r\n\"1\",\"2\",\"x,y\"\r\n7,\"say \"\"hi\"\"\",9\r\nnew,row,\r\n");
    EXPECT_EQ(doc.cell(0, 0), "first");
    EXPECT_EQ(doc.cell(2, 1), "say \"hi\"");

    ScheduleDocument semi = ScheduleDocument::fromBytes("project;power\nA;1,5\n");
    semi.setCell(0, 0, "B;2");
    semi.setCell(0, 1, "2,5");
    // The comma in 2,5 is text under ';', so it stays bare, while B;2 is quoted.
    EXPECT_EQ(semi.bytes(), "project;power\n\"B;2\";2,5\n");

    // A document with no file behind it writes the default header and pads the row to all eleven
    // columns.
    ScheduleDocument fresh;
    fresh.insertRow(0, {"Pump", "100"});
    EXPECT_EQ(fresh.bytes(), "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable\nPump,100,,,,,,,,,\n");
}

// What undo does: a cell set back, a row removed and put back. The file must come back as
// read, needless quotes and all, not rewritten with standard quoting.
TEST(ScheduleDocument, ChangesUndoneLeaveTheBytesAsRead) {
    // Rows are "1";2,5;x, then 4;"5;6";y, then 7;8;9 with no line end. A blank line follows the
    // first row.
    const std::string bytes = "a;\"b\";c\r\n\"1\";2,5;x\r\n\n4;\"5;6\";y\r\n7;8;9";
    ScheduleDocument doc = ScheduleDocument::fromBytes(bytes);
    doc.setCell(0, 0, "one");
    doc.setCell(2, 2, "z");
    doc.setCell(0, 0, "1");
    doc.setCell(2, 2, "9");
    // Setting cells back to what was read restores the row's bytes, and "1" keeps its needless
    // quotes.
    EXPECT_EQ(doc.bytes(), bytes);

    doc.setCell(1, 0, "four");
    // takeRow copies a row without removing it. The later removeRow calls remove the rows.
    const ScheduleRow edited = doc.takeRow(1), plain = doc.takeRow(2);
    doc.removeRow(2);
    // Row 2 is removed before row 1, so the second index still means the row it meant when taken.
    doc.removeRow(1);
    // The blank line stays with the first row, which is kept.
    EXPECT_EQ(doc.bytes(), "a;\"b\";c\r\n\"1\";2,5;x\r\n\n");
    doc.insertRow(1, plain);
    // Inserting plain and then edited, both at 1, gives the order edited, plain.
    doc.insertRow(1, edited);
    EXPECT_EQ(doc.cell(1, 0), "four");
    EXPECT_EQ(doc.cell(1, 1), "5;6");
    EXPECT_EQ(doc.cell(2, 1), "8");
    // The edited row is written with the new first cell, and the row 7;8;9 goes back last, still
    // without a line end.
    EXPECT_EQ(doc.bytes(), "a;\"b\";c\r\n\"1\";2,5;x\r\n\nfour;\"5;6\";y\r\n7;8;9");

    // A row put after the last line, which has no line end, starts a line of its own.
    doc.insertRow(3, doc.takeRow(0));
    // The last row gains CR LF. The re-inserted first row brings with it the blank line that
    // followed it in the file.
    EXPECT_EQ(doc.bytes(), "a;\"b\";c\r\n\"1\";2,5;x\r\n\nfour;\"5;6\";y\r\n7;8;9\r\n\"1\";2,5;x\r\n\n");
}

// A row's changes made apart from the document (as a paste is, in a worker) and put in whole
// are written as the same cells set one by one are; exchanging the row back gives the file as it was.
TEST(ScheduleDocument, RowsChangedApartAreWrittenAsCellsSetInPlace) {
    const std::string bytes = "a;\"b\";c\r\n\"1\";2,5;x\r\n\n4;\"5;6\";y\r\n7;8;9";
    using Cells = std::vector<std::pair<std::size_t, std::string>>;
    // For each case, the same changes go to two copies. In one they are applied cell by cell with
    // setCell. In the other a changed row is built and exchanged in whole.
    const struct {
        const char* what;
        std::size_t row;
        Cells cells;
    } cases[] = {
        {"a cell changed", 2, {{1, "5"}}},
        {"the same text: the row stays as read", 0, {{0, "1"}, {1, "2,5"}}},
        {"changed, then back to what was read", 1, {{0, "four"}, {0, "4"}}},
        {"every cell, one needing quotes", 1, {{0, "x;y"}, {1, "5;6"}, {2, "z"}}},
        {"the last row, without a line end", 2, {{2, "10"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScheduleDocument apart = ScheduleDocument::fromBytes(bytes), inPlace = ScheduleDocument::fromBytes(bytes);
        // An earlier edit of the row: the change starts from it, not from the file.
        apart.setCell(c.row, 2, "w");
        inPlace.setCell(c.row, 2, "w");
        // The bytes after the earlier edit, which exchanging the old row back must restore.
        const std::string before = apart.bytes();
        for (const auto& [column, text] : c.cells) inPlace.setCell(c.row, column, text);
        // changedRow builds the row with the changes applied over the document's current row, "w"
        // included, without changing the document. exchangeRow puts it in and returns the row it
        // replaced.
        ScheduleRow was = apart.exchangeRow(c.row, apart.changedRow(c.row, c.cells));
        EXPECT_EQ(apart.bytes(), inPlace.bytes());
        apart.exchangeRow(c.row, std::move(was));
        EXPECT_EQ(apart.bytes(), before);
    }
    ScheduleDocument doc = ScheduleDocument::fromBytes(bytes);
    // A cell of MaxRowBytes makes changedRow throw ScheduleRowTooLong, and the document's bytes
    // are unchanged.
    EXPECT_THROW(doc.changedRow(0, Cells{{0, std::string(ScheduleDocument::MaxRowBytes, 'x')}}), ScheduleRowTooLong);
    EXPECT_EQ(doc.bytes(), bytes);
}

// Rows taken out and cells set back across a column change: the columns added and taken
// away again must leave both the rows put back and the cells set back as they were read.
TEST(ScheduleDocument, ColumnChangesLeaveRowsTakenAndCellsSetBackAsRead) {
    // The edits below are undone in reverse order across a column added and taken away. The file
    // must come back exactly, "Fan" and "5" with their needless quotes.
    const std::string bytes = "project,power\nPump,100\n\"Fan\",\"5\"\nLift,7\n";
    ScheduleDocument doc = ScheduleDocument::fromBytes(bytes);
    const ScheduleRow pump = doc.takeRow(0);
    doc.removeRow(0);
    doc.setCell(0, 1, "6");
    doc.appendColumns({"note"});
    doc.setCell(1, 2, "x");
    // "Fan" keeps its quotes because that cell was not edited. 6 is bare, and the Fan row gets an
    // empty note.
    EXPECT_EQ(doc.bytes(), "project,power,note\n\"Fan\",6,\nLift,7,x\n");
    doc.setCell(1, 2, "");
    doc.removeLastColumns(1);
    // Setting back the text that was read restores the quoted "5" as read, not a bare 5.
    doc.setCell(0, 1, "5");
    doc.insertRow(0, pump);
    EXPECT_EQ(doc.bytes(), bytes);
    EXPECT_EQ(doc.cell(0, 0), "Pump");
    EXPECT_EQ(doc.cell(1, 1), "5");
}

// A row or column past the end is refused, and the document stays as it was.
TEST(ScheduleDocument, RefusesARowOrColumnPastTheEnd) {
    const std::string bytes = "project,power\nPump,100\nFan,5\n";
    ScheduleDocument doc = ScheduleDocument::fromBytes(bytes);
    // Each call aims one past the valid range. It must throw out_of_range and change nothing.
    // removeLastColumns(1) is refused because none of the columns was added.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"remove the row after the last", [&] { doc.removeRow(doc.rowCount()); }},
        {"insert a row past the end", [&] { doc.insertRow(doc.rowCount() + 1, {"Lift"}); }},
        {"read the cell after the last column", [&] { doc.cell(0, doc.columnCount()); }},
        {"take away a column that was read", [&] { doc.removeLastColumns(1); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        EXPECT_THROW(call(), std::out_of_range);
        EXPECT_EQ(doc.rowCount(), 2u);
        EXPECT_EQ(doc.bytes(), bytes);
    }
}

// The reader refuses a row whose cells, each with a separator after it, pass its limit: the
// document refuses to make one, and a row at the limit saves and reads again.
TEST(ScheduleDocument, RefusesARowTheReaderWouldRefuse) {
    ScheduleDocument doc = ScheduleDocument::fromBytes("project,power\nPump,100\n");
    // A row counts each cell plus a separator. fits + 1 + "100" + 1 equals MaxRecordBytes exactly,
    // and over is one byte more.
    const std::size_t room = CsvReader::MaxRecordBytes - std::string("100").size() - 2;
    const std::string fits(room, 'x'), over(room + 1, 'y');
    std::vector<std::string_view> cells{fits, "100"};
    EXPECT_TRUE(ScheduleDocument::rowFits(cells));
    cells[0] = over;
    EXPECT_FALSE(ScheduleDocument::rowFits(cells));

    // Both the edit and the insert are refused before anything changes, as the bytes check shows.
    EXPECT_THROW(doc.setCell(0, 0, over), ScheduleRowTooLong);
    EXPECT_THROW(doc.insertRow(0, {over, "100"}), ScheduleRowTooLong);
    EXPECT_EQ(doc.bytes(), "project,power\nPump,100\n");
    doc.setCell(0, 0, fits);
    // After the row reaches the limit, a new column's empty cell and its separator would add one
    // byte.
    EXPECT_THROW(doc.appendColumns({"note"}), ScheduleRowTooLong);  // its empty cell would pass the limit
    EXPECT_EQ(doc.columnCount(), 2u);
    // The cell has the same length, room, but in the file it needs enclosing quotes and a doubled
    // quote. Those 3 extra bytes are not counted, so the row still fits and reads back.
    doc.setCell(0, 0, "a,\"" + fits.substr(3));  // quotes in the file do not count, as in the reader
    const ScheduleDocument reread = ScheduleDocument::fromBytes(doc.bytes());
    EXPECT_EQ(reread.cell(0, 0), doc.cell(0, 0));
    std::string longer = doc.bytes();
    // rfind finds the closing quote before ",100". A z put before it adds one byte of cell text,
    // which is exactly over the limit.
    longer.insert(longer.rfind("\","), "z");
    try {
        ScheduleDocument::fromBytes(longer);
        ADD_FAILURE() << "a row one byte longer read";
    } catch (const MalformedCsv& e) {
        EXPECT_STREQ(e.what(), "malformed CSV at line 2: row longer than 1048576 bytes");
    }
}

// Edits, inserts, removals, column changes, undo and redo in a seeded random order, against
// a plain list of rows: after every step the same cells, the bytes a row written anew would
// have (unchanged cells as read, changed ones with standard quoting), and those bytes read back
// to the same cells.
class RandomEdits {
public:
    // The model starts from Fixture. written holds each cell's bytes in the file and read holds
    // the text read from them. The current cells start as read.
    RandomEdits() : doc_(ScheduleDocument::fromBytes(fileBytes())) {
        for (const auto& row : Fixture) {
            Row r;
            for (const auto& cell : row) {
                r.written.emplace_back(cell.written);
                r.read.emplace_back(cell.text);
            }
            r.cells = r.read;
            rows_.push_back(std::move(r));
        }
    }

    // The chance of each change is set by where the roll of 100 falls. Below 35 sets a cell, below
    // 45 inserts, below 57 removes and below 67 adds columns. Below 87 undoes 1 to 3 changes, and
    // the rest redo 1 to 3. When a guard fails, the same pick falls through to the next branch:
    // with no rows, a pick of 20 inserts.
    void step() {
        // Kept small, so that each step is checked whole. Undo and redo go back and forth a few steps at a time, across
        // the other changes.
        const int pick = roll(100);
        if (pick < 35 && !rows_.empty())
            setCell();
        else if (pick < 45 && rows_.size() < 8)
            insertRow();
        else if (pick < 57 && !rows_.empty())
            removeRow();
        else if (pick < 67 && header_.size() < 9)
            appendColumns();
        else if (pick < 87)
            for (int n = roll(3); n >= 0; --n) undo();
        else
            for (int n = roll(3); n >= 0; --n) redo();
    }

    // Three checks: the document's cells match the model, its bytes match those built from the
    // model, and those bytes read back to the same cells.
    void check() const {
        ASSERT_EQ(doc_.rowCount(), rows_.size());
        ASSERT_EQ(doc_.columnCount(), header_.size());
        for (std::size_t r = 0; r < rows_.size(); ++r)
            for (std::size_t c = 0; c < header_.size(); ++c) ASSERT_EQ(doc_.cell(r, c), rows_[r].cells[c]);
        const std::string bytes = doc_.bytes();
        ASSERT_EQ(bytes, expectedBytes());
        const ScheduleDocument reread = ScheduleDocument::fromBytes(bytes);
        ASSERT_EQ(reread.rowCount(), rows_.size());
        for (std::size_t r = 0; r < rows_.size(); ++r)
            for (std::size_t c = 0; c < header_.size(); ++c) ASSERT_EQ(reread.cell(r, c), rows_[r].cells[c]);
    }

private:
    // A fixture cell: its bytes in the file and the text the reader gives for them.
    struct Cell {
        const char* written;
        const char* text;
    };
    static constexpr std::size_t Width = 4;
    // The rows mix needless quotes, needed quotes, a doubled quote, an empty quoted cell and a
    // quoted line break.
    static constexpr Cell Fixture[][Width] = {
        {{"Pump", "Pump"}, {"100", "100"}, {"\"a,b\"", "a,b"}, {"x", "x"}},
        {{"\"Fan\"", "Fan"}, {"\"5\"", "5"}, {"", ""}, {"\xFF\xFE\xC3", "\xFF\xFE\xC3"}},
        {{"Lift", "Lift"}, {"7", "7"}, {"\"say \"\"hi\"\"\"", "say \"hi\""}, {"\"\"", ""}},
        {{"\"two\nlines\"", "two\nlines"}, {"1.5", "1.5"}, {"z", "z"}, {"", ""}},
    };
    // The texts that edits pick from, some needing quotes and one equal to a fixture cell.
    static constexpr const char* Texts[] = {"", "x", "100", "a,b", "\"q\"", "\xFF\xFE\xC3", "line\nbreak", "Pump"};

    struct Row {
        // Rows added have no written or read bytes, so all of their cells are quoted anew.
        std::vector<std::string> written, read;  // empty for a row added
        std::vector<std::string> cells;
    };
    struct Command {
        std::function<void()> redo, undo;
    };

    static std::string fileBytes() {
        std::string bytes = "project,power,note,tag\n";
        for (const auto& row : Fixture) {
            for (std::size_t c = 0; c < Width; ++c) bytes += std::string(c ? "," : "") + row[c].written;
            bytes += "\n";
        }
        return bytes;
    }

    // The standard quoting: only a comma, a quote, CR or LF cause it, and each quote inside is
    // doubled.
    static std::string quoted(const std::string& text) {
        if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
        std::string out = "\"";
        for (const char ch : text) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        return out + "\"";
    }

    // A cell still equal to the text read from it keeps its bytes from the file. Any other cell,
    // including those of added columns and added rows, gets standard quoting. The header is quoted
    // the same way, which leaves the original names as written.
    std::string expectedBytes() const {
        std::string bytes;
        for (std::size_t c = 0; c < header_.size(); ++c) bytes += (c ? "," : "") + quoted(header_[c]);
        bytes += "\n";
        for (const Row& row : rows_) {
            for (std::size_t c = 0; c < header_.size(); ++c) {
                // c < row.read.size() keeps columns added later, and rows added later, from being
                // compared with read text.
                const bool asRead = c < row.read.size() && row.cells[c] == row.read[c];
                bytes += (c ? "," : "") + (asRead ? row.written[c] : quoted(row.cells[c]));
            }
            bytes += "\n";
        }
        return bytes;
    }

    // Uniform from 0 to n - 1.
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::string text() { return Texts[roll(static_cast<int>(std::size(Texts)))]; }

    // The change is made at once and then recorded. Anything waiting to be redone is dropped, as
    // after a new edit.
    void push(Command command) {
        command.redo();
        done_.push_back(std::move(command));
        undone_.clear();
    }
    void undo() {
        if (done_.empty()) return;
        // The latest change is undone and moved to the redo stack, so a redo can replay it in
        // order.
        done_.back().undo();
        undone_.push_back(std::move(done_.back()));
        done_.pop_back();
    }
    void redo() {
        if (undone_.empty()) return;
        undone_.back().redo();
        done_.push_back(std::move(undone_.back()));
        undone_.pop_back();
    }

    // As the window's cell command: the old text kept as the document's bytes.
    void setCell() {
        const auto r = static_cast<std::size_t>(roll(static_cast<int>(rows_.size())));
        const auto c = static_cast<std::size_t>(roll(static_cast<int>(header_.size())));
        // One time in three the cell is set back to the text read from it, when the column has
        // one. This exercises a row returning to its bytes as read.
        const bool back = roll(3) == 0 && c < rows_[r].read.size();
        const std::string now = back ? rows_[r].read[c] : text();
        // The text before the change is what undo sets back.
        const std::string before(doc_.cell(r, c));
        auto set = [this, r, c](const std::string& value) {
            doc_.setCell(r, c, value);
            rows_[r].cells[c] = value;
        };
        push({[=] { set(now); }, [=] { set(before); }});
    }
    // One row at a time or a run of them at once, as the window's row commands do.
    void insertRow() {
        const auto at = static_cast<std::size_t>(roll(static_cast<int>(rows_.size()) + 1));
        // Inserts one to three rows at a place from 0 to rowCount.
        const auto count = static_cast<std::size_t>(roll(3)) + 1;
        std::vector<ScheduleRow> made;
        std::vector<Row> added;
        for (std::size_t n = 0; n < count; ++n) {
            std::vector<std::string> cells;
            for (std::size_t c = 0; c < header_.size(); ++c) cells.push_back(text());
            // The rows are built once, now. Redo and undo then replay the same ScheduleRow values.
            made.push_back(doc_.newRow(cells));
            added.push_back(Row{{}, {}, cells});
        }
        push({[=, this] {
                  if (count == 1)
                      doc_.insertRow(at, made[0]);
                  else
                      doc_.insertRows(at, made);
                  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
              },
              [=, this] { removeRows(at, count); }});
    }
    void removeRow() {
        const auto at = static_cast<std::size_t>(roll(static_cast<int>(rows_.size())));
        // The count is capped by the rows from at to the end. With 5 rows and at 4, the cap is 1,
        // so the count is 1.
        const auto count =
            static_cast<std::size_t>(roll(static_cast<int>(std::min<std::size_t>(3, rows_.size() - at)))) + 1;
        std::vector<ScheduleRow> taken;
        // The rows are copied before removal, so undo can put back the originals with their bytes
        // as read.
        for (std::size_t n = 0; n < count; ++n) taken.push_back(doc_.takeRow(at + n));
        const std::vector<Row> rows(rows_.begin() + static_cast<std::ptrdiff_t>(at),
                                    rows_.begin() + static_cast<std::ptrdiff_t>(at + count));
        push({[=, this] { removeRows(at, count); },
              [=, this] {
                  doc_.insertRows(at, taken);
                  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), rows.begin(), rows.end());
              }});
    }
    void removeRows(std::size_t at, std::size_t count) {
        // A single row goes through removeRow and a run through removeRows, as the window's
        // commands do.
        if (count == 1)
            doc_.removeRow(at);
        else
            doc_.removeRows(at, count);
        const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(at);
        rows_.erase(first, first + static_cast<std::ptrdiff_t>(count));
    }
    void appendColumns() {
        // The counter makes each first name new. The second name always needs quoting. One or both
        // names are used.
        const std::vector<std::string> names{"added " + std::to_string(++added_), "b,\"c\""};
        const std::size_t count = static_cast<std::size_t>(roll(2)) + 1;
        const std::vector<std::string> taken(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
        push({[=, this] {
                  doc_.appendColumns(taken);
                  header_.insert(header_.end(), taken.begin(), taken.end());
                  // Every row gets empty cells for the new columns, as the document gives them.
                  for (Row& row : rows_) row.cells.resize(header_.size());
              },
              [=, this] {
                  // Undo takes away exactly the columns this change added.
                  doc_.removeLastColumns(count);
                  header_.resize(header_.size() - count);
                  for (Row& row : rows_) row.cells.resize(header_.size());
              }});
    }

    ScheduleDocument doc_;
    std::vector<std::string> header_{"project", "power", "note", "tag"};
    std::vector<Row> rows_;
    // Changes that can be undone and changes that can be redone, each stack with its latest change
    // last.
    std::vector<Command> done_, undone_;
    // A fixed seed makes every run make the same changes.
    std::mt19937 random_{20240611};
    int added_ = 0;
};

// 10000 random steps, with a full check after each. ASSERT_NO_FATAL_FAILURE stops at the first
// step that differs.
TEST(ScheduleDocument, RandomEditsMatchAPlainListOfRows) {
    RandomEdits edits;
    edits.check();
    for (int step = 0; step < 10000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        edits.step();
        ASSERT_NO_FATAL_FAILURE(edits.check());
    }
}

// A range past the last row is refused whole: no row is taken out or put in.
TEST(ScheduleDocument, RefusesRowRangesPastTheEnd) {
    const std::string bytes = "project,power\nPump,100\nFan,5\n";
    struct Range {
        std::size_t row, count;
    };
    // The ranges are: two rows too many, a start at the end, a start past the end with a zero
    // count, and a count so large that row plus count wraps.
    for (const Range range : {Range{0, 3}, Range{2, 1}, Range{3, 0}, Range{1, ~std::size_t{0}}}) {
        SCOPED_TRACE(std::to_string(range.row) + "+" + std::to_string(range.count));
        ScheduleDocument doc = ScheduleDocument::fromBytes(bytes);
        EXPECT_THROW(doc.removeRows(range.row, range.count), std::out_of_range);
        EXPECT_EQ(doc.bytes(), bytes);
    }
    ScheduleDocument doc = ScheduleDocument::fromBytes(bytes);
    std::vector<ScheduleRow> rows;
    rows.push_back(doc.newRow({"Lift"}));
    // Two rows exist, so a start of 3 is past the end. The document's bytes must be unchanged.
    EXPECT_THROW(doc.insertRows(3, rows), std::out_of_range);
    EXPECT_EQ(doc.bytes(), bytes);
}

TEST(ScheduleDocument, RefusesAMalformedFileNamingTheLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"a,b\n1,2\n1,2,3\n", "malformed CSV at line 3: 3 cells where the header has 2"},
        {"a,b\n1,\"x\n", "malformed CSV at line 2: quoted cell not closed"},
        {"", "malformed CSV at line 1: no header row"},
        {"power,x,power\n", "malformed CSV at line 1: column 'power' appears twice"},
    };
    for (const auto& [bytes, fault] : cases) {
        try {
            ScheduleDocument::fromBytes(bytes);
            ADD_FAILURE() << "no fault for " << bytes;
        } catch (const MalformedCsv& e) {
            EXPECT_EQ(e.what(), fault);
        }
    }
}

TEST(ScheduleDocument, ReportsProgressAndCanBeCancelled) {
    std::string bytes = "power,note\n";
    // 10000 records, each spanning two lines because of the quoted line break.
    for (int i = 0; i < 10000; ++i) bytes += "1,\"x\ny\"\n";
    std::vector<std::size_t> seen;
    const ScheduleDocument doc = ScheduleDocument::fromBytes(bytes, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, bytes.size());
        seen.push_back(done);
        return true;
    });
    EXPECT_EQ(doc.rowCount(), 10000u);
    // At least three reports come, in non-decreasing order, and the last reports every byte read.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), bytes.size());

    // A callback that returns false stops the read with ScheduleReadCancelled.
    EXPECT_THROW(ScheduleDocument::fromBytes(bytes, [](std::size_t, std::size_t) { return false; }),
                 ScheduleReadCancelled);
}

// The same values, written with '.' in one file and ',' in the other, must size to the same
// results. A pf of 2 is rejected.
TEST(ScheduleDocument, SizesRowsWithTheFilesDecimalMark) {
    const ScheduleDocument comma =
        ScheduleDocument::fromBytes(Header + "\nA,1.5,0.8,1,1,50.5,400,3,0,0,0\nB,1.5,2,1,1,1,1,1,0,0,0\n");
    const ScheduleDocument semi = ScheduleDocument::fromBytes(
        "project;power;pf;gf;tf;distance;voltage;drop;supply;laying;cable\nA;1,5;0,8;1;1;50,5;400;3;0;0;0\n");
    ScheduleRowSizer commaSizer = comma.makeSizer();
    ScheduleRowSizer semiSizer = semi.makeSizer();
    ASSERT_TRUE(comma.sizeRow(0, commaSizer));
    ASSERT_TRUE(semi.sizeRow(0, semiSizer));
    std::vector<std::string_view> a, b;
    commaSizer.results(a);
    // The results are copied into owned strings before semiSizer is used, and then compared.
    std::vector<std::string> kept(a.begin(), a.end());
    semiSizer.results(b);
    EXPECT_EQ(std::vector<std::string>(b.begin(), b.end()), kept);
    EXPECT_EQ(semiSizer.status(), RowStatus::CurrentCapacity);
    EXPECT_EQ(semiSizer.governedBy(), "current capacity");

    // The comma sizer is reused for row B, whose pf of 2 fails.
    EXPECT_FALSE(comma.sizeRow(1, commaSizer));
    EXPECT_EQ(commaSizer.failure(), "Invalid Cos(PHI)");
    EXPECT_EQ(commaSizer.status(), RowStatus::Rejected);
}

TEST(ScheduleDocument, SavesThroughTheFileLayer) {
    // The directory is named by process id, so separate runs do not share files. It is removed at
    // the end.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("scheduledoc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "s.csv").string();
    const std::string bytes =
        "\xEF\xBB\xBF"
        "a;b\r\n1,5;2\r\n";
    { std::ofstream(path, std::ios::binary) << bytes; }
    ScheduleDocument doc = ScheduleDocument::readFile(path);
    doc.setCell(0, 1, "3");
    // Only the edited cell differs on disk. The mark, the decimal comma and CR LF come through,
    // since both streams are binary.
    doc.writeFile(path);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "\xEF\xBB\xBF"
              "a;b\r\n1,5;3\r\n");
    // A missing file is refused with IoError, not read as an empty document.
    EXPECT_THROW(ScheduleDocument::readFile((dir / "missing.csv").string()), IoError);
    std::filesystem::remove_all(dir);
}

}  // namespace

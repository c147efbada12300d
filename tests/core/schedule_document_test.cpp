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
#include <iterator>
#include <string>
#include <vector>

using namespace cablecalc;
using namespace std::string_literals;

namespace {

const std::string Header = "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable";

struct RoundTrip {
    const char* what;
    std::string bytes;
};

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
        ASSERT_TRUE(reader.next(record));
        for (std::size_t row = 0; reader.next(record); ++row) {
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
        EXPECT_EQ(doc.bytes(), c.bytes);
    }
}

TEST(ScheduleDocument, ColumnsAddedAreEmptyAndTakenAwayLeaveTheBytesAsRead) {
    for (const auto& c : RoundTrips) {
        SCOPED_TRACE(c.what);
        ScheduleDocument doc = ScheduleDocument::fromBytes(c.bytes);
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
    ASSERT_EQ(plain.layout().lookalikes().size(), 1u);
    EXPECT_EQ(plain.layout().lookalikes()[0].name, "Pf");
}

TEST(ScheduleDocument, WritesEditedCellsWithStandardQuotingAndKeepsTheRest) {
    ScheduleDocument doc = ScheduleDocument::fromBytes("a,\"b\",c\r\n\"1\",\"2\",3\r\n4,5,6\r\n7,8,9");
    doc.setCell(0, 2, "x,y");
    doc.setCell(1, 0, "4");  // unchanged text: the row stays as read
    doc.setCell(2, 1, "say \"hi\"");
    EXPECT_EQ(doc.bytes(), "a,\"b\",c\r\n\"1\",\"2\",\"x,y\"\r\n4,5,6\r\n7,\"say \"\"hi\"\"\",9");

    doc.insertRow(3, {"new", "row"});
    doc.insertRow(0, {"first"});
    doc.removeRow(2);
    EXPECT_EQ(doc.bytes(), "a,\"b\",c\r\nfirst,,\r\n\"1\",\"2\",\"x,y\"\r\n7,\"say \"\"hi\"\"\",9\r\nnew,row,\r\n");
    EXPECT_EQ(doc.cell(0, 0), "first");
    EXPECT_EQ(doc.cell(2, 1), "say \"hi\"");

    ScheduleDocument semi = ScheduleDocument::fromBytes("project;power\nA;1,5\n");
    semi.setCell(0, 0, "B;2");
    semi.setCell(0, 1, "2,5");
    EXPECT_EQ(semi.bytes(), "project;power\n\"B;2\";2,5\n");

    ScheduleDocument fresh;
    fresh.insertRow(0, {"Pump", "100"});
    EXPECT_EQ(fresh.bytes(), "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable\nPump,100,,,,,,,,,\n");
}

// What undo does: a cell set back, a row removed and put back. The file must come back as
// read, needless quotes and all, not rewritten with standard quoting.
TEST(ScheduleDocument, ChangesUndoneLeaveTheBytesAsRead) {
    const std::string bytes = "a;\"b\";c\r\n\"1\";2,5;x\r\n\n4;\"5;6\";y\r\n7;8;9";
    ScheduleDocument doc = ScheduleDocument::fromBytes(bytes);
    doc.setCell(0, 0, "one");
    doc.setCell(2, 2, "z");
    doc.setCell(0, 0, "1");
    doc.setCell(2, 2, "9");
    EXPECT_EQ(doc.bytes(), bytes);

    doc.setCell(1, 0, "four");
    const ScheduleRow edited = doc.takeRow(1), plain = doc.takeRow(2);
    doc.removeRow(2);
    doc.removeRow(1);
    EXPECT_EQ(doc.bytes(), "a;\"b\";c\r\n\"1\";2,5;x\r\n\n");
    doc.insertRow(1, plain);
    doc.insertRow(1, edited);
    EXPECT_EQ(doc.cell(1, 0), "four");
    EXPECT_EQ(doc.cell(1, 1), "5;6");
    EXPECT_EQ(doc.cell(2, 1), "8");
    EXPECT_EQ(doc.bytes(), "a;\"b\";c\r\n\"1\";2,5;x\r\n\nfour;\"5;6\";y\r\n7;8;9");

    // A row put after the last line, which has no line end, starts a line of its own.
    doc.insertRow(3, doc.takeRow(0));
    EXPECT_EQ(doc.bytes(), "a;\"b\";c\r\n\"1\";2,5;x\r\n\nfour;\"5;6\";y\r\n7;8;9\r\n\"1\";2,5;x\r\n\n");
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
    for (int i = 0; i < 10000; ++i) bytes += "1,\"x\ny\"\n";
    std::vector<std::size_t> seen;
    const ScheduleDocument doc = ScheduleDocument::fromBytes(bytes, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, bytes.size());
        seen.push_back(done);
        return true;
    });
    EXPECT_EQ(doc.rowCount(), 10000u);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), bytes.size());

    EXPECT_THROW(ScheduleDocument::fromBytes(bytes, [](std::size_t, std::size_t) { return false; }),
                 ScheduleReadCancelled);
}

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
    std::vector<std::string> kept(a.begin(), a.end());
    semiSizer.results(b);
    EXPECT_EQ(std::vector<std::string>(b.begin(), b.end()), kept);
    EXPECT_EQ(semiSizer.status(), RowStatus::CurrentCapacity);
    EXPECT_EQ(semiSizer.governedBy(), "current capacity");

    EXPECT_FALSE(comma.sizeRow(1, commaSizer));
    EXPECT_EQ(commaSizer.failure(), "Invalid Cos(PHI)");
    EXPECT_EQ(commaSizer.status(), RowStatus::Rejected);
}

TEST(ScheduleDocument, SavesThroughTheFileLayer) {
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
    doc.writeFile(path);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "\xEF\xBB\xBF"
              "a;b\r\n1,5;3\r\n");
    EXPECT_THROW(ScheduleDocument::readFile((dir / "missing.csv").string()), IoError);
    std::filesystem::remove_all(dir);
}

}  // namespace

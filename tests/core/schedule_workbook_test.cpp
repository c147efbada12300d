// The schedule workbook's own rules: which texts become numbers, and its file: put in place
// whole when finished, gone when not. Its contents are read back cell by cell in the
// cablesize tests (batch_xlsx_readback).

#include "core/schedule/scheduledocument.h"
#include "core/schedule/scheduleworkbook.h"
#include "core/schedule/xlsxlibrary.h"

#include "filetestsupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace cablecalc;

namespace {

TEST(ScheduleWorkbook, WritesNumbersOnlyForPlainDecimals) {
    const struct {
        const char* text;
        char mark;
        std::optional<double> value;
    } cases[] = {
        {"100", '.', 100},
        {"0.8", '.', 0.8},
        {"1,5", ',', 1.5},
        {".5", '.', 0.5},
        {"0", '.', 0},
        {"1,5", '.', std::nullopt},
        {"1.5", ',', std::nullopt},
        {"007", '.', std::nullopt},
        {"-5", '.', std::nullopt},
        {"+1", '.', std::nullopt},
        {"1E5", '.', std::nullopt},
        {".", '.', std::nullopt},
        {"", '.', std::nullopt},
        {" 1", '.', std::nullopt},
        {"1x35mm2", '.', std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(workbookNumber(c.text, c.mark), c.value) << c.text << " with " << c.mark;
}

// Cells as the sheet's XML holds them: what is not UTF-8 shows as U+FFFD, one for each byte;
// what a reader would take for an escape is escaped itself. Read back through a real reader
// in batch_xlsx_text.
TEST(ScheduleWorkbook, CellTextIsAlwaysWellFormed) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        const char* what;
        std::string text;
        std::string written;
        bool replaced;
    } cases[] = {
        {"plain", "Pump house, 3 x 1.5", "Pump house, 3 x 1.5", false},
        {"UTF-8 of each length", "\xC3\xA9 \xE2\x84\xA6 \xF0\x9F\x94\x8C", "\xC3\xA9 \xE2\x84\xA6 \xF0\x9F\x94\x8C",
         false},
        {"Latin-1", "caf\xE9", "caf" + fffd, true},
        {"a lone continuation byte", std::string("a\x80") + "b", "a" + fffd + "b", true},
        {"a character cut short", "\xF0\x9F\x94", fffd + fffd + fffd, true},
        {"an overlong zero", "\xC0\x80", fffd + fffd, true},
        {"an overlong slash", "\xE0\x80\xAF", fffd + fffd + fffd, true},
        {"a surrogate", "\xED\xA0\x80", fffd + fffd + fffd, true},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd, true},
        {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", fffd + fffd, true},
        {"U+FFFD itself", fffd, fffd, false},
        {"a zero byte", std::string("be\0fore", 7), "be_x0000_fore", false},
        {"control characters, left to the library", "a\x01\tb", "a\x01\tb", false},
        {"a literal escape", "_x0041_", "_x005F_x0041_", false},
        {"an escaped underscore", "_x005f_x0041_", "_x005F_x005f_x005F_x0041_", false},
        {"no escapes", "_X0041_ _x41_ _x00G1_ _x0041", "_X0041_ _x41_ _x00G1_ _x0041", false},
    };
    std::string written;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workbookText(c.text, written), c.replaced);
        EXPECT_EQ(written, c.written);
    }
}

void writeWorkbook(const ScheduleDocument& doc, const std::string& folder, const std::string& path) {
    std::vector<std::string_view> header, cells;
    for (std::size_t c = 0; c < doc.columnCount(); ++c) header.push_back(doc.columnName(c));
    ScheduleWorkbook book(folder, header, doc.format().decimalMark);
    sizeEachRow(doc, [&](std::span<const std::string_view> row, const ScheduleRowSizer& sizer, const RowFindings& found,
                         const NetworkCells* network) { book.addRow(row, sizer, found, network); });
    book.finishAs(path);
}

TEST(ScheduleWorkbook, PutsAFinishedWorkbookInPlaceAndLeavesNothingOfAnUnfinishedOne) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("scheduleworkbook-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const ScheduleDocument doc = ScheduleDocument::fromBytes(
        "project,power,pf,gf,tf,distance,voltage,drop,cable\n"
        "Pump,100,0.8,1,1,500,400,3,0\nBad,1,2,1,1,1,1,1,0\n");
    std::vector<std::string_view> header;
    for (std::size_t c = 0; c < doc.columnCount(); ++c) header.push_back(doc.columnName(c));
    writeWorkbook(doc, dir.string(), (dir / "s.xlsx").string());
    std::ifstream in(dir / "s.xlsx", std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK");  // a zip container, as every workbook is
    { ScheduleWorkbook abandoned(dir.string(), header, '.'); }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "a file left behind";
    std::filesystem::remove_all(dir);
}

// A disk that fills while the rows are written is an error said once, in the program's words:
// never a workbook cut short that opens as if whole, nor the library's own lines.
TEST(ScheduleWorkbook, RowsLostToAFullDiskAreAnErrorSaidOnce) {
    std::string csv = "project,power,pf,gf,tf,distance,voltage,drop,cable\n";
    for (int i = 0; i < 2000; ++i)
        csv += "A circuit whose long name fills the rows quickly: number " + std::to_string(i) +
               ",100,0.8,1,1,50,400,3,0\n";
    const ScheduleDocument doc = ScheduleDocument::fromBytes(csv);
    testsupport::ScratchDir dir;
    const std::string errors = dir.path("errors");
    const std::string outcome = testsupport::inChildWithFileSizeLimit(64 * 1024, [&] {
        const int to = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (to < 0 || ::dup2(to, STDERR_FILENO) < 0) return std::string("no stderr file");
        writeWorkbook(doc, dir.root().string(), dir.path("s.xlsx"));
        return std::string("written");
    });
    EXPECT_EQ(outcome, "Cannot write the workbook: I/O error 27");  // EFBIG, as the file layer words it
    EXPECT_EQ(testsupport::readBytes(errors), "");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"errors"});
}

// What the library writes to standard error while muted goes nowhere; the program's own lines
// still reach it after.
TEST(ScheduleWorkbook, TheLibrarysOwnLinesGoNowhere) {
    testsupport::ScratchDir dir;
    const std::string errors = dir.path("errors");
    const std::string outcome = testsupport::inChild([&] {
        const int to = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (to < 0 || ::dup2(to, STDERR_FILENO) < 0) return std::string("no stderr file");
        std::fputs("before\n", stderr);
        {
            const LibraryLinesMuted muted;
            std::fputs("[ERROR][./src/packager.c:1541]: Error adding file to zip\n", stderr);
        }
        std::fputs("after\n", stderr);
        std::fflush(stderr);
        return std::string("done");
    });
    EXPECT_EQ(outcome, "done");
    EXPECT_EQ(testsupport::readBytes(errors), "before\nafter\n");
}

// The library is loaded when the first workbook is written: one that cannot be loaded is an
// error that names it, not a crash.
TEST(ScheduleWorkbook, ALibraryThatCannotBeLoadedIsAnErrorNamingIt) {
    try {
        loadXlsxLibrary("libcablecalc-no-such-library.so.4");
        FAIL() << "loaded a library that does not exist";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot write the workbook: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("libcablecalc-no-such-library.so.4"), std::string::npos) << e.what();
    }
    EXPECT_NO_THROW(xlsxLibrary());
}

}  // namespace

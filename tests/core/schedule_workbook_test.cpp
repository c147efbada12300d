// The schedule workbook's own rules: which texts become numbers, and its file: put in place
// whole when finished, gone when not. Its contents are read back cell by cell in the
// cablesize tests (batch_xlsx_readback).

#include "core/schedule/scheduledocument.h"
#include "core/schedule/scheduleworkbook.h"
#include "core/schedule/xlsxlibrary.h"

#include <gtest/gtest.h>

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

TEST(ScheduleWorkbook, PutsAFinishedWorkbookInPlaceAndLeavesNothingOfAnUnfinishedOne) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("scheduleworkbook-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const ScheduleDocument doc = ScheduleDocument::fromBytes(
        "project,power,pf,gf,tf,distance,voltage,drop,cable\n"
        "Pump,100,0.8,1,1,500,400,3,0\nBad,1,2,1,1,1,1,1,0\n");
    std::vector<std::string_view> header, cells;
    for (std::size_t c = 0; c < doc.columnCount(); ++c) header.push_back(doc.columnName(c));
    {
        ScheduleWorkbook book(dir.string(), header, doc.format().decimalMark);
        ScheduleRowSizer sizer = doc.makeSizer();
        for (std::size_t row = 0; row < doc.rowCount(); ++row) {
            doc.sizeRow(row, sizer);
            doc.rowCells(row, cells);
            book.addRow(cells, sizer);
        }
        book.finishAs((dir / "s.xlsx").string());
    }
    std::ifstream in(dir / "s.xlsx", std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK");  // a zip container, as every workbook is
    { ScheduleWorkbook abandoned(dir.string(), header, '.'); }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "a file left behind";
    std::filesystem::remove_all(dir);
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

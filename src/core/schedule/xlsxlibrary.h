#pragma once
// libxlsxwriter, loaded when the first workbook is written instead of when the program
// starts: with the libraries it brings along (zip, a whole crypto library) it would cost
// every start of the desktop program time, for an export most sessions never use.

#include <xlsxwriter.h>

namespace cablecalc {

// The functions of libxlsxwriter a workbook calls, with their own signatures.
struct XlsxLibrary {
    decltype(&workbook_new_opt) workbookNewOpt;
    decltype(&workbook_add_worksheet) workbookAddWorksheet;
    decltype(&workbook_add_format) workbookAddFormat;
    decltype(&workbook_close) workbookClose;
    decltype(&worksheet_write_string) worksheetWriteString;
    decltype(&worksheet_write_number) worksheetWriteNumber;
    decltype(&worksheet_freeze_panes) worksheetFreezePanes;
    decltype(&worksheet_set_landscape) worksheetSetLandscape;
    decltype(&worksheet_set_paper) worksheetSetPaper;
    decltype(&worksheet_fit_to_pages) worksheetFitToPages;
    decltype(&worksheet_repeat_rows) worksheetRepeatRows;
    decltype(&worksheet_repeat_columns) worksheetRepeatColumns;
    decltype(&worksheet_set_column) worksheetSetColumn;
    decltype(&worksheet_autofilter) worksheetAutofilter;
    decltype(&format_set_bold) formatSetBold;
    decltype(&format_set_pattern) formatSetPattern;
    decltype(&format_set_bg_color) formatSetBgColor;
    decltype(&format_set_num_format) formatSetNumFormat;
    decltype(&lxw_strerror) errorText;
};

// The library writes error lines of its own to standard error ("[ERROR][...packager.c...]");
// while one of these lives they go nowhere, so that the program says what failed once, in
// its own words.
class LibraryLinesMuted {
public:
    LibraryLinesMuted();
    ~LibraryLinesMuted();
    LibraryLinesMuted(const LibraryLinesMuted&) = delete;
    LibraryLinesMuted& operator=(const LibraryLinesMuted&) = delete;

private:
    int saved_ = -1;
};

// The library, loaded on the first call. Fails with cablecalc::Error when it cannot be
// loaded; a later call tries again.
const XlsxLibrary& xlsxLibrary();

// The library of that name (a soname or a path), loaded now: what xlsxLibrary() does with
// the system's libxlsxwriter. Fails with cablecalc::Error, which says why.
XlsxLibrary loadXlsxLibrary(const char* name);

}  // namespace cablecalc

#pragma once
// A sized schedule as an .xlsx workbook, written row by row in constant memory: one sheet with
// the schedule's columns, the results, each row's status (a word and a fill colour) and its
// recommendation and size to install in words, a network's results after the sizing's, the header and first column
// frozen, an autofilter, fitted column widths and a print of about 40 rows a page; a second sheet with the quantities
// of the sizes to install; a third with the inputs' units and the program's name, version and the date. Numbers are
// written as numbers, every digit kept; the results are shown rounded as the window shows them, and counts with their
// unit.

#include "core/fileio.h"
#include "core/schedule/rowsizer.h"
#include "core/schedule/schedulelayout.h"
#include "core/schedule/schedulenetwork.h"
#include "core/schedule/schedulesizing.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace cablecalc {

class ScheduleDocument;

class ScheduleWorkbook {
public:
    // Starts the workbook in a new hidden file in `folder`. `header` is the schedule's own;
    // `decimalMark` is its numbers' (',' in a ';' file). Throws IoError or Error.
    ScheduleWorkbook(const std::string& folder, std::span<const std::string_view> header, char decimalMark);
    ~ScheduleWorkbook();  // removes an unfinished workbook's file
    ScheduleWorkbook(const ScheduleWorkbook&) = delete;
    ScheduleWorkbook& operator=(const ScheduleWorkbook&) = delete;

    // One schedule row and its sizing, in order; in a network (a header with fed_from) its
    // network results too. Throws Error past the sheet's last row.
    void addRow(std::span<const std::string_view> cells, const ScheduleRowSizer& sizer, const RowFindings& found,
                const NetworkCells* network = nullptr);

    // Finishes the workbook; its bytes, read from the start, on a descriptor of their own
    // (the file itself is gone). Throws Error when it cannot be written.
    FileDescriptor finish();
    // Finishes the workbook and puts it at `path` in one rename (same file system as `folder`).
    void finishAs(const std::string& path);

    // True once a cell had a byte shown as U+FFFD (see workbookText); ReplacedBytesNote says so.
    bool replacedBytes() const;
    static constexpr const char* ReplacedBytesNote =
        "bytes that are not UTF-8 text are shown as U+FFFD in the workbook";

private:
    struct State;
    void writeQuantities();
    void close();
    std::unique_ptr<State> state_;
};

// A schedule's rows sized, as an .xlsx workbook at `path`, as cablesize --batch --format xlsx
// writes it; put in place in one rename. Throws IoError or Error, leaving any old file as it
// was. True when some cell had bytes that are not UTF-8, shown as U+FFFD in the workbook.
bool writeScheduleWorkbook(const std::string& path, const ScheduleDocument& document);

// The value of a cell written as a number: digits with at most one decimal mark (`mark`),
// no sign, no leading zero before a digit ("007" stays text), and nothing else.
std::optional<double> workbookNumber(std::string_view text, char mark);

// `text` as a cell of the sheet's XML holds it, into `out`: each byte that is not part of a
// UTF-8 character, and U+FFFE and U+FFFF, which XML has no room for, becomes U+FFFD; a zero
// byte becomes the format's escape "_x0000_", as the library writes the other control
// characters; and the underscore of a literal "_xHHHH_" is escaped ("_x005F_"), so that
// every reader gives the text back as it stands. True when a U+FFFD was put in.
bool workbookText(std::string_view text, std::string& out);

}  // namespace cablecalc

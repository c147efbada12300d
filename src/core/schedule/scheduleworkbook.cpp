#include "core/schedule/scheduleworkbook.h"

#include "core/checks/checkinputs.h"
#include "core/numtext.h"
#include "core/schedule/networkcolumns.h"
#include "core/schedule/quantities.h"
#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulesizing.h"
#include "core/schedule/xlsxlibrary.h"
#include "version.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

namespace cablecalc {
namespace {

constexpr double MaxColumnWidth = 60;
constexpr double MinColumnWidth = 6;
constexpr std::size_t MaxCellBytes = 32767;
constexpr std::uint8_t A4Paper = 9;
// Printed so that a page holds about this many rows, at a size that reads.
constexpr lxw_row_t RowsPerPrintedPage = 40;
// After the results: the status, and the recommendation and size to install in words.
constexpr const char* TrailingColumns[] = {"status", "recommendation", "to install"};

// The units of the columns of ours and of the results, for the second sheet: the sizing's
// columns, then the check inputs' (from their table), then the results'.
struct Unit {
    const char* column;
    const char* unit;
};
constexpr Unit InputUnits[] = {
    {"project", "text: the circuit"},
    {"power", "kW"},
    {"distance", "m"},
    {"voltage", "V"},
    {"drop", "% (permitted)"},
    {"pf", "cos phi, 0 to 1"},
    {"gf", "grouping factor"},
    {"tf", "thermal factor"},
    {"supply", "0 AC 3 Phase (ac3), 1 AC Single Phase (ac1), 2 DC (dc)"},
    {"laying", "0 In Ground (ground), 1 In Air (air)"},
    {"cable", "position in the cable list, from 0"},
};
constexpr Unit ResultUnits[] = {
    {"current", "A"},
    {"capacity_cables", "cables"},
    {"recommended_cables", "cables"},
    {"drop_percent", "%"},
    {"checks", "ok, or the failed checks and the check inputs not taken"},
    {"status", "voltage drop, current capacity, drop above permitted, check failed or rejected"},
    {"recommendation", "the recommendation in words: runs, size and cables"},
    {"to install", "the size to install in words, or none and why"},
};

// The count cells read with their unit, so that a count never reads as one with the size beside
// it ("11" before "1x300mm2"); the cell keeps the plain number.
struct CountFormat {
    const char* column;
    const char* format;
    std::size_t unitWidth;  // characters the unit adds
};
constexpr CountFormat CountFormats[] = {
    {"capacity_cables", "[=1]0\" cable\";0\" cables\"", 7},
    {"recommended_cables", "[=1]0\" cable\";0\" cables\"", 7},
    {"runs", "[=1]0\" run\";0\" runs\"", 5},
    {"install_runs", "[=1]0\" run\";0\" runs\"", 5},
    {"install_cables", "[=1]0\" cable\";0\" cables\"", 7},
};

// How a result column's numbers are shown, keeping every digit in the cell: "0.0" for one
// shown decimal, a count with its unit; empty for the general form.
std::string resultNumberFormat(const ScheduleResultColumn& column, std::size_t& unitWidth) {
    unitWidth = 0;
    if (column.shownDecimals > 0) return "0." + std::string(static_cast<std::size_t>(column.shownDecimals), '0');
    if (column.shownDecimals == 0) return "0";
    for (const auto& count : CountFormats)
        if (std::string_view(count.column) == column.name) {
            unitWidth = count.unitWidth;
            return count.format;
        }
    return {};
}

// Characters, not bytes, of UTF-8 text.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// At most the sheet's limit, cut at a character boundary.
std::string_view fitted(std::string_view text) {
    if (text.size() <= MaxCellBytes) return text;
    std::size_t end = MaxCellBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// The well-formed UTF-8 sequences by their first byte: the range of their second byte, and
// their length.
struct Utf8Form {
    unsigned char firstLow, firstHigh, secondLow, secondHigh;
    std::size_t length;
};
constexpr Utf8Form Utf8Forms[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3},
    {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

// The length of the UTF-8 character that starts `text`; 0 when it starts with no character.
std::size_t utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byte(0) < 0x80) return 1;
    const auto* form = std::find_if(std::begin(Utf8Forms), std::end(Utf8Forms),
                                    [&](const Utf8Form& f) { return byte(0) >= f.firstLow && byte(0) <= f.firstHigh; });
    if (form == std::end(Utf8Forms) || text.size() < form->length) return 0;
    if (byte(1) < form->secondLow || byte(1) > form->secondHigh) return 0;
    for (std::size_t i = 2; i < form->length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return form->length;
}

// U+FFFE and U+FFFF: characters, but none that XML holds.
bool outsideXml(std::string_view character) { return character == "\xEF\xBF\xBE" || character == "\xEF\xBF\xBF"; }

bool hexDigit(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'); }

// "_xHHHH_" at the start of `text`: what a reader takes for an escaped character.
bool startsLikeAnEscape(std::string_view text) {
    return text.size() >= 7 && text.starts_with("_x") && std::all_of(text.begin() + 2, text.begin() + 6, hexDigit) &&
           text[6] == '_';
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// A sum as the CSV writes it: 872.3, not the 872.3000000000001 its additions left.
double asWritten(double value) { return parseFieldNumber(formatGeneral(value)).value_or(value); }

void check(lxw_error error) {
    if (error != LXW_NO_ERROR) throw Error(std::string("Cannot write the workbook: ") + xlsxLibrary().errorText(error));
}

// The rows reach the library's temporary file as they come, and the library does not check
// those writes: rows lost to a full disk would make a workbook cut short that opens as if whole.
void checkRowsWritten(lxw_worksheet* sheet) {
    std::FILE* rows = sheet->optimize_tmpfile;
    if (!rows) return;
    errno = 0;
    if (std::fflush(rows) == 0 && !std::ferror(rows)) return;
    const int err = errno != 0 ? errno : ENOSPC;
    throw Error(std::string("Cannot write the workbook: ") + ioErrorFromErrno(err).what());
}

}  // namespace

std::optional<double> workbookNumber(std::string_view text, char mark) {
    if (text.empty() || text == std::string_view(&mark, 1)) return std::nullopt;
    if (text.size() > 1 && text[0] == '0' && text[1] != mark) return std::nullopt;
    if (mark != '.' && text.find('.') != std::string_view::npos) return std::nullopt;  // not this file's form
    std::string pointed(text);
    std::replace(pointed.begin(), pointed.end(), mark, '.');
    return parseFieldNumber(pointed);
}

bool workbookText(std::string_view text, std::string& out) {
    const auto plain = [](char ch) { return ch != '\0' && ch != '_' && static_cast<unsigned char>(ch) < 0x80; };
    if (std::all_of(text.begin(), text.end(), plain)) {  // most cells: nothing to do
        out.assign(text);
        return false;
    }
    out.clear();
    bool replaced = false;
    while (!text.empty()) {
        const std::size_t length = utf8Length(text);
        const std::string_view character = text.substr(0, std::max<std::size_t>(length, 1));  // a bad byte alone
        if (length == 0 || outsideXml(character)) {
            out += ReplacementCharacter;
            replaced = true;
        } else if (character[0] == '\0') {
            out += "_x0000_";
        } else if (startsLikeAnEscape(text)) {
            out += "_x005F_";  // the underscore; the rest follows as it is
        } else {
            out += character;
        }
        text.remove_prefix(character.size());
    }
    return replaced;
}

struct ScheduleWorkbook::State {
    std::string path;
    FileDescriptor file;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_worksheet* quantitiesSheet = nullptr;
    ScheduleQuantities quantities;
    lxw_format* bold = nullptr;
    std::vector<lxw_format*> statusFormats;
    char mark = '.';
    std::size_t inputs = 0;
    std::vector<bool> resultNumbers;
    bool network = false;                     // a network's results follow the sizing's
    std::vector<lxw_format*> networkFormats;  // a network column's shown decimals, if any
    struct Shown {
        lxw_format* format = nullptr;  // the result column's number format, if any
        std::size_t unitWidth = 0;
    };
    std::vector<Shown> resultShown;
    std::vector<std::size_t> widths;  // characters
    lxw_row_t row = 0;
    std::vector<std::string_view> results;
    bool finished = false;
    bool replaced = false;  // a cell had a byte shown as U+FFFD
    std::string written;    // the cell being written, as the XML holds it

    void text(lxw_col_t column, std::string_view value, lxw_format* format = nullptr) {
        replaced = workbookText(value, written) || replaced;
        written.resize(fitted(written).size());
        widths[column] = std::max(widths[column], characters(written));
        if (written.empty() && !format) return;
        // libxlsxwriter takes C strings, escapes the control characters and not "_xHHHH_".
        check(xlsxLibrary().worksheetWriteString(sheet, row, column, written.c_str(), format));
    }

    void number(lxw_col_t column, double value, std::size_t shownWidth, lxw_format* format) {
        widths[column] = std::max(widths[column], shownWidth);
        check(xlsxLibrary().worksheetWriteNumber(sheet, row, column, value, format));
    }

    void cell(lxw_col_t column, std::string_view value, char numberMark) {
        if (const auto n = workbookNumber(value, numberMark))
            number(column, *n, value.size(), nullptr);
        else
            text(column, value);
    }

    // A result number shown as people read it; the cell keeps the value written.
    void resultCell(lxw_col_t column, std::size_t result, std::string_view value) {
        const auto n = workbookNumber(value, '.');
        if (!n) return text(column, value);
        const ScheduleResultColumn& spec = scheduleResultColumns()[result];
        number(column, *n, shownResultCell(spec, value).size() + resultShown[result].unitWidth,
               resultShown[result].format);
    }
};

ScheduleWorkbook::ScheduleWorkbook(const std::string& folder, std::span<const std::string_view> header,
                                   char decimalMark)
    : state_(std::make_unique<State>()) {
    // Loaded before the file is made, so that without the library nothing is left behind.
    const XlsxLibrary& xlsx = xlsxLibrary();
    State& s = *state_;
    UniqueFile file = createUniqueFile(folder, 0666);
    s.path = file.path;
    s.file = std::move(file.fd);
    s.mark = decimalMark;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    std::string tmp = folder;
    options.tmpdir = tmp.data();
    s.book = xlsx.workbookNewOpt(s.path.c_str(), &options);
    if (!s.book) throw Error("Cannot write the workbook: out of memory");
    s.sheet = xlsx.workbookAddWorksheet(s.book, "Schedule");
    s.quantitiesSheet = xlsx.workbookAddWorksheet(s.book, "Quantities");
    lxw_worksheet* about = xlsx.workbookAddWorksheet(s.book, "About");
    s.bold = xlsx.workbookAddFormat(s.book);
    xlsx.formatSetBold(s.bold);
    for (std::size_t status = 0; status < RowStatusCount; ++status) {
        lxw_format* format = xlsx.workbookAddFormat(s.book);
        xlsx.formatSetPattern(format, LXW_PATTERN_SOLID);
        xlsx.formatSetBgColor(format, rowStatusColour(static_cast<RowStatus>(status)).fill);
        s.statusFormats.push_back(format);
    }

    // The first sheet's header: the schedule's columns, the results, the status.
    s.inputs = header.size();
    const auto results = scheduleResultColumns();
    const std::size_t networkColumns = NetworkLayout(header).active() ? networkResultColumns().size() : 0;
    s.widths.assign(s.inputs + results.size() + networkColumns + std::size(TrailingColumns), 0);
    lxw_col_t column = 0;
    for (const auto name : header) s.text(column++, name, s.bold);
    for (const auto& result : results) {
        s.text(column++, result.name, s.bold);
        s.resultNumbers.push_back(result.number);
        State::Shown& shown = s.resultShown.emplace_back();
        const std::string format = resultNumberFormat(result, shown.unitWidth);
        if (format.empty()) continue;
        shown.format = xlsx.workbookAddFormat(s.book);
        xlsx.formatSetNumFormat(shown.format, format.c_str());
    }
    s.network = NetworkLayout(header).active();
    if (s.network) {
        for (std::size_t i = 0; i < networkResultColumns().size(); ++i) {
            s.text(column++, networkResultColumns()[i], s.bold);
            const int decimals = networkResultShownDecimals(i);
            lxw_format* format = nullptr;
            if (decimals > 0) {
                format = xlsx.workbookAddFormat(s.book);
                xlsx.formatSetNumFormat(format, ("0." + std::string(static_cast<std::size_t>(decimals), '0')).c_str());
            }
            s.networkFormats.push_back(format);
        }
    }
    for (const char* name : TrailingColumns) s.text(column++, name, s.bold);
    // The header and the first column (the circuit, in a schedule of ours) stay in view, and are
    // printed on every page.
    xlsx.worksheetFreezePanes(s.sheet, 1, 1);
    xlsx.worksheetSetLandscape(s.sheet);
    xlsx.worksheetSetPaper(s.sheet, A4Paper);
    check(xlsx.worksheetRepeatRows(s.sheet, 0, 0));
    check(xlsx.worksheetRepeatColumns(s.sheet, 0, 0));

    // The units sheet, whole.
    lxw_row_t line = 0;
    check(xlsx.worksheetWriteString(about, line, 0, "program", s.bold));
    check(xlsx.worksheetWriteString(about, line++, 1, "cablecalc", nullptr));
    check(xlsx.worksheetWriteString(about, line, 0, "version", s.bold));
    check(xlsx.worksheetWriteString(about, line++, 1, CABLECALC_VERSION, nullptr));
    check(xlsx.worksheetWriteString(about, line, 0, "date", s.bold));
    check(xlsx.worksheetWriteString(about, line++, 1, today().c_str(), nullptr));
    ++line;
    check(xlsx.worksheetWriteString(about, line, 0, "column", s.bold));
    check(xlsx.worksheetWriteString(about, line++, 1, "unit", s.bold));
    const auto unit = [&](const char* column, const char* text) {
        check(xlsx.worksheetWriteString(about, line, 0, column, nullptr));
        check(xlsx.worksheetWriteString(about, line++, 1, text, nullptr));
    };
    for (const auto& input : InputUnits) unit(input.column, input.unit);
    for (const auto& input : CheckInputTable) unit(input.name, input.unitText);
    for (const auto& result : ResultUnits) unit(result.column, result.unit);
    check(xlsx.worksheetSetColumn(about, 0, 0, 20, nullptr));
    check(xlsx.worksheetSetColumn(about, 1, 1, 60, nullptr));
}

ScheduleWorkbook::~ScheduleWorkbook() {
    if (state_->finished) return;
    if (state_->book) {
        const LibraryLinesMuted muted;
        xlsxLibrary().workbookClose(state_->book);  // frees it; the file goes below
    }
    ::unlink(state_->path.c_str());
}

void ScheduleWorkbook::addRow(std::span<const std::string_view> cells, const ScheduleRowSizer& sizer,
                              const RowFindings& found, const NetworkCells* network) {
    State& s = *state_;
    if (s.row + 1 >= LXW_ROW_MAX) throw Error("Cannot write the workbook: more rows than a sheet holds");
    ++s.row;
    lxw_col_t column = 0;
    for (const auto cell : cells) s.cell(column++, cell, s.mark);
    sizer.results(s.results);
    if (network) networkRowResults(*network, s.results);
    for (std::size_t i = 0; i < s.results.size(); ++i, ++column) {
        // Result numbers are the window's texts, always with the point.
        if (s.resultNumbers[i])
            s.resultCell(column, i, s.results[i]);
        else
            s.text(column, s.results[i]);
    }
    if (s.network) {
        for (std::size_t i = 0; i < networkResultColumns().size(); ++i, ++column) {
            const std::string_view cell = network ? std::string_view(network->cells[i]) : std::string_view();
            const auto n = networkResultIsNumber(i) ? workbookNumber(cell, '.') : std::nullopt;
            if (n)
                s.number(column, *n, shownNetworkResultCell(i, cell).size(), s.networkFormats[i]);
            else
                s.text(column, cell);
        }
    }
    const bool rejected = found.status == RowStatus::Rejected && !found.source;
    s.text(column++, findingsWord(found),
           found.source ? nullptr : s.statusFormats[static_cast<std::size_t>(found.status)]);
    s.text(column++, rejected ? std::string() : recommendationText(s.results));
    s.text(column, rejected ? std::string() : installText(s.results));
    if (!found.source) s.quantities.add(sizer);
}

// The sheet of quantities: a line per cable type and size, then the rows left out.
void ScheduleWorkbook::writeQuantities() {
    State& s = *state_;
    const XlsxLibrary& xlsx = xlsxLibrary();
    lxw_worksheet* sheet = s.quantitiesSheet;
    lxw_row_t row = 0;
    lxw_col_t column = 0;
    for (const char* name : QuantityColumns) check(xlsx.worksheetWriteString(sheet, row, column++, name, s.bold));
    for (const QuantityLine& line : s.quantities.lines()) {
        ++row;
        check(xlsx.worksheetWriteString(sheet, row, 0, line.cableType.c_str(), nullptr));
        check(xlsx.worksheetWriteString(sheet, row, 1, line.size.c_str(), nullptr));
        check(xlsx.worksheetWriteNumber(sheet, row, 2, static_cast<double>(line.circuits), nullptr));
        check(xlsx.worksheetWriteNumber(sheet, row, 3, asWritten(line.routeMetres), nullptr));
        check(xlsx.worksheetWriteNumber(sheet, row, 4, asWritten(line.cableMetres), nullptr));
    }
    if (const std::string leftOut = s.quantities.leftOutText(); !leftOut.empty())
        check(xlsx.worksheetWriteString(sheet, row + 2, 0, leftOut.c_str(), nullptr));
    check(xlsx.worksheetSetColumn(sheet, 0, 0, 34, nullptr));
    check(xlsx.worksheetSetColumn(sheet, 1, 4, 12, nullptr));
    xlsx.worksheetFreezePanes(sheet, 1, 0);
    xlsx.worksheetSetPaper(sheet, A4Paper);
    xlsx.worksheetFitToPages(sheet, 1, 0);
    check(xlsx.worksheetRepeatRows(sheet, 0, 0));
}

void ScheduleWorkbook::close() {
    State& s = *state_;
    const lxw_col_t last = static_cast<lxw_col_t>(s.widths.size() - 1);
    check(xlsxLibrary().worksheetAutofilter(s.sheet, 0, 0, s.row, last));
    for (lxw_col_t c = 0; c <= last; ++c) {
        const double width = std::clamp(static_cast<double>(s.widths[c]) + 2, MinColumnWidth, MaxColumnWidth);
        check(xlsxLibrary().worksheetSetColumn(s.sheet, c, c, width, nullptr));
    }
    // As many pages wide as the columns need, a page tall per RowsPerPrintedPage rows.
    xlsxLibrary().worksheetFitToPages(
        s.sheet, 0,
        static_cast<std::uint16_t>(std::min<lxw_row_t>((s.row + RowsPerPrintedPage - 1) / RowsPerPrintedPage, 32767)));
    checkRowsWritten(s.sheet);
    writeQuantities();
    lxw_workbook* book = s.book;
    s.book = nullptr;
    s.finished = true;
    const LibraryLinesMuted muted;
    const lxw_error error = xlsxLibrary().workbookClose(book);
    if (error != LXW_NO_ERROR) {
        ::unlink(s.path.c_str());
        check(error);
    }
}

bool ScheduleWorkbook::replacedBytes() const { return state_->replaced; }

FileDescriptor ScheduleWorkbook::finish() {
    close();
    State& s = *state_;
    FileDescriptor bytes = openFile(s.path, O_RDONLY);
    ::unlink(s.path.c_str());
    return bytes;
}

void ScheduleWorkbook::finishAs(const std::string& path) {
    close();
    State& s = *state_;
    if (::rename(s.path.c_str(), path.c_str()) < 0) {
        const int error = errno;
        ::unlink(s.path.c_str());
        throw ioErrorFromErrno(error, path);
    }
}

bool writeScheduleWorkbook(const std::string& path, const ScheduleDocument& document) {
    checkFileName(path);
    std::vector<std::string_view> header;
    for (std::size_t c = 0; c < document.columnCount(); ++c) header.push_back(document.columnName(c));
    // Written beside its place, so that the finished workbook goes there in one rename.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    ScheduleWorkbook book(folder.empty() ? std::string(".") : folder, header, document.format().decimalMark);
    sizeEachRow(document,
                [&](std::span<const std::string_view> cells, const ScheduleRowSizer& sizer, const RowFindings& found,
                    const NetworkCells* network) { book.addRow(cells, sizer, found, network); });
    book.finishAs(path);
    return book.replacedBytes();
}

}  // namespace cablecalc

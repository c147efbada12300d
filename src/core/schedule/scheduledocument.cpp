/*
 * Keeps a schedule file's bytes as its only store and serves, edits and writes its rows from them.
 * load() reads the whole file once, giving each row a byte range in raw_ and packing the cells of
 * rows that are not their bytes as they stand into quotedCells_. Reads go through readCell() and
 * rowCells(), which take a row's cells from its ScheduleRowEdit, its packed cells or its bytes, in
 * that order. bytes() rebuilds the file with appendHeader() and appendRow(), copying untouched
 * rows as they were read. setColumns() and fitWidth() keep every edited row as wide as the header
 * when columns are added or taken away.
 */
#include "core/schedule/scheduledocument.h"

#include "core/fileio.h"
#include "core/schedule/csvreader.h"
#include "core/schedule/csvwriter.h"
#include "core/schedule/packedcells.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <stdexcept>

namespace cablecalc {

// A row's cells once changed; the unchanged ones are written as they were read.
struct ScheduleRowEdit {
    // One cell per header column; a cell whose flag in `changed` is set is written anew, and the
    // others come from the row's bytes.
    std::vector<std::string> cells;
    std::vector<bool> changed;
};

ScheduleRowTooLong::ScheduleRowTooLong()
    : Error("row longer than " + std::to_string(ScheduleDocument::MaxRowBytes) + " bytes") {}

ScheduleRow::ScheduleRow() = default;
// The edit is copied rather than shared, so a row taken out for undo is not changed by later edits
// to the row left in the document.
ScheduleRow::ScheduleRow(const ScheduleRow& other)
    : rawBegin(other.rawBegin),
      quoted(other.quoted),
      rawSize(other.rawSize),
      edited(other.edited ? std::make_unique<ScheduleRowEdit>(*other.edited) : nullptr) {}
ScheduleRow& ScheduleRow::operator=(const ScheduleRow& other) {
    // Copies into a temporary, then move-assigns it.
    if (this != &other) *this = ScheduleRow(other);
    return *this;
}
ScheduleRow::ScheduleRow(ScheduleRow&&) noexcept = default;
ScheduleRow& ScheduleRow::operator=(ScheduleRow&&) noexcept = default;
ScheduleRow::~ScheduleRow() = default;

namespace {

// Only whether the file starts with it is recorded; the bytes themselves stay in raw_ as part of
// the header.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t ProgressRows = 4096;  // rows read between two calls of the progress callback

// Where each line starts, counted as the reader counts them: LF, CR LF and a lone CR.
std::vector<std::size_t> lineStarts(std::string_view bytes) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool lf = bytes[i] == '\n';
        // A CR directly before an LF is skipped, so CR LF counts as one line end.
        const bool cr = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        if (lf || cr) starts.push_back(i + 1);
    }
    return starts;
}

// A well-formed record's bytes cut into its cells as written, and what follows the last one.
void splitRaw(std::string_view record, char separator, std::vector<std::string>& cells, std::string& after) {
    cells.clear();
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char ch = record[i];
        // A doubled quote toggles twice, so the scan stays inside the quoted cell. Separators and
        // line ends inside quotes belong to the cell, and cells keep their quotes as written.
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        if (ch == separator) {
            cells.emplace_back(record.substr(start, i - start));
            start = i + 1;
        } else if (ch == '\n' || ch == '\r') {
            cells.emplace_back(record.substr(start, i - start));
            // `after` takes the line end and any blank lines that follow, because a row's bytes
            // run up to the next row.
            after.assign(record.substr(i));
            return;
        }
    }
    cells.emplace_back(record.substr(start));
    // A record with no line end is the file's last line, so nothing follows it.
    after.clear();
}

bool isLineEnd(char ch) { return ch == '\n' || ch == '\r'; }

// Whether a record's bytes at `at` in `raw` are its cells with a separator between, up to a
// line end or the end: then its cells can be cut from the bytes again at the separators.
bool standsAsItIs(std::string_view raw, std::size_t at, std::span<const std::string_view> cells, char separator) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c) {
            if (at >= raw.size() || raw[at] != separator) return false;
            ++at;
        }
        // A cell the reader unquoted never matches its bytes. For example, the cell b,c read from
        // "b,c" differs from the bytes at that place, so the row's cells are packed instead.
        if (raw.compare(at, cells[c].size(), cells[c]) != 0) return false;
        at += cells[c].size();
    }
    // Anything other than a line end after the last cell means the bytes hold more than the cells.
    return at == raw.size() || isLineEnd(raw[at]);
}

bool anyChanged(const ScheduleRowEdit& edit) {
    return std::any_of(edit.changed.begin(), edit.changed.end(), [](bool changed) { return changed; });
}

bool endsLine(std::string_view text) { return !text.empty() && (text.back() == '\n' || text.back() == '\r'); }

std::string readWhole(const std::string& path) {
    checkFileName(path);
    FileDescriptor fd = openFile(path, O_RDONLY | O_NONBLOCK);
    // Sized to the file up front: the whole file is the document's store, kept without slack.
    std::string bytes(static_cast<std::size_t>(std::max<off_t>(fileStatus(fd.get()).st_size, 0)) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        // For example, a file stated at 100 bytes gets 101; if all 101 are filled, the buffer
        // becomes 202.
        if (used == bytes.size()) bytes.resize(2 * used);  // the file grew meanwhile
        const std::size_t got = readSome(fd.get(), bytes.data() + used, bytes.size() - used);
        if (got == 0) break;
        used += got;
    }
    // The store is trimmed to the bytes actually read.
    bytes.resize(used);
    bytes.shrink_to_fit();
    return bytes;
}

}  // namespace

// The header is loaded as if it were a read file, so raw_, format_ and layout_ are set up the same
// way. Its line end is "\n" and it has no rows.
ScheduleDocument::ScheduleDocument() {
    std::string header;
    for (std::size_t c = 0; c < NewScheduleColumnCount; ++c)
        header += std::string(c ? "," : "") + scheduleColumnName(static_cast<ScheduleColumn>(c));
    load(header + "\n", {});
}

// Leaves every member at its default; load() fills it in.
ScheduleDocument::ScheduleDocument(Unread) {}

ScheduleDocument::ScheduleDocument(ScheduleDocument&&) noexcept = default;
ScheduleDocument& ScheduleDocument::operator=(ScheduleDocument&&) noexcept = default;
ScheduleDocument::~ScheduleDocument() = default;

ScheduleDocument ScheduleDocument::readFile(const std::string& path, const Progress& progress) {
    return fromBytes(readWhole(path), progress);
}

ScheduleDocument ScheduleDocument::fromBytes(std::string bytes, const Progress& progress) {
    ScheduleDocument doc{Unread{}};
    doc.load(std::move(bytes), progress);
    return doc;
}

void ScheduleDocument::load(std::string bytes, const Progress& progress) {
    // Everything is built into `read` and moved into *this only at the end. A throw (MalformedCsv
    // or cancellation) therefore leaves this document as it was.
    ScheduleDocument read{Unread{}};
    read.raw_ = std::move(bytes);
    const std::string_view raw = read.raw_;
    read.format_.byteOrderMark = raw.starts_with(ByteOrderMark);
    const std::vector<std::size_t> starts = lineStarts(raw);
    // This overestimates the rows, since it counts the header and blank lines; the spare capacity
    // is trimmed after reading.
    const std::size_t rowsGuess = starts.size();

    std::size_t served = 0;
    // The reader pulls bytes from raw through this callback. `served` counts the bytes handed over
    // so far, and progress reports that count.
    CsvReader reader([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, raw.size() - served);
        std::memcpy(buffer, raw.data() + served, n);
        served += n;
        return n;
    });
    CsvRecord record;
    // An empty input has no header.
    if (!reader.next(record)) throw MalformedCsv(1, "no header row");
    read.format_.separator = record.separator;
    read.format_.decimalMark = decimalMarkOf(record.separator);
    for (const auto cell : record.cells) read.header_.emplace_back(cell);
    read.readWidth_ = read.header_.size();
    read.headerLine_ = record.line;
    read.layout_ = std::make_unique<ScheduleLayout>(record.cells, record.line);
    // With no rows, the header owns the whole file, trailing blank lines included.
    read.headerEnd_ = raw.size();
    read.rows_.reserve(rowsGuess);
    while (reader.next(record)) {
        // A row's bytes run from its first line to the next row's first line, so its line end and
        // any blank lines after it belong to it. The first row's start ends the header.
        const std::size_t begin = starts[static_cast<std::size_t>(record.line - 1)];
        if (read.rows_.empty())
            read.headerEnd_ = begin;
        else
            read.rows_.back().rawSize = static_cast<std::uint32_t>(begin - read.rows_.back().rawBegin);
        Row row;
        row.rawBegin = begin;
        // This is provisional: the last row keeps the rest of the file, and any other row is cut
        // when the next one is read.
        row.rawSize = static_cast<std::uint32_t>(raw.size() - begin);
        if (!standsAsItIs(raw, begin, record.cells, record.separator)) {
            // The offset into quotedCells_ where this row's packed cells start.
            row.quoted = read.quotedCells_.size();
            for (const auto cell : record.cells) appendPackedCell(read.quotedCells_, cell);
        }
        read.rows_.push_back(std::move(row));
        // Progress is reported once every ProgressRows rows; returning false cancels the read
        // before anything is kept.
        if (progress && read.rows_.size() % ProgressRows == 0 && !progress(served, raw.size()))
            throw ScheduleReadCancelled();
    }
    // The last call always reports the whole file as done.
    if (progress && !progress(raw.size(), raw.size())) throw ScheduleReadCancelled();
    read.rows_.shrink_to_fit();
    read.quotedCells_.shrink_to_fit();
    // The first line end, with the header line's: new rows take it.
    const std::string_view headerLine = raw.substr(0, read.headerEnd_);
    if (const auto end = headerLine.find_first_of("\r\n"); end != std::string_view::npos)
        read.format_.lineEnd = headerLine.substr(end).starts_with("\r\n") ? "\r\n" : std::string(1, headerLine[end]);
    *this = std::move(read);
}

std::string_view ScheduleDocument::readCell(const Row& r, std::size_t column) const {
    std::size_t at = 0;
    if (r.quoted != Row::Plain) {
        std::string_view cell;
        at = static_cast<std::size_t>(r.quoted);
        // Steps through the packed cells column + 1 times; the last one read is the cell asked
        // for.
        for (std::size_t c = 0; c <= column; ++c) cell = nextPackedCell(quotedCells_, at);
        return cell;
    }
    const std::string_view bytes = std::string_view(raw_).substr(static_cast<std::size_t>(r.rawBegin), r.rawSize);
    // Skips `column` separators. The row stood as it is with readWidth_ cells, and readText()
    // keeps `column` below that.
    for (std::size_t c = 0; c < column; ++c) at = bytes.find(format_.separator, at) + 1;
    std::size_t end = at;
    while (end < bytes.size() && bytes[end] != format_.separator && !isLineEnd(bytes[end])) ++end;
    return bytes.substr(at, end - at);
}

std::string_view ScheduleDocument::readText(const Row& r, std::size_t column) const {
    // A row with rawSize 0 was added, and a column at or past readWidth_ was added, so neither has
    // read text: both give an empty view.
    return r.rawSize && column < readWidth_ ? readCell(r, column) : std::string_view();
}

std::string_view ScheduleDocument::cell(std::size_t row, std::size_t column) const {
    // at() throws std::out_of_range for a row past the end.
    const Row& r = rows_.at(row);
    if (column >= header_.size()) throw std::out_of_range("schedule column");
    return r.edited ? std::string_view(r.edited->cells[column]) : readText(r, column);
}

void ScheduleDocument::rowCells(std::size_t row, std::vector<std::string_view>& cells) const {
    cells.clear();
    const Row& r = rows_.at(row);
    if (r.edited) {
        cells.assign(r.edited->cells.begin(), r.edited->cells.end());
    } else if (r.quoted != Row::Plain) {
        std::size_t at = static_cast<std::size_t>(r.quoted);
        for (std::size_t c = 0; c < readWidth_; ++c) cells.push_back(nextPackedCell(quotedCells_, at));
    } else {
        const std::string_view bytes = std::string_view(raw_).substr(static_cast<std::size_t>(r.rawBegin), r.rawSize);
        std::size_t start = 0, at = 0;
        // Cells are cut only up to the first line end; the blank lines after it are part of the
        // row's bytes but not its cells.
        for (; at < bytes.size() && !isLineEnd(bytes[at]); ++at)
            if (bytes[at] == format_.separator) {
                cells.push_back(bytes.substr(start, at - start));
                start = at + 1;
            }
        cells.push_back(bytes.substr(start, at - start));
    }
    // Cells of added columns are empty.
    cells.resize(header_.size());  // the columns added: empty
}

ScheduleDocument::Edited& ScheduleDocument::edit(std::size_t row) {
    Row& r = rows_.at(row);
    if (r.edited) return *r.edited;
    // The first edit copies every current cell into owned strings, all marked unchanged.
    auto edited = std::make_unique<Edited>();
    std::vector<std::string_view> cells;
    rowCells(row, cells);
    edited->cells.assign(cells.begin(), cells.end());
    edited->changed.assign(header_.size(), false);
    r.edited = std::move(edited);
    return *r.edited;
}

bool ScheduleDocument::rowFits(std::span<const std::string_view> cells) {
    std::size_t size = 0;
    // For example, three 10-byte cells take 33 bytes.
    for (const auto cell : cells) size += cell.size() + 1;
    return size <= MaxRowBytes;
}

bool ScheduleDocument::columnsFit(std::size_t count) const {
    std::vector<std::string_view> cells;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        rowCells(row, cells);
        // Each added empty cell costs only its separator.
        cells.resize(cells.size() + count);
        if (!rowFits(cells)) return false;
    }
    return true;
}

void ScheduleDocument::setCell(std::size_t row, std::size_t column, std::string text) {
    // The same text again makes no edit. cell() also throws for a bad row or column before
    // anything changes.
    if (cell(row, column) == text) return;
    std::vector<std::string_view> cells;
    rowCells(row, cells);
    cells[column] = text;
    // The size is checked before the row is touched, so the throw leaves the document unchanged.
    if (!rowFits(cells)) throw ScheduleRowTooLong();
    Row& r = rows_[row];
    Edited& e = edit(row);
    // A cell changed back to what was read is written as it was read.
    e.changed[column] = r.rawSize == 0 || readText(r, column) != text;
    e.cells[column] = std::move(text);
    // With every cell back to what was read, the edit is dropped and the row is written from its
    // bytes again.
    if (!anyChanged(e)) r.edited.reset();
}

ScheduleRow ScheduleDocument::newRow(std::vector<std::string> cells) const {
    cells.resize(header_.size());
    if (!rowFits(std::vector<std::string_view>(cells.begin(), cells.end()))) throw ScheduleRowTooLong();
    Row r;
    r.edited = std::make_unique<Edited>();
    r.edited->cells = std::move(cells);
    // Every cell is marked changed because the row has no bytes.
    r.edited->changed.assign(header_.size(), true);
    return r;
}

// setCell()'s steps on a copy of the row: a text as it stands is no change, a text as read is
// no change to write, a row with no change left is the row as read.
ScheduleRow ScheduleDocument::changedRow(std::size_t row,
                                         std::span<const std::pair<std::size_t, std::string>> cells) const {
    // The row is copied, edit included, so the document is left untouched and this can run in a
    // worker.
    Row r = rows_.at(row);
    if (!r.edited) {
        r.edited = std::make_unique<Edited>();
        std::vector<std::string_view> read;
        rowCells(row, read);
        r.edited->cells.assign(read.begin(), read.end());
        r.edited->changed.assign(header_.size(), false);
    }
    Edited& e = *r.edited;
    for (const auto& [column, text] : cells) {
        // at() throws for a bad column; the same text is skipped, as setCell() skips it.
        if (e.cells.at(column) == text) continue;
        e.changed[column] = r.rawSize == 0 || readText(r, column) != text;
        e.cells[column] = text;
    }
    if (!rowFits(std::vector<std::string_view>(e.cells.begin(), e.cells.end()))) throw ScheduleRowTooLong();
    if (!anyChanged(e)) r.edited.reset();
    return r;
}

ScheduleRow ScheduleDocument::exchangeRow(std::size_t row, ScheduleRow other) {
    // The row taken out keeps its byte range, which stays valid because raw_ never changes.
    std::swap(rows_.at(row), other);
    return other;
}

void ScheduleDocument::insertRow(std::size_t row, std::vector<std::string> cells) {
    insertRow(row, newRow(std::move(cells)));
}

void ScheduleDocument::fitWidth(Row& r) const {
    if (!r.edited) return;
    r.edited->cells.resize(header_.size());
    // New flags are set for an added row and cleared for a read one, whose cells in added columns
    // then come out empty. Cells cut away with their columns take their changed flags with them.
    r.edited->changed.resize(header_.size(), r.rawSize == 0);
    // A read row whose only changes were in cut columns goes back to its bytes.
    if (r.rawSize && !anyChanged(*r.edited)) r.edited.reset();
}

void ScheduleDocument::insertRow(std::size_t row, ScheduleRow taken) {
    std::vector<ScheduleRow> rows;
    rows.push_back(std::move(taken));
    insertRows(row, std::move(rows));
}

void ScheduleDocument::insertRows(std::size_t row, std::vector<ScheduleRow> taken) {
    // row == rowCount() appends at the end.
    if (row > rows_.size()) throw std::out_of_range("schedule row");
    for (Row& r : taken) fitWidth(r);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), std::make_move_iterator(taken.begin()),
                 std::make_move_iterator(taken.end()));
}

ScheduleRow ScheduleDocument::takeRow(std::size_t row) const { return rows_.at(row); }

std::vector<ScheduleRow> ScheduleDocument::removeRows(std::size_t row, std::size_t count) {
    // Written as a subtraction so that row + count cannot overflow.
    if (row > rows_.size() || count > rows_.size() - row) throw std::out_of_range("schedule row");
    const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(row);
    const auto last = first + static_cast<std::ptrdiff_t>(count);
    std::vector<ScheduleRow> taken(std::make_move_iterator(first), std::make_move_iterator(last));
    rows_.erase(first, last);
    return taken;
}

void ScheduleDocument::appendRow(std::string& out, const Row& r) const {
    // A row after a last line that had no line end of its own starts a line.
    if (!out.empty() && !endsLine(out)) out += format_.lineEnd;
    const std::string_view bytes = std::string_view(raw_).substr(static_cast<std::size_t>(r.rawBegin), r.rawSize);
    // An unedited row with no added columns is written as its bytes, line end and blank lines
    // included.
    if (!r.edited && header_.size() == readWidth_) {
        out += bytes;
        return;
    }
    std::vector<std::string> rawCells;
    // An added row ends with the file's line end.
    std::string after = format_.lineEnd;
    if (r.rawSize) splitRaw(bytes, format_.separator, rawCells, after);
    for (std::size_t c = 0; c < header_.size(); ++c) {
        if (c) out += format_.separator;
        if (r.edited && r.edited->changed[c])
            appendCsvCell(out, r.edited->cells[c], format_.separator);
        else if (c < rawCells.size())
            out += rawCells[c];
        // else a cell of a column added, empty
    }
    out += after;
}

void ScheduleDocument::appendHeader(std::string& out) const {
    const std::string_view header = std::string_view(raw_).substr(0, headerEnd_);
    if (header_.size() == readWidth_) {
        out += header;
        return;
    }
    // Blank lines before the header stay as they are.
    const std::size_t lead = std::min(header.find_first_not_of("\r\n"), header.size());
    out += header.substr(0, lead);
    std::vector<std::string> rawCells;
    std::string after;
    splitRaw(header.substr(lead), format_.separator, rawCells, after);
    for (std::size_t c = 0; c < header_.size(); ++c) {
        if (c) out += format_.separator;
        if (c < rawCells.size())
            out += rawCells[c];
        else
            appendCsvCell(out, header_[c], format_.separator);
    }
    out += after;
}

void ScheduleDocument::setColumns(std::vector<std::string> header) {
    const std::vector<std::string_view> names(header.begin(), header.end());
    // The layout is built first, so if its constructor throws, header_ and layout_ are left
    // unchanged; headerLine_ gives the line for the error.
    auto layout = std::make_unique<ScheduleLayout>(names, headerLine_);
    header_ = std::move(header);
    layout_ = std::move(layout);
    for (Row& r : rows_) fitWidth(r);
}

void ScheduleDocument::appendColumns(const std::vector<std::string>& names) {
    // Every row is checked before any column is added, so the throw changes nothing.
    if (!columnsFit(names.size())) throw ScheduleRowTooLong();
    std::vector<std::string> header = header_;
    header.insert(header.end(), names.begin(), names.end());
    setColumns(std::move(header));
}

void ScheduleDocument::removeLastColumns(std::size_t count) {
    // header_.size() - readWidth_ is the number of columns added; read columns cannot be removed.
    if (count > header_.size() - readWidth_) throw std::out_of_range("schedule column");
    setColumns(std::vector<std::string>(header_.begin(), header_.end() - static_cast<std::ptrdiff_t>(count)));
}

std::string ScheduleDocument::bytes() const {
    // For a document neither edited nor widened, the header and the rows' contiguous byte ranges
    // cover raw_ from start to end, so the bytes come out as read.
    std::string out;
    appendHeader(out);
    for (const Row& r : rows_) appendRow(out, r);
    return out;
}

void ScheduleDocument::writeFile(const std::string& path) const { replaceFile(path, bytes()); }

bool ScheduleDocument::sizeRow(std::size_t row, ScheduleRowSizer& sizer) const {
    std::vector<std::string_view> cells;
    // The cells come at the header's width, so cells of added columns reach the sizer empty.
    rowCells(row, cells);
    return sizer.size(cells);
}

}  // namespace cablecalc

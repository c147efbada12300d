#include "core/schedule/scheduledocument.h"

#include "core/fileio.h"
#include "core/fileio.h"
#include "core/schedule/csvreader.h"
#include "core/schedule/csvwriter.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace cablecalc {

// A row once edited: every cell as text, and for each unchanged cell its bytes as read.
struct ScheduleDocument::Edited {
    std::vector<std::string> cells;
    std::vector<std::string> rawCells;  // empty for a cell changed (or a new row's)
    std::vector<bool> changed;
    std::string lineEnd;  // the row's own line end and blank lines after it, as read
};

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t ProgressRows = 4096;  // rows read between two calls of the progress callback

// Where each line starts, counted as the reader counts them: LF, CR LF and a lone CR.
std::vector<std::size_t> lineStarts(std::string_view bytes) {
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool lf = bytes[i] == '\n';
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
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        if (ch == separator) {
            cells.emplace_back(record.substr(start, i - start));
            start = i + 1;
        } else if (ch == '\n' || ch == '\r') {
            cells.emplace_back(record.substr(start, i - start));
            after.assign(record.substr(i));
            return;
        }
    }
    cells.emplace_back(record.substr(start));
    after.clear();
}

bool endsLine(std::string_view text) { return !text.empty() && (text.back() == '\n' || text.back() == '\r'); }

std::string readWhole(const std::string& path) {
    checkFileName(path);
    FileDescriptor fd = openFile(path, O_RDONLY | O_NONBLOCK);
    std::string bytes;
    std::size_t used = 0;
    for (;;) {
        bytes.resize(std::max<std::size_t>(64 * 1024, 2 * used));
        const std::size_t got = readSome(fd.get(), bytes.data() + used, bytes.size() - used);
        if (got == 0) break;
        used += got;
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace

ScheduleDocument::ScheduleDocument() {
    std::string header;
    for (std::size_t c = 0; c < NewScheduleColumnCount; ++c)
        header += std::string(c ? "," : "") + scheduleColumnName(static_cast<ScheduleColumn>(c));
    load(header + "\n", {});
}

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
    ScheduleDocument read{Unread{}};
    read.raw_ = std::move(bytes);
    const std::string_view raw = read.raw_;
    read.format_.byteOrderMark = raw.starts_with(ByteOrderMark);
    const std::vector<std::size_t> starts = lineStarts(raw);

    std::size_t served = 0;
    CsvReader reader([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, raw.size() - served);
        std::memcpy(buffer, raw.data() + served, n);
        served += n;
        return n;
    });
    CsvRecord record;
    if (!reader.next(record)) throw MalformedCsv(1, "no header row");
    read.format_.separator = record.separator;
    read.format_.decimalMark = record.separator == ';' ? ',' : '.';
    for (const auto cell : record.cells) read.header_.emplace_back(cell);
    read.layout_ = std::make_unique<ScheduleLayout>(record.cells, record.line);
    read.headerEnd_ = raw.size();
    while (reader.next(record)) {
        const std::size_t begin = starts[static_cast<std::size_t>(record.line - 1)];
        if (read.rows_.empty()) read.headerEnd_ = begin;
        else read.rows_.back().rawEnd = begin;
        Row row;
        row.rawBegin = begin;
        row.rawEnd = raw.size();
        row.firstCell = read.cellEnds_.size();
        for (const auto cell : record.cells) {
            read.cellText_.append(cell);
            read.cellEnds_.push_back(read.cellText_.size());
        }
        read.rows_.push_back(std::move(row));
        if (progress && read.rows_.size() % ProgressRows == 0 && !progress(served, raw.size()))
            throw ScheduleReadCancelled();
    }
    if (progress && !progress(raw.size(), raw.size())) throw ScheduleReadCancelled();
    // The first line end, with the header line's: new rows take it.
    const std::string_view headerLine = raw.substr(0, read.headerEnd_);
    if (const auto end = headerLine.find_first_of("\r\n"); end != std::string_view::npos)
        read.format_.lineEnd = headerLine.substr(end).starts_with("\r\n") ? "\r\n" : std::string(1, headerLine[end]);
    *this = std::move(read);
}

std::string_view ScheduleDocument::cell(std::size_t row, std::size_t column) const {
    const Row& r = rows_.at(row);
    if (r.edited) return r.edited->cells.at(column);
    if (column >= header_.size()) throw std::out_of_range("schedule column");
    const std::size_t at = r.firstCell + column;
    const std::size_t begin = at ? cellEnds_[at - 1] : 0;
    return std::string_view(cellText_).substr(begin, cellEnds_[at] - begin);
}

void ScheduleDocument::rowCells(std::size_t row, std::vector<std::string_view>& cells) const {
    cells.clear();
    for (std::size_t c = 0; c < header_.size(); ++c) cells.push_back(cell(row, c));
}

ScheduleDocument::Edited& ScheduleDocument::edit(std::size_t row) {
    Row& r = rows_.at(row);
    if (r.edited) return *r.edited;
    auto edited = std::make_unique<Edited>();
    for (std::size_t c = 0; c < header_.size(); ++c) edited->cells.emplace_back(cell(row, c));
    splitRaw(std::string_view(raw_).substr(r.rawBegin, r.rawEnd - r.rawBegin), format_.separator, edited->rawCells,
             edited->lineEnd);
    edited->changed.assign(header_.size(), false);
    r.edited = std::move(edited);
    return *r.edited;
}

void ScheduleDocument::setCell(std::size_t row, std::size_t column, std::string text) {
    if (column >= header_.size()) throw std::out_of_range("schedule column");
    if (cell(row, column) == text) return;
    Edited& e = edit(row);
    e.cells[column] = std::move(text);
    e.changed[column] = true;
    e.rawCells[column].clear();
}

void ScheduleDocument::insertRow(std::size_t row, std::vector<std::string> cells) {
    if (row > rows_.size()) throw std::out_of_range("schedule row");
    cells.resize(header_.size());
    auto edited = std::make_unique<Edited>();
    edited->cells = std::move(cells);
    edited->rawCells.resize(header_.size());
    edited->changed.assign(header_.size(), true);
    edited->lineEnd = format_.lineEnd;
    Row r;
    r.edited = std::move(edited);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row), std::move(r));
}

void ScheduleDocument::removeRow(std::size_t row) {
    if (row >= rows_.size()) throw std::out_of_range("schedule row");
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

std::string ScheduleDocument::bytes() const {
    std::string out(raw_, 0, headerEnd_);
    for (const Row& r : rows_) {
        // A row after a last line that had no line end of its own starts a line.
        if (!out.empty() && !endsLine(out)) out += format_.lineEnd;
        if (!r.edited) {
            out.append(raw_, r.rawBegin, r.rawEnd - r.rawBegin);
            continue;
        }
        const Edited& e = *r.edited;
        for (std::size_t c = 0; c < e.cells.size(); ++c) {
            if (c) out += format_.separator;
            if (e.changed[c]) appendCsvCell(out, e.cells[c], format_.separator);
            else out += e.rawCells[c];
        }
        out += e.lineEnd;
    }
    return out;
}

void ScheduleDocument::writeFile(const std::string& path) const { replaceFile(path, bytes()); }

bool ScheduleDocument::sizeRow(std::size_t row, ScheduleRowSizer& sizer) const {
    std::vector<std::string_view> cells;
    rowCells(row, cells);
    return sizer.size(cells);
}

}  // namespace cablecalc

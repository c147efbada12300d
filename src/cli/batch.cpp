#include "cli/batch.h"

#include "cli/failuretext.h"

#include "cli/jsonline.h"
#include "cli/jsonoutput.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "core/calculate.h"
#include "core/error.h"
#include "core/fileio.h"
#include "core/schedule/csvreader.h"
#include "core/schedule/csvwriter.h"
#include "core/schedule/rowsizer.h"
#include "core/schedule/schedulelayout.h"
#include "core/schedule/scheduleworkbook.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc::cli {
namespace {

using Cells = std::span<const std::string_view>;

// The decimal mark of a schedule separated by commas.
constexpr char Point = '.';
constexpr std::size_t OutputChunk = 64 * 1024;

// The schedule's bytes: a file, or standard input for "-". A FIFO is waited for, as a
// pipe from another program would be.
class Input {
public:
    explicit Input(const std::string& file) {
        if (file != "-") owned_ = openFile(file, O_RDONLY);
    }
    std::size_t read(char* buffer, std::size_t size) {
        return readSome(owned_ ? owned_.get() : STDIN_FILENO, buffer, size);
    }

private:
    FileDescriptor owned_;
};

// Results gathered and handed to the stream in large pieces.
class Output {
public:
    explicit Output(std::ostream& out) : out_(out), buffer_(OutputChunk) {}

    // Room for `size` more bytes; what is gathered goes out first when the buffer is short.
    char* room(std::size_t size) {
        if (used_ + size > buffer_.size()) {
            flush();
            if (size > buffer_.size()) buffer_.resize(size);
        }
        return buffer_.data() + used_;
    }
    // What was written into the room, up to `end`, is kept.
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void append(std::string_view text) {
        char* at = room(text.size());
        commit(std::copy(text.begin(), text.end(), at));
    }

    bool empty() const { return used_ == 0; }
    void flush() {
        errno = 0;
        out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
        out_.flush();
        used_ = 0;
        if (!out_) throw OutputFailure(errno ? errno : EIO);
    }

private:
    std::ostream& out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// Rows done and rows per second on one line of a terminal, refreshed a few times a second.
class Progress {
public:
    explicit Progress(bool shown) : shown_(shown) {}
    ~Progress() { clear(); }

    void rowDone(long rows) {
        if (!shown_ || rows % 256 != 0) return;
        const auto now = Clock::now();
        if (now - last_ < Refresh) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const auto perSecond = static_cast<long>(static_cast<double>(rows) / seconds);
        show(std::to_string(rows) + " rows, " + std::to_string(perSecond) + " rows/s");
    }

    void clear() {
        if (width_ > 0) show("");
        width_ = 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto Refresh = std::chrono::milliseconds(250);

    void show(const std::string& text) {
        std::string line = "\r" + text;
        if (text.size() < width_) line.append(width_ - text.size(), ' ');
        if (text.empty()) line += '\r';
        width_ = text.size();
        writeStandardError(line);
    }

    bool shown_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = start_;
    std::size_t width_ = 0;
};

// Writes one line: the record's cells, then more cells. Room for the longest possible line is
// taken first, then each cell goes straight in.
void appendCsvLine(Output& out, const CsvRecord& record, Cells then) {
    std::size_t room = csvRecordRoom(record) + 1;
    for (const auto cell : then) room += csvCellRoom(cell.size()) + 1;
    char* p = writeCsvRecord(out.room(room), record);
    for (const auto cell : then) {
        p = writeCsvCell(p, cell, record.separator);
        *p++ = record.separator;
    }
    p[-1] = '\n';  // a record has at least one cell, so the last separator is there to replace
    out.commit(p);
}

// How the rows go out: one implementation per format.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void header(const CsvRecord& header) = 0;
    virtual void row(long number, const CsvRecord& row, const ScheduleRowSizer& sizer) = 0;
    virtual void finish() {}
};

// The input columns as read, then the result columns; the numbers in the file's decimal mark.
class CsvRows : public RowWriter {
public:
    explicit CsvRows(Output& out) : out_(out) {}

    void header(const CsvRecord& header) override {
        mark_ = header.separator == ';' ? ',' : Point;
        results_.clear();
        for (const auto& column : scheduleResultColumns()) results_.push_back(column.name);
        appendCsvLine(out_, header, results_);
    }

    void row(long, const CsvRecord& row, const ScheduleRowSizer& sizer) override {
        sizer.results(results_);
        if (mark_ != Point) withDecimalMark();
        appendCsvLine(out_, row, results_);
    }

private:
    void withDecimalMark() {
        const auto columns = scheduleResultColumns();
        marked_.resize(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].number) continue;
            marked_[i].assign(results_[i]);
            std::replace(marked_[i].begin(), marked_[i].end(), Point, mark_);
            results_[i] = marked_[i];
        }
    }

    Output& out_;
    char mark_ = Point;
    std::vector<std::string_view> results_;
    std::vector<std::string> marked_;
};

// One JSON object a line, shaped as in single mode (its "checks" too, not its "working"), with
// "row" and the columns carried through, each under a key of its own.
class JsonRows : public RowWriter {
public:
    JsonRows(Output& out, const ScheduleLayout& layout) : out_(out), layout_(layout) {}

    void header(const CsvRecord& header) override {
        std::vector<std::string_view> names;
        for (const std::size_t cell : layout_.extraCells()) names.push_back(header.cells[cell]);
        extraNames_ = distinctKeys(names);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (extraNames_[i] != names[i])
                writeMessage("column '" + std::string(names[i]) + "' is named again: written as '" + extraNames_[i] +
                             "'");
    }

    void row(long number, const CsvRecord& row, const ScheduleRowSizer& sizer) override {
        line_.start();
        line_.member("row", number);
        line_.beginObject("fields");
        writeFields(line_, sizer.fields());
        line_.endObject();
        if (!extraNames_.empty()) {
            line_.beginObject("extra");
            for (std::size_t i = 0; i < extraNames_.size(); ++i)
                line_.member(extraNames_[i], row.cells[layout_.extraCells()[i]]);
            line_.endObject();
        }
        if (sizer.sized()) {
            line_.beginObject("result");
            writeResult(line_, sizer.outcome());
            line_.endObject();
            line_.beginObject("checks");
            writeChecks(line_, sizer.checks());
            line_.endObject();
        } else {
            line_.member("error", sizer.failure());
        }
        line_.finish();
        char* at = out_.room(line_.text().size() + 1);
        at = std::copy(line_.text().begin(), line_.text().end(), at);
        *at++ = '\n';
        out_.commit(at);
    }

private:
    Output& out_;
    const ScheduleLayout& layout_;
    std::vector<std::string> extraNames_;
    JsonLine line_;
};

// One workbook, built in a temporary file and copied out whole at the end.
class XlsxRows : public RowWriter {
public:
    explicit XlsxRows(Output& out) : out_(out) {}

    void header(const CsvRecord& header) override {
        const char* tmp = std::getenv("TMPDIR");
        book_.emplace(tmp && *tmp ? tmp : "/tmp", header.cells, header.separator == ';' ? ',' : Point);
    }

    void row(long, const CsvRecord& row, const ScheduleRowSizer& sizer) override { book_->addRow(row.cells, sizer); }

    void finish() override {
        const FileDescriptor bytes = book_->finish();
        for (;;) {
            char* at = out_.room(OutputChunk);
            const std::size_t got = readSome(bytes.get(), at, OutputChunk);
            if (got == 0) break;
            out_.commit(at + got);
        }
        if (book_->replacedBytes()) writeMessage(ScheduleWorkbook::ReplacedBytesNote);
    }

private:
    Output& out_;
    std::optional<ScheduleWorkbook> book_;
};

std::unique_ptr<RowWriter> rowWriter(const std::string& format, Output& out, const ScheduleLayout& layout) {
    if (format == "jsonl") return std::make_unique<JsonRows>(out, layout);
    if (format == "xlsx") return std::make_unique<XlsxRows>(out);
    return std::make_unique<CsvRows>(out);
}

// The rows with a check not asked for want of an input: --fail-on-check cannot pass them. The
// first is named with what to give; the checks column names every one.
struct Unasked {
    long rows = 0;
    long first = 0;
    std::vector<std::string> firstNames;

    void note(long row, const Checks& checks) {
        if (!checks.anyIncomplete()) return;
        if (rows++ == 0) {
            first = row;
            firstNames = checks.incompleteNames();
        }
    }
    void tell() const {
        for (const std::string& name : firstNames) writeMessage("row " + std::to_string(first) + ": " + name);
        if (rows > 1)
            writeMessage(std::to_string(rows - 1) + (rows == 2 ? " more row has" : " more rows have") +
                         " a check not asked; the checks column names what to give.");
    }
};

}  // namespace

int runBatch(const std::string& file, const std::string& format, std::ostream& out, bool failOnCheck) {
    Output output(out);
    Progress progress(::isatty(STDERR_FILENO) == 1);
    try {
        Input input(file);
        // What is done goes out before the reader waits for more input.
        CsvReader reader([&](char* buffer, std::size_t size) {
            if (!output.empty()) output.flush();
            return input.read(buffer, size);
        });

        CsvRecord record;
        if (!reader.next(record)) throw MalformedCsv(1, "no header row");
        const ScheduleLayout layout(record.cells, record.line);
        for (const auto& lookalike : layout.lookalikes()) writeMessage(lookalikeWarning(lookalike));
        const auto writer = rowWriter(format, output, layout);
        writer->header(record);

        ScheduleRowSizer sizer(layout, record.separator == ';' ? ',' : Point);
        long rows = 0;
        bool anyFailed = false, anyCheckFailed = false;
        Unasked unasked;
        while (reader.next(record)) {
            const bool sized = sizer.size(record.cells);
            anyFailed = anyFailed || !sized;
            anyCheckFailed = anyCheckFailed || (sized && sizer.checks().anyFailed());
            writer->row(++rows, record, sizer);
            if (sized) unasked.note(rows, sizer.checks());
            progress.rowDone(rows);
        }
        writer->finish();
        output.flush();
        progress.clear();
        if (failOnCheck) unasked.tell();
        if (anyFailed || (failOnCheck && unasked.rows > 0)) return Rejected;
        return failOnCheck && anyCheckFailed ? CheckFailed : Success;
    } catch (const Error& e) {
        try {
            output.flush();  // the rows done before the failure
        } catch (const Error&) {}
        progress.clear();
        return reportFailure(errorBoxText(e.what()), Failed);
    }
}

}  // namespace cablecalc::cli

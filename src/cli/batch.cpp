#include "cli/batch.h"

#include "cli/failuretext.h"

#include "cli/jsonline.h"
#include "cli/jsonoutput.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/orderedwork.h"
#include "cli/recordbatch.h"
#include "core/calculate.h"
#include "core/error.h"
#include "core/fileio.h"
#include "core/numtext.h"
#include "core/schedule/csvreader.h"
#include "core/schedule/csvwriter.h"
#include "core/schedule/networkcolumns.h"
#include "core/schedule/quantities.h"
#include "core/schedule/rowsizer.h"
#include "core/schedule/schedulelayout.h"
#include "core/schedule/schedulenetwork.h"
#include "core/schedule/schedulesizing.h"
#include "core/schedule/scheduleworkbook.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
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
    std::size_t read(char* buffer, std::size_t size) { return readSome(fd(), buffer, size); }
    // Whether a read would return at once: false while a pipe or terminal has nothing yet.
    bool ready() const {
        pollfd p{fd(), POLLIN, 0};
        return ::poll(&p, 1, 0) != 0;
    }

private:
    int fd() const { return owned_ ? owned_.get() : STDIN_FILENO; }

    FileDescriptor owned_;
};

// Text written in place: room taken first, then what was written into it kept.
class Text {
public:
    char* room(std::size_t size) {
        if (used_ + size > buffer_.size()) buffer_.resize(std::max(used_ + size, 2 * buffer_.size()));
        return buffer_.data() + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void append(std::string_view text) { commit(std::copy(text.begin(), text.end(), room(text.size()))); }

    std::string_view view() const { return {buffer_.data(), used_}; }
    bool empty() const { return used_ == 0; }
    void clear() { used_ = 0; }

private:
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// Results gathered and handed to the stream in large pieces.
class Output {
public:
    explicit Output(std::ostream& out) : out_(out) {}

    // Room for `size` more bytes; what is gathered goes out first when the buffer is short.
    char* room(std::size_t size) {
        if (!text_.empty() && text_.view().size() + size > OutputChunk) flush();
        return text_.room(size);
    }
    void commit(const char* end) { text_.commit(end); }
    void append(std::string_view text) { commit(std::copy(text.begin(), text.end(), room(text.size()))); }

    // A piece of a chunk or more goes to the stream as it is, after what is gathered: no copy.
    void write(std::string_view text) {
        if (text.size() < OutputChunk) return append(text);
        flush();
        send(text);
    }

    bool empty() const { return text_.empty(); }
    void flush() {
        send(text_.view());
        text_.clear();
    }
    Text& text() { return text_; }

private:
    void send(std::string_view text) {
        errno = 0;
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        out_.flush();
        if (!out_) throw OutputFailure(errno ? errno : EIO);
    }

    std::ostream& out_;
    Text text_;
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
void appendCsvLine(Text& out, const CsvRecord& record, Cells then) {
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

// How the rows go out: one implementation per format. The header is written once; then each
// worker writes its rows through a copy of its own, or through this one alone when it has none.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void header(Text& out, const CsvRecord& header) = 0;
    // A row the sizer has just sized, and what it found.
    virtual void row(Text& out, long number, const CsvRecord& row, const ScheduleRowSizer& sizer,
                     const RowFindings& found) = 0;
    // A row of a network: its results too (the sizer has sized it, a source too, which it rejects).
    virtual void networkRow(Text& out, long number, const CsvRecord& row, const ScheduleRowSizer& sizer,
                            const RowFindings& found, const NetworkCells&) {
        this->row(out, number, row, sizer, found);
    }
    virtual std::unique_ptr<RowWriter> copy() const { return nullptr; }
    virtual void finish(Output&) {}
    // Where the rows are tallied in their order, for a writer that sums them (nullptr: none).
    virtual ScheduleQuantities* quantities() { return nullptr; }
};

// The input columns as read, then the result columns; the numbers in the file's decimal mark.
class CsvRows : public RowWriter {
public:
    explicit CsvRows(bool network) : network_(network) {}

    void header(Text& out, const CsvRecord& header) override {
        mark_ = decimalMarkOf(header.separator);
        results_.clear();
        for (const auto& column : scheduleResultColumns()) results_.push_back(column.name);
        if (network_)
            for (const char* name : networkResultColumns()) results_.emplace_back(name);
        appendCsvLine(out, header, results_);
    }

    void networkRow(Text& out, long, const CsvRecord& row, const ScheduleRowSizer& sizer, const RowFindings&,
                    const NetworkCells& network) override {
        sizer.results(results_);
        networkRowResults(network, results_);
        if (mark_ != Point) withDecimalMark();
        networkCells_ = network.cells;
        for (std::size_t i = 0; i < networkCells_.size(); ++i) {
            if (networkResultIsNumber(i)) std::replace(networkCells_[i].begin(), networkCells_[i].end(), Point, mark_);
            results_.emplace_back(networkCells_[i]);
        }
        appendCsvLine(out, row, results_);
    }

    void row(Text& out, long, const CsvRecord& row, const ScheduleRowSizer& sizer, const RowFindings&) override {
        sizer.results(results_);
        if (mark_ != Point) withDecimalMark();
        appendCsvLine(out, row, results_);
    }
    std::unique_ptr<RowWriter> copy() const override { return std::make_unique<CsvRows>(*this); }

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

    bool network_;
    char mark_ = Point;
    std::vector<std::string_view> results_;
    std::vector<std::string> marked_;
    std::vector<std::string> networkCells_;
};

// One JSON object a line, shaped as in single mode (its "checks" too, not its "working"), with
// "row" and the columns carried through, each under a key of its own.
class JsonRows : public RowWriter {
public:
    explicit JsonRows(const ScheduleLayout& layout) : layout_(layout) {}

    void header(Text&, const CsvRecord& header) override {
        std::vector<std::string_view> names;
        for (const std::size_t cell : layout_.extraCells()) names.push_back(header.cells[cell]);
        const std::vector<std::string> keys = distinctKeys(names);
        for (std::size_t i = 0; i < names.size(); ++i) {
            extraKeys_.emplace_back(keys[i]);
            if (keys[i] != names[i])
                writeMessage("column '" + std::string(names[i]) + "' is named again: written as '" + keys[i] + "'");
        }
    }

    void row(Text& out, long number, const CsvRecord& row, const ScheduleRowSizer& sizer, const RowFindings&) override {
        write(out, number, row, sizer, nullptr);
    }
    void networkRow(Text& out, long number, const CsvRecord& row, const ScheduleRowSizer& sizer, const RowFindings&,
                    const NetworkCells& network) override {
        write(out, number, row, sizer, &network);
    }
    std::unique_ptr<RowWriter> copy() const override { return std::make_unique<JsonRows>(*this); }

private:
    void write(Text& out, long number, const CsvRecord& row, const ScheduleRowSizer& sizer,
               const NetworkCells* network) {
        const bool source = network && network->source;
        line_.start();
        line_.member("row", number);
        if (!source) {
            line_.beginObject("fields");
            writeFields(line_, sizer.fields());
            line_.endObject();
        }
        if (!extraKeys_.empty()) {
            line_.beginObject("extra");
            for (std::size_t i = 0; i < extraKeys_.size(); ++i)
                line_.member(extraKeys_[i], row.cells[layout_.extraCells()[i]]);
            line_.endObject();
        }
        if (source) {
            line_.member("status", "source");
        } else if (sizer.sized()) {
            line_.beginObject("result");
            writeResult(line_, sizer.outcome());
            line_.endObject();
            line_.beginObject("checks");
            writeChecks(line_, sizer.checks());
            if (network)
                line_.member("network_failed",
                             std::vector<std::string>(network->failed.begin(), network->failed.end()));
            line_.endObject();
            line_.beginObject("install");
            writeInstall(line_, sizer.install());
            line_.endObject();
        } else {
            line_.member("error", sizer.failure());
        }
        if (network) writeNetwork(*network);
        line_.finish();
        char* at = out.room(line_.text().size() + 1);
        at = std::copy(line_.text().begin(), line_.text().end(), at);
        *at++ = '\n';
        out.commit(at);
    }

    // "network": the result columns under their names, numbers as numbers, null where empty.
    void writeNetwork(const NetworkCells& network) {
        line_.beginObject("network");
        const auto names = networkResultColumns();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& cell = network.cells[i];
            if (cell.empty())
                line_.member(names[i], nullptr);
            else if (networkResultIsNumber(i))
                line_.member(names[i], parseResultNumber(cell));
            else
                line_.member(names[i], cell);
        }
        if (!network.refusal.empty()) line_.member("error", network.refusal);
        line_.endObject();
    }

    const ScheduleLayout& layout_;
    std::vector<JsonKey> extraKeys_;
    JsonLine line_;
};

// One workbook, built in a temporary file and copied out whole at the end.
class XlsxRows : public RowWriter {
public:
    void header(Text&, const CsvRecord& header) override {
        const char* tmp = std::getenv("TMPDIR");
        book_.emplace(tmp && *tmp ? tmp : "/tmp", header.cells, decimalMarkOf(header.separator));
    }

    void row(Text&, long, const CsvRecord& row, const ScheduleRowSizer& sizer, const RowFindings& found) override {
        book_->addRow(row.cells, sizer, found);
    }
    void networkRow(Text&, long, const CsvRecord& row, const ScheduleRowSizer& sizer, const RowFindings& found,
                    const NetworkCells& network) override {
        book_->addRow(row.cells, sizer, found, &network);
    }

    void finish(Output& out) override {
        const FileDescriptor bytes = book_->finish();
        for (;;) {
            char* at = out.room(OutputChunk);
            const std::size_t got = readSome(bytes.get(), at, OutputChunk);
            if (got == 0) break;
            out.commit(at + got);
        }
        if (book_->replacedBytes()) writeMessage(ScheduleWorkbook::ReplacedBytesNote);
    }

private:
    std::optional<ScheduleWorkbook> book_;
};

// No line per row: the quantities of the sizes to install, written at the end in the
// schedule's separator and decimal mark; standard error says how many rows were left out.
class QuantityRows : public RowWriter {
public:
    void header(Text&, const CsvRecord& header) override {
        separator_ = header.separator;
        mark_ = separator_ == ';' ? ',' : Point;
    }
    void row(Text&, long, const CsvRecord&, const ScheduleRowSizer&, const RowFindings&) override {}
    std::unique_ptr<RowWriter> copy() const override { return std::make_unique<QuantityRows>(); }
    ScheduleQuantities* quantities() override { return &quantities_; }

    void finish(Output& out) override {
        out.append(quantitiesCsv(quantities_.lines(), separator_, mark_));
        if (const std::string leftOut = quantities_.leftOutText(); !leftOut.empty()) writeMessage(leftOut);
    }

private:
    char separator_ = ',';
    char mark_ = Point;
    ScheduleQuantities quantities_;
};

std::unique_ptr<RowWriter> rowWriter(const std::string& format, const ScheduleLayout& layout, bool network) {
    if (format == "jsonl") return std::make_unique<JsonRows>(layout);
    if (format == "xlsx") return std::make_unique<XlsxRows>();
    if (format == "quantities") return std::make_unique<QuantityRows>();
    return std::make_unique<CsvRows>(network);
}

// The rows with a check not asked for want of an input: --fail-on-check cannot pass them. The
// first is named with what to give; the checks column names every one.
struct Unasked {
    long rows = 0;
    long first = 0;
    std::vector<std::string> firstNames;

    void note(long row, const std::vector<std::string>& names) {
        if (rows++ == 0) {
            first = row;
            firstNames = names;
        }
    }
    void tell() const {
        for (const std::string& name : firstNames) writeMessage("row " + std::to_string(first) + ": " + name);
        if (rows > 1)
            writeMessage(std::to_string(rows - 1) + (rows == 2 ? " more row has" : " more rows have") +
                         " a check not asked; the checks column names what to give.");
    }
};

// What the tally of a row needs from its sizing, kept while its batch waits to be written.
struct RowOutcome {
    RowFindings found;
    std::vector<std::string> unaskedNames;
    std::optional<QuantityItem> item;  // where the rows are tallied
};

RowOutcome rowOutcome(const ScheduleRowSizer& sizer, const RowFindings& found, bool tallied) {
    RowOutcome outcome;
    outcome.found = found;
    if (found.unasked) outcome.unaskedNames = sizer.checks().incompleteNames();
    if (tallied) outcome.item = quantityItem(sizer);
    return outcome;
}

// The rows written so far, tallied in their order.
struct Tally {
    Tally(Progress& progress, ScheduleQuantities* quantities) : progress(progress), quantities(quantities) {}

    void add(const RowOutcome& row) {
        summary.add(row.found);  // a source is not sized: neither rejected nor tallied
        if (row.found.unasked) unasked.note(summary.rows, row.unaskedNames);
        if (quantities && !row.found.source) quantities->add(row.item, row.found.status != RowStatus::Rejected);
        progress.rowDone(summary.rows);
    }

    ScheduleSummary summary;
    Unasked unasked;
    Progress& progress;
    ScheduleQuantities* quantities;
};

// Rows read together, then sized and written as text by one worker.
struct Batch {
    long firstRow = 1;
    RecordBatch records;
    Text text;
    std::vector<RowOutcome> outcomes;
    std::exception_ptr error;  // what stopped the batch at the row after its outcomes

    // Empty again, its room kept for the next rows.
    void clear() {
        records.clear();
        text.clear();
        outcomes.clear();
        error = nullptr;
    }
};

// A worker's own sizer, and its own writer unless it writes through the one writer there is.
struct Worker {
    Worker(const ScheduleLayout& layout, char mark, RowWriter& shared)
        : sizer(layout, mark), own(shared.copy()), writer(own ? *own : shared), tallied(shared.quantities()) {}

    void size(Batch& batch) {
        try {
            for (std::size_t i = 0; i < batch.records.size(); ++i) {
                const CsvRecord record = batch.records.record(i, cells);
                const RowFindings found = sizeScheduleRow(sizer, record.cells);
                RowOutcome outcome = rowOutcome(sizer, found, tallied);
                writer.row(batch.text, batch.firstRow + static_cast<long>(i), record, sizer, found);
                batch.outcomes.push_back(std::move(outcome));
            }
        } catch (...) {
            batch.error = std::current_exception();
        }
    }

    ScheduleRowSizer sizer;
    std::unique_ptr<RowWriter> own;
    RowWriter& writer;
    bool tallied;
    std::vector<std::string_view> cells;
};

constexpr std::size_t BatchRows = 1024;
constexpr std::size_t BatchBytes = 256 * 1024;

// The rows after the header: read here, sized on worker threads (one when the writer cannot be
// copied), written here in their order, a few batches in flight at most.
class Rows {
public:
    Rows(Output& output, Tally& tally, const ScheduleLayout& layout, char mark, RowWriter& writer)
        : output_(output), tally_(tally) {
        const std::size_t count =
            writer.copy() ? std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8) : 1;
        for (std::size_t w = 0; w < count; ++w) workers_.push_back(std::make_unique<Worker>(layout, mark, writer));
        work_.emplace(count, 2 * count + 2, [this](Batch& batch, std::size_t w) { workers_[w]->size(batch); });
    }

    void add(const CsvRecord& record) {
        current_.records.add(record);
        if (current_.records.size() >= BatchRows || current_.records.bytes() >= BatchBytes) submit();
    }
    // Every row given so far, written.
    void drain() {
        submit();
        while (!work_->empty()) take();
    }

private:
    void submit() {
        if (current_.records.empty()) return;
        while (work_->full()) take();
        current_.firstRow = tally_.summary.rows + 1 + pending_;
        pending_ += static_cast<long>(current_.records.size());
        work_->submit(std::move(current_));
        if (spares_.empty()) {
            current_ = Batch{};
        } else {
            current_ = std::move(spares_.back());
            spares_.pop_back();
            current_.clear();
        }
    }

    // The oldest batch, out of the queue before it is written: a failure leaves nothing to write twice.
    void take() {
        Batch batch = work_->next();
        output_.write(batch.text.view());
        for (const RowOutcome& row : batch.outcomes) {
            --pending_;
            tally_.add(row);
        }
        if (batch.error) std::rethrow_exception(batch.error);
        spares_.push_back(std::move(batch));
    }

    Output& output_;
    Tally& tally_;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::optional<OrderedWork<Batch>> work_;  // after the workers: its threads stop before they go
    Batch current_;
    // The batches written, to be filled again: each in flight keeps its room, taken once.
    std::vector<Batch> spares_;
    long pending_ = 0;  // rows handed to the workers, not yet written
};

// A network's rows: all read first (the network needs every one) and sized, the network computed
// over them, then each row sized again and written with its results, in the rows' order.
void sizeNetwork(CsvReader& reader, CsvRecord& record, const ScheduleLayout& layout, const NetworkLayout& network,
                 RowWriter& writer, Output& output, Tally& tally) {
    const char mark = decimalMarkOf(record.separator);
    RecordBatch records;
    while (reader.next(record)) records.add(record);
    ScheduleRowSizer sizer(layout, mark);
    ScheduleNetwork computed(layout, network, mark);
    std::vector<std::string_view> cells;
    computed.insertRows(0, records.size());
    for (std::size_t i = 0; i < records.size(); ++i) takeNetworkRow(sizer, computed, i, records.record(i, cells).cells);
    computed.compute();
    NetworkCells results;
    Text text;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CsvRecord row = records.record(i, cells);
        const RowFindings found = sizeNetworkRow(sizer, computed, i, row.cells, results);
        const RowOutcome outcome = rowOutcome(sizer, found, writer.quantities() != nullptr);
        text.clear();
        writer.networkRow(text, static_cast<long>(i) + 1, row, sizer, found, results);
        output.append(text.view());
        tally.add(outcome);
    }
}

}  // namespace

int runBatch(const std::string& file, const std::string& format, std::ostream& out, bool failOnCheck) {
    Output output(out);
    Progress progress(::isatty(STDERR_FILENO) == 1);
    try {
        Input input(file);
        Rows* rows = nullptr;
        // What is done goes out before the reader waits for more input.
        CsvReader reader([&](char* buffer, std::size_t size) {
            if (!input.ready()) {
                if (rows) rows->drain();
                if (!output.empty()) output.flush();
            }
            return input.read(buffer, size);
        });

        CsvRecord record;
        if (!reader.next(record)) throw MalformedCsv(1, "no header row");
        const ScheduleLayout layout(record.cells, record.line);
        const NetworkLayout network(record.cells);
        for (const auto& lookalike : layout.lookalikes()) writeMessage(lookalikeWarning(lookalike));
        const auto writer = rowWriter(format, layout, network.active());
        writer->header(output.text(), record);

        Tally tally(progress, writer->quantities());
        if (network.active()) {
            sizeNetwork(reader, record, layout, network, *writer, output, tally);
        } else {
            Rows sized(output, tally, layout, decimalMarkOf(record.separator), *writer);
            rows = &sized;
            try {
                while (reader.next(record)) sized.add(record);
            } catch (const Error&) {
                try {
                    sized.drain();  // the rows before the fault
                } catch (const Error&) {}
                throw;
            }
            sized.drain();
            rows = nullptr;
        }
        writer->finish(output);
        output.flush();
        progress.clear();
        if (failOnCheck) tally.unasked.tell();
        if (tally.summary.rejected > 0 || (failOnCheck && tally.unasked.rows > 0)) return Rejected;
        return failOnCheck && tally.summary.anyCheckFailed() ? CheckFailed : Success;
    } catch (const Error& e) {
        try {
            output.flush();  // the rows done before the failure
        } catch (const Error&) {}
        progress.clear();
        return reportFailure(errorBoxText(e.what()), Failed);
    }
}

}  // namespace cablecalc::cli

#include "cli/batch.h"

#include "cli/jsonoutput.h"
#include "cli/options.h"
#include "cli/singlemode.h"
#include "core/calculate.h"
#include "core/error.h"
#include "core/fileio.h"
#include "core/schedule/csvreader.h"
#include "core/schedule/csvwriter.h"
#include "core/schedule/schedulelayout.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc::cli {
namespace {

using Cells = std::span<const std::string_view>;

constexpr std::size_t OutputChunk = 64 * 1024;

constexpr const char* ResultColumns[] = {"current",           "capacity_cables", "capacity_size", "recommended_cables",
                                         "recommended_size", "drop_percent",    "governed_by",   "error"};

std::string_view governedBy(const CalcOutcome& outcome) {
    return outcome.numbers.CapacityAdopted ? "current capacity" : "voltage drop";
}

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
        if (!out_) throw ioErrorFromErrno(errno ? errno : EIO);
    }

private:
    std::ostream& out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// Rows done and rows per second on one line of a terminal, refreshed a few times a second.
class Progress {
public:
    Progress(std::ostream& err, bool shown) : err_(err), shown_(shown) {}
    ~Progress() { clear(); }

    void rowDone(long rows) {
        if (!shown_ || rows % 256 != 0) return;
        const auto now = Clock::now();
        if (now - last_ < Refresh) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        show(std::to_string(rows) + " rows, " + std::to_string(static_cast<long>(rows / seconds)) + " rows/s");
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
        err_ << line << std::flush;
    }

    std::ostream& err_;
    bool shown_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = start_;
    std::size_t width_ = 0;
};

// Text cells go into their fields as typed, as a text option does.
struct TextColumn {
    ScheduleColumn column;
    std::string MainFields::*field;
};
constexpr TextColumn TextColumns[] = {
    {ScheduleColumn::Project, &MainFields::projectname}, {ScheduleColumn::Power, &MainFields::power},
    {ScheduleColumn::Distance, &MainFields::dist1},      {ScheduleColumn::Voltage, &MainFields::voltage1},
    {ScheduleColumn::Drop, &MainFields::DU1},            {ScheduleColumn::Pf, &MainFields::pf1},
    {ScheduleColumn::Gf, &MainFields::gf1},              {ScheduleColumn::Tf, &MainFields::tf1},
};

// Choice cells are read and applied as --supply, --laying and --cable are.
struct ChoiceColumn {
    ScheduleColumn column;
    std::optional<int> Options::*option;
    std::optional<int> (*parse)(std::string_view);
};
constexpr ChoiceColumn ChoiceColumns[] = {
    {ScheduleColumn::Supply, &Options::supply, supplyIndex},
    {ScheduleColumn::Laying, &Options::laying, layingIndex},
    {ScheduleColumn::Cable, &Options::cable, integerText},
};

// A column of ours and where its cell is in this schedule's rows.
template <typename Column>
struct Bound {
    const Column* column;
    std::size_t cell;
};

// One row sized as cablesize sizes the same fields given as options.
class RowSizer {
public:
    explicit RowSizer(const ScheduleLayout& layout) {
        for (const auto& text : TextColumns) {
            if (const auto at = layout.index(text.column)) texts_.push_back({&text, *at});
            else startTexts_.push_back(text.field);
        }
        for (const auto& choice : ChoiceColumns)
            if (const auto at = layout.index(choice.column)) choices_.push_back({&choice, *at});
    }

    // Sizes a row; false when it failed, with the failure's text in `failure`.
    bool size(Cells row) {
        failure_.clear();
        try {
            startFields();
            for (const auto& [text, cell] : texts_) (fields_.*text->field).assign(row[cell]);
            for (const auto field : startTexts_) fields_.*field = start_.*field;
            const bool readable = takeChoices(row);
            applyChoices(options_, fields_);
            if (!readable) return false;
            runCalculate(fields_, outcome_);
        } catch (const Error& e) {
            failure_ = errorBoxText(e.what());
            return false;
        }
        if (outcome_.kind == OutcomeKind::Message) failure_ = outcome_.text;
        if (outcome_.kind == OutcomeKind::Error) failure_ = errorBoxText(outcome_.text);
        return outcome_.kind == OutcomeKind::Success;
    }

    const MainFields& fields() const { return fields_; }
    const CalcOutcome& outcome() const { return outcome_; }
    const std::string& failure() const { return failure_; }

private:
    // A fresh window over the last row's fields, reusing their buffers: the edits empty (the
    // inputs then take their cells or start texts) and the selections as at start. Only a
    // change of supply changes the cable list.
    void startFields() {
        clearEdits(fields_);
        if (fields_.Supply != start_.Supply) fields_.cables = start_.cables;
        fields_.Supply = start_.Supply;
        fields_.location = start_.location;
        fields_.ListBox1 = start_.ListBox1;
    }

    // The choice cells as options; an empty one is left out. False for one that cannot be read.
    bool takeChoices(Cells row) {
        for (const auto& choice : ChoiceColumns) (options_.*choice.option).reset();
        for (const auto& [choice, cell] : choices_) {
            const std::string_view text = row[cell];
            if (text.empty()) continue;
            auto& option = options_.*choice->option;
            option = choice->parse(text);
            if (!option && failure_.empty())
                failure_ = std::string(scheduleColumnName(choice->column)) + ": not an index or a known name: " +
                           std::string(text);
        }
        return failure_.empty();
    }

    std::vector<Bound<TextColumn>> texts_;                // in the schedule
    std::vector<std::string MainFields::*> startTexts_;  // not in it: their start texts
    std::vector<Bound<ChoiceColumn>> choices_;
    Options options_;
    const MainFields start_;
    MainFields fields_;
    CalcOutcome outcome_;
    std::string failure_;
};

// Writes one line: the record's cells, then more cells. Room for the longest possible line is
// taken first, then each cell goes straight in.
void appendCsvLine(Output& out, const CsvRecord& record, Cells then) {
    std::size_t room = csvRecordRoom(record) + 1;
    for (const auto cell : then) room += csvCellRoom(cell.size()) + 1;
    char* p = writeCsvRecord(out.room(room), record);
    for (const auto cell : then) {
        p = writeCsvCell(p, cell);
        *p++ = ',';
    }
    p[-1] = '\n';  // a record has at least one cell, so the last comma is there to replace
    out.commit(p);
}

using ResultCells = std::array<std::string_view, std::size(ResultColumns)>;

void appendCsvHeader(Output& out, const CsvRecord& header) {
    ResultCells results;
    std::copy(std::begin(ResultColumns), std::end(ResultColumns), results.begin());
    appendCsvLine(out, header, results);
}

void appendCsvResult(Output& out, const CsvRecord& row, const RowSizer& sizer, bool sized) {
    const MainFields& f = sizer.fields();
    const ResultCells results =
        sized ? ResultCells{f.current, f.tnum1, f.tcross1, f.vnum1, f.vcross1, f.DU2, governedBy(sizer.outcome()), ""}
              : ResultCells{"", "", "", "", "", "", "", sizer.failure()};
    appendCsvLine(out, row, results);
}

void appendJsonResult(Output& out, long rowNumber, const RowSizer& sizer, bool sized) {
    nlohmann::ordered_json doc{{"row", rowNumber}, {"fields", fieldsJson(sizer.fields())}};
    if (sized) doc["result"] = resultJson(sizer.outcome());
    else doc["error"] = sizer.failure();
    out.append(doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    out.append("\n");
}

}  // namespace

int runBatch(const std::string& file, const std::string& format, std::ostream& out, std::ostream& err) {
    const bool csv = format != "jsonl";
    Output output(out);
    Progress progress(err, ::isatty(STDERR_FILENO) == 1);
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
        if (csv) appendCsvHeader(output, record);

        RowSizer sizer(layout);
        long rows = 0;
        bool anyFailed = false;
        while (reader.next(record)) {
            const bool sized = sizer.size(record.cells);
            anyFailed = anyFailed || !sized;
            ++rows;
            if (csv) appendCsvResult(output, record, sizer, sized);
            else appendJsonResult(output, rows, sizer, sized);
            progress.rowDone(rows);
        }
        output.flush();
        progress.clear();
        return anyFailed ? Rejected : Success;
    } catch (const Error& e) {
        try {
            output.flush();  // the rows done before the failure
        } catch (const Error&) {
        }
        progress.clear();
        return reportFailure(err, errorBoxText(e.what()), Failed);
    }
}

}  // namespace cablecalc::cli

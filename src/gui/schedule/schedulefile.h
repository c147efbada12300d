#pragma once
// The schedule file as the window holds it: the header, the rows' cells as read, and how the
// file wrote its lines. Read through the core's CSV reader, in steps so that a window can
// show progress and stop; written whole through the file layer's atomic replace.

#include "core/schedule/csvreader.h"
#include "core/schedule/packedcells.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cablecalc {

struct ScheduleTable {
    std::vector<std::string> header;
    std::vector<PackedCells> rows;  // header.size() cells each
    bool byteOrderMark = false;
    bool crlf = false;
    char separator = ',';    // ';' when the header line is separated so
    char decimalMark = '.';  // ',' in a ';' file: its numbers' decimal commas
};

// The columns a new schedule starts with: the schedule format's own, in its order.
ScheduleTable newScheduleTable();

class ScheduleLoader {
public:
    // Opens the file; throws IoError.
    explicit ScheduleLoader(const std::string& path);
    ~ScheduleLoader();
    ScheduleLoader(const ScheduleLoader&) = delete;
    ScheduleLoader& operator=(const ScheduleLoader&) = delete;

    // Reads up to `rows` more rows; true once the whole file is read. Throws MalformedCsv
    // (naming the line) or IoError; nothing read is then of use.
    bool step(std::size_t rows);
    // Share of the file's bytes read, 0 to 1.
    double progress() const;
    ScheduleTable take() { return std::move(table_); }
    // The header and line format once the first step is done, and the rows read so far.
    const ScheduleTable& table() const { return table_; }
    // The rows read since the last call, moved out.
    std::vector<PackedCells> takeRows() { return std::exchange(table_.rows, {}); }

private:
    struct Input;
    std::unique_ptr<Input> input_;
    std::unique_ptr<CsvReader> reader_;
    ScheduleTable table_;
    bool headerRead_ = false;
};

// Reads a whole file at once.
ScheduleTable readSchedule(const std::string& path);

// The file's bytes: quoted only where needed, the file's line ends and byte-order mark.
std::string scheduleText(const ScheduleTable& table);
// Replaces the file at `path` whole; throws IoError, leaving the old file as it was.
void writeSchedule(const std::string& path, const ScheduleTable& table);
// The sized schedule as an .xlsx workbook at `path`, as cablesize --batch --format xlsx writes
// it; put in place in one rename. Throws IoError or Error, leaving any old file as it was.
void writeScheduleWorkbook(const std::string& path, const ScheduleTable& table);

}  // namespace cablecalc

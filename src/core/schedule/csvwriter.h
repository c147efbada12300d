#pragma once
// Writing CSV cells: quoted only where needed.

#include "core/schedule/csvreader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace cablecalc {

// Room a cell may take once written: every byte a doubled quote, and the two quotes around.
constexpr std::size_t csvCellRoom(std::size_t size) { return 2 * size + 2; }

// Writes a cell at `out`, in quotes with its quotes doubled when it holds the separator, a
// quote or a line break; returns the end. `out` must have csvCellRoom(cell.size()) bytes.
char* writeCsvCell(char* out, std::string_view cell, char separator = ',');

// Room a record may take once written, with the separator after each cell.
std::size_t csvRecordRoom(const CsvRecord& record);

// Writes a record's cells as read, each followed by its separator; returns the end. `out` must have
// csvRecordRoom(record) bytes.
char* writeCsvRecord(char* out, const CsvRecord& record);

// The same, appended to a string.
void appendCsvCell(std::string& out, std::string_view cell, char separator = ',');

}  // namespace cablecalc

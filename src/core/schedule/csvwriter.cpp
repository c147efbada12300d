/*
 * Writes CSV into buffers the caller sizes with the room functions, quoting a cell only when it
 * holds the separator, a quote or a line break. Records are copied straight out of the reader's
 * buffer, where each cell is followed by its separator, so each run of unquoted cells goes over in
 * one block.
 */
#include "core/schedule/csvwriter.h"

#include "core/schedule/csvbytes.h"

#include <algorithm>

namespace cablecalc {

char* writeCsvCell(char* out, std::string_view cell, char separator) {
    // Copied as it is, which is nearly always right; written again in quotes when not.
    const CsvByteTable& kinds = csvByteKinds(separator);
    bool special = false;
    // Copies the cell as it stands while checking each byte against the table; if a special byte
    // turns up, the quoted form below is written over those same bytes, which the required room
    // allows.
    for (std::size_t i = 0; i < cell.size(); ++i) {
        out[i] = cell[i];
        special |= kinds[static_cast<unsigned char>(cell[i])] != CsvOrdinary;
    }
    if (!special) return out + cell.size();
    *out++ = '"';
    for (const char ch : cell) {
        if (ch == '"') *out++ = '"';
        *out++ = ch;
    }
    *out++ = '"';
    return out;
}

std::size_t csvRecordRoom(const CsvRecord& record) {
    std::size_t room = 0;
    for (const auto cell : record.cells) room += csvCellRoom(cell.size()) + 1;
    return room;
}

char* writeCsvRecord(char* out, const CsvRecord& record) {
    const auto& cells = record.cells;
    for (std::size_t i = 0; i < cells.size();) {
        if (record.quote[i]) {
            out = writeCsvCell(out, cells[i++], record.separator);
            *out++ = record.separator;
            continue;
        }
        // A run of cells that need no quotes, and the commas after them, copied at once.
        std::size_t end = i + 1;
        while (end < cells.size() && !record.quote[end]) ++end;
        const char* from = cells[i].data();
        // One past the last cell of the run is the separator the reader stored there, so a single
        // copy takes every cell and separator: cells a, b, "x,y" copy "a,b," in one block, then
        // quote the third.
        const char* to = cells[end - 1].data() + cells[end - 1].size() + 1;
        out = std::copy(from, to, out);
        i = end;
    }
    return out;
}

void appendCsvCell(std::string& out, std::string_view cell, char separator) {
    const std::size_t old = out.size();
    out.resize(old + csvCellRoom(cell.size()));
    out.resize(static_cast<std::size_t>(writeCsvCell(out.data() + old, cell, separator) - out.data()));
}

}  // namespace cablecalc

// The schedule reading path over any bytes, cut into pieces of any size: every record as wide
// as the header, lines never going back, each row written and read back unchanged, and sized;
// and the records and the fault are the same when the bytes come one at a time.

#include "core/calculate.h"
#include "core/schedule/csvreader.h"
#include "core/schedule/csvwriter.h"
#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulelayout.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace cablecalc;

namespace {

CsvReader::Source serve(const std::string& text, std::size_t& pos, std::size_t step) {
    return [&text, &pos, step](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, step, text.size() - pos});
        std::memcpy(buffer, text.data() + pos, n);
        pos += n;
        return n;
    };
}

// A row written as CSV, cell by cell or whole, reads back as the same cells.
void checkRoundTrip(const CsvRecord& record) {
    const auto cells = record.cells;
    const char separator = record.separator;
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        appendCsvCell(line, cells[i], separator);
        line += separator;
    }
    std::string whole(csvRecordRoom(record), '\0');
    whole.resize(static_cast<std::size_t>(writeCsvRecord(whole.data(), record) - whole.data()));
    if (whole != line) std::abort();
    if (cells.size() == 1 && cells[0].empty()) return;  // that is a blank line, which is skipped
    line.back() = '\n';
    // A header line of plain cells ahead of it tells the separator; a mark of its own, so a
    // cell's leading mark stays the cell's.
    std::string header(cells.size(), 'h');
    for (std::size_t i = 1; i < header.size(); i += 2) header.insert(i, 1, separator);
    if (separator == ';' && cells.size() == 1) return;  // one cell alone reads with commas
    line.insert(0, "\xEF\xBB\xBF" + header + "\n");
    std::size_t pos = 0;
    CsvReader reader(serve(line, pos, line.size()));
    CsvRecord back;
    if (!reader.next(back) || !reader.next(back) || back.cells.size() != cells.size()) std::abort();
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (back.cells[i] != cells[i]) std::abort();
    if (reader.next(back)) std::abort();
}

const std::pair<ScheduleColumn, std::string MainFields::*> TextColumns[] = {
    {ScheduleColumn::Project, &MainFields::projectname},
    {ScheduleColumn::Power, &MainFields::power},
    {ScheduleColumn::Distance, &MainFields::dist1},
    {ScheduleColumn::Voltage, &MainFields::voltage1},
    {ScheduleColumn::Drop, &MainFields::DU1},
    {ScheduleColumn::Pf, &MainFields::pf1},
    {ScheduleColumn::Gf, &MainFields::gf1},
    {ScheduleColumn::Tf, &MainFields::tf1},
};

// Everything the reader gives for `text` arriving `step` bytes at a time in chunks of `chunk`;
// `faulted` says whether it refused the text (a cell may hold the words of the refusal too).
std::string readAll(const std::string& text, std::size_t step, std::size_t chunk, bool* faulted = nullptr) {
    std::size_t pos = 0;
    CsvReader reader(serve(text, pos, step), chunk);
    std::string seen;
    try {
        CsvRecord record;
        while (reader.next(record)) {
            seen += std::to_string(record.line) + ':';
            for (const auto cell : record.cells) seen += std::to_string(cell.size()) + ':' + std::string(cell);
            seen += '\n';
        }
    } catch (const MalformedCsv& e) {
        seen += e.what();
        if (faulted) *faulted = true;
    }
    return seen;
}

// The document keeps every byte: read whole and saved unedited, the same bytes; with its first
// row's cells edited, they read back as written. It refuses exactly what the reader refuses.
void checkDocument(const std::string& text, bool readerFaulted) {
    std::optional<ScheduleDocument> doc;
    try {
        doc.emplace(ScheduleDocument::fromBytes(text));
    } catch (const MalformedCsv&) {
        return;
    }
    if (readerFaulted || doc->bytes() != text) std::abort();
    if (doc->rowCount() == 0) return;
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < doc->columnCount(); ++c) {
        cells.push_back(std::string(doc->cell(0, c)) + (c % 2 ? "\"," : "; \n"));
        doc->setCell(0, c, cells.back());
    }
    const ScheduleDocument back = ScheduleDocument::fromBytes(doc->bytes());
    if (back.rowCount() != doc->rowCount()) std::abort();
    for (std::size_t c = 0; c < cells.size(); ++c)
        if (back.cell(0, c) != cells[c]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t step = data[0] % 16 + 1;  // how the input arrives
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool faulted = false;
    const std::string seen = readAll(text, step, 3 + data[0] % 61, &faulted);
    if (seen != readAll(text, 1, 3)) std::abort();
    checkDocument(text, faulted);
    std::size_t pos = 0;
    CsvReader reader(serve(text, pos, step), 3 + data[0] % 61);
    try {
        CsvRecord record;
        if (!reader.next(record)) return 0;
        const std::size_t width = record.cells.size();
        long line = record.line;
        const ScheduleLayout layout(record.cells, record.line);
        checkRoundTrip(record);
        while (reader.next(record)) {
            if (record.cells.size() != width || record.line <= line) std::abort();
            line = record.line;
            checkRoundTrip(record);
            MainFields fields;
            for (const auto& [column, field] : TextColumns)
                if (const auto cell = layout.cell(record.cells, column)) fields.*field = *cell;
            fields.ListBox1 = 0;
            runCalculate(fields);
        }
    } catch (const MalformedCsv& e) {
        if (e.line() < 1) std::abort();
    }
    return 0;
}

#include "gui/schedule/schedulefile.h"

#include "core/fileio.h"
#include "core/fileio.h"
#include "core/schedule/csvwriter.h"
#include "core/schedule/rowsizer.h"
#include "core/schedule/schedulelayout.h"
#include "core/schedule/scheduleworkbook.h"

#include <fcntl.h>

#include <algorithm>
#include <filesystem>

namespace cablecalc {

struct ScheduleLoader::Input {
    FileDescriptor fd;
    double size = 0;
    double read = 0;
    bool first = true;
};

ScheduleTable newScheduleTable() {
    ScheduleTable table;
    for (std::size_t c = 0; c < NewScheduleColumnCount; ++c)
        table.header.emplace_back(scheduleColumnName(static_cast<ScheduleColumn>(c)));
    return table;
}

ScheduleLoader::ScheduleLoader(const std::string& path) : input_(std::make_unique<Input>()) {
    checkFileName(path);
    input_->fd = openFile(path, O_RDONLY);
    input_->size = static_cast<double>(fileStatus(input_->fd.get()).st_size);
    reader_ = std::make_unique<CsvReader>([this](char* buffer, std::size_t size) {
        const std::size_t got = readSome(input_->fd.get(), buffer, size);
        if (input_->first && got > 0) {
            // How the file writes its lines and whether it starts with a byte-order mark,
            // so that saving writes them the same way.
            input_->first = false;
            const std::string_view bytes(buffer, got);
            table_.byteOrderMark = bytes.starts_with("\xEF\xBB\xBF");
            const auto lf = bytes.find('\n');
            table_.crlf = lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r';
        }
        input_->read += static_cast<double>(got);
        return got;
    });
}

ScheduleLoader::~ScheduleLoader() = default;

bool ScheduleLoader::step(std::size_t rows) {
    CsvRecord record;
    if (!headerRead_) {
        if (!reader_->next(record)) throw MalformedCsv(1, "no header row");
        const ScheduleLayout layout(record.cells, record.line);  // refuses a column named twice
        table_.header.assign(record.cells.begin(), record.cells.end());
        table_.separator = record.separator;
        table_.decimalMark = record.separator == ';' ? ',' : '.';
        headerRead_ = true;
    }
    for (std::size_t n = 0; n < rows; ++n) {
        if (!reader_->next(record)) {
            table_.rows.shrink_to_fit();
            return true;
        }
        table_.rows.emplace_back(record.cells).shrink();
    }
    return false;
}

double ScheduleLoader::progress() const {
    return input_->size > 0 ? std::min(1.0, input_->read / input_->size) : 0.0;
}

ScheduleTable readSchedule(const std::string& path) {
    ScheduleLoader loader(path);
    while (!loader.step(65536)) {
    }
    return loader.take();
}

std::string scheduleText(const ScheduleTable& table) {
    const std::string_view lineEnd = table.crlf ? "\r\n" : "\n";
    std::string text = table.byteOrderMark ? "\xEF\xBB\xBF" : "";
    const auto appendLine = [&](const auto& cells) {
        bool first = true;
        for (const auto& cell : cells) {
            if (!first) text += table.separator;
            first = false;
            appendCsvCell(text, cell, table.separator);
        }
        text += lineEnd;
    };
    appendLine(table.header);
    std::vector<std::string_view> cells;
    for (const auto& row : table.rows) {
        row.unpack(cells);
        appendLine(cells);
    }
    return text;
}

void writeSchedule(const std::string& path, const ScheduleTable& table) { replaceFile(path, scheduleText(table)); }

void writeScheduleWorkbook(const std::string& path, const ScheduleTable& table) {
    checkFileName(path);
    const std::vector<std::string_view> header(table.header.begin(), table.header.end());
    const ScheduleLayout layout(header);
    ScheduleRowSizer sizer(layout, table.decimalMark);
    // Written beside its place, so that the finished workbook goes there in one rename.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    ScheduleWorkbook book(folder.empty() ? std::string(".") : folder, header, table.decimalMark);
    std::vector<std::string_view> cells;
    for (const auto& row : table.rows) {
        row.unpack(cells);
        sizer.size(cells);
        book.addRow(cells, sizer);
    }
    book.finishAs(path);
}

}  // namespace cablecalc

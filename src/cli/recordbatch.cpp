/*
 * Copies each record's cells into one byte string, each cell followed by the separator, and
 * rebuilds records as views into that string. ends_ runs across all records, and firsts_ indexes
 * into both ends_ and quote_, so a record's cells run from its first entry to the next record's
 * first.
 */
#include "cli/recordbatch.h"

namespace cablecalc::cli {

void RecordBatch::add(const CsvRecord& record) {
    firsts_.push_back(ends_.size());
    lines_.push_back(record.line);
    separator_ = record.separator;
    for (const std::string_view cell : record.cells) {
        bytes_ += cell;
        ends_.push_back(bytes_.size());
        bytes_ += record.separator;
    }
    quote_.insert(quote_.end(), record.quote.begin(), record.quote.end());
}

void RecordBatch::clear() {
    bytes_.clear();
    ends_.clear();
    quote_.clear();
    firsts_.clear();
    lines_.clear();
}

CsvRecord RecordBatch::record(std::size_t i, std::vector<std::string_view>& cells) const {
    const std::size_t first = firsts_[i];
    const std::size_t last = i + 1 < firsts_.size() ? firsts_[i + 1] : ends_.size();
    cells.clear();
    for (std::size_t c = first; c < last; ++c) {
        // A cell starts one past the previous cell's end, skipping its separator. For example,
        // cells "a" and "bc" give bytes "a,bc," and ends 1 and 4, so the second cell starts at 2.
        const std::size_t begin = c == 0 ? 0 : ends_[c - 1] + 1;
        cells.emplace_back(bytes_.data() + begin, ends_[c] - begin);
    }
    CsvRecord record;
    record.cells = cells;
    record.quote = std::span<const unsigned char>(quote_).subspan(first, last - first);
    record.line = lines_[i];
    record.separator = separator_;
    return record;
}

}  // namespace cablecalc::cli

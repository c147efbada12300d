#pragma once
// Records copied out of the reader's buffer, so that they can be sized on another thread
// while the reader goes on.

#include "core/schedule/csvreader.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc::cli {

class RecordBatch {
public:
    void add(const CsvRecord& record);
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    void clear();  // keeps the room taken
    std::size_t bytes() const { return bytes_.size(); }

    // Record `i`, its cells placed in `cells`: valid while the batch and `cells` are unchanged.
    CsvRecord record(std::size_t i, std::vector<std::string_view>& cells) const;

private:
    std::string bytes_;                 // every cell with the separator after it, as the reader holds a line
    std::vector<std::size_t> ends_;     // per cell: its end in bytes_
    std::vector<unsigned char> quote_;  // per cell, as read
    std::vector<std::size_t> firsts_;   // per record: its first cell
    std::vector<long> lines_;
    char separator_ = ',';
};

}  // namespace cablecalc::cli

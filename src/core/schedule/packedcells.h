#pragma once
// Cells packed into one string, each cell after its length: a schedule of 100,000 rows then
// costs one allocation per row (or none) instead of one per cell.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

// Appends a cell to `bytes`: its length in 7-bit groups, low first, then its bytes.
inline void appendPackedCell(std::string& bytes, std::string_view cell) {
    std::size_t size = cell.size();
    while (size >= 0x80) {
        bytes.push_back(static_cast<char>((size & 0x7f) | 0x80));
        size >>= 7;
    }
    bytes.push_back(static_cast<char>(size));
    bytes.append(cell);
}

// The cell packed at `at` in `bytes`; `at` moves past it.
inline std::string_view nextPackedCell(std::string_view bytes, std::size_t& at) {
    std::size_t size = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        size |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) break;
    }
    const std::string_view text = bytes.substr(at, size);
    at += size;
    return text;
}

class PackedCells {
public:
    void assign(std::span<const std::string_view> cells) {
        bytes_.clear();
        for (const auto cell : cells) append(cell);
    }
    void append(std::string_view cell) { appendPackedCell(bytes_, cell); }

    // One cell; empty when the row has fewer cells.
    std::string_view cell(std::size_t index) const {
        std::size_t at = 0;
        for (std::size_t i = 0; at < bytes_.size(); ++i) {
            const std::string_view text = nextPackedCell(bytes_, at);
            if (i == index) return text;
        }
        return {};
    }
    void shrink() { bytes_.shrink_to_fit(); }

private:
    std::string bytes_;
};

}  // namespace cablecalc

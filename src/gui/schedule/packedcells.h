#pragma once
// A row's cells packed into one string, each cell after its length: a schedule of 100,000
// rows then costs one allocation per row instead of one per cell.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

class PackedCells {
public:
    PackedCells() = default;
    explicit PackedCells(std::span<const std::string_view> cells) { assign(cells); }

    void assign(std::span<const std::string_view> cells) {
        bytes_.clear();
        for (const auto cell : cells) append(cell);
    }
    void append(std::string_view cell) {
        std::size_t size = cell.size();
        while (size >= 0x80) {  // the length in 7-bit groups, low first
            bytes_.push_back(static_cast<char>((size & 0x7f) | 0x80));
            size >>= 7;
        }
        bytes_.push_back(static_cast<char>(size));
        bytes_.append(cell);
    }

    // The cells into `out` (cleared first), viewing this row's bytes.
    void unpack(std::vector<std::string_view>& out) const {
        out.clear();
        for (std::size_t at = 0; at < bytes_.size();) out.push_back(next(at));
    }
    // One cell; empty when the row has fewer cells.
    std::string_view cell(std::size_t index) const {
        std::size_t at = 0;
        for (std::size_t i = 0; at < bytes_.size(); ++i) {
            const std::string_view text = next(at);
            if (i == index) return text;
        }
        return {};
    }
    std::size_t count() const {
        std::size_t n = 0;
        for (std::size_t at = 0; at < bytes_.size(); ++n) next(at);
        return n;
    }
    // A copy with one cell replaced.
    PackedCells with(std::size_t index, std::string_view text) const {
        std::vector<std::string_view> cells;
        unpack(cells);
        if (index < cells.size()) cells[index] = text;
        PackedCells out;
        out.bytes_.reserve(bytes_.size() + text.size());
        out.assign(cells);
        return out;
    }
    void shrink() { bytes_.shrink_to_fit(); }
    std::size_t heapBytes() const { return bytes_.capacity(); }

private:
    std::string_view next(std::size_t& at) const {
        std::size_t size = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(bytes_[at++]);
            size |= static_cast<std::size_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) break;
        }
        const std::string_view text(bytes_.data() + at, size);
        at += size;
        return text;
    }

    std::string bytes_;
};

}  // namespace cablecalc

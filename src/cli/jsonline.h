#pragma once
// Compact JSON text written straight into a string, byte for byte as nlohmann's dump(-1) with
// invalid UTF-8 replaced writes the same values: no tree per line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc::cli {

// A key of any text, escaped once: a carried column's name, met on every line.
class JsonKey {
public:
    explicit JsonKey(std::string_view name);
    std::string_view text() const { return text_; }  // quoted and escaped, with the colon

private:
    std::string text_;
};

// The keys given as text are this program's own names, plain ASCII: written as they are.
class JsonLine {
public:
    // Starts a new line: the text is emptied and the outermost object opened.
    void start();
    // Closes the outermost object; the text is then one whole JSON object.
    void finish();
    std::string_view text() const { return {buffer_.data(), size_}; }

    void beginObject(std::string_view key);
    void endObject();

    void member(std::string_view key, std::string_view value);
    void member(std::string_view key, const char* value) { member(key, std::string_view(value)); }
    void member(std::string_view key, const std::string& value) { member(key, std::string_view(value)); }
    void member(std::string_view key, bool value);
    void member(std::string_view key, std::nullptr_t);
    void member(std::string_view key, int value) { member(key, static_cast<long>(value)); }
    void member(std::string_view key, long value);
    void member(std::string_view key, double value);
    void member(std::string_view key, const std::optional<double>& value);
    void member(std::string_view key, const std::optional<std::string>& value);
    void member(std::string_view key, const std::vector<std::string>& values);
    void member(const JsonKey& key, std::string_view value);

private:
    void key(std::string_view key);
    void string(std::string_view text);
    void escaped(std::string_view text);
    friend class JsonKey;

    // Room for `size` more bytes at the end, written through the pointer and then kept with
    // done(): each piece goes in with one copy, a line's buffer taken once and reused.
    char* room(std::size_t size) {
        if (size_ + size > buffer_.size()) grow(size);
        return buffer_.data() + size_;
    }
    void done(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.data()); }
    void grow(std::size_t size);

    std::vector<char> buffer_;
    std::size_t size_ = 0;
    bool first_ = true;  // no member yet in the innermost open object

    // Doubles written lately, by their bits, with their text: a row writes some twice (its drop
    // percent) and rows share many (the permitted drop), each worked out once.
    struct Written {
        std::uint64_t bits = 0;
        std::size_t size = 0;  // 0: none yet
        std::array<char, 32> text{};
    };
    std::array<Written, 16> written_{};
};

}  // namespace cablecalc::cli

#include "cli/jsonline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace cablecalc::cli {

namespace {

// Room for a long's digits and sign.
constexpr std::size_t NumberRoom = 32;

// The bytes a JSON string holds as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> Plain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// The escapes JSON has a short form for; nullptr for the others.
const char* shortEscapeOf(char c) {
    switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\f': return "\\f";
        case '\r': return "\\r";
        default: return nullptr;
    }
}

// Copies of a fixed size are a move or two, not a call: most keys and cells are short.
char* put(char* at, std::string_view text) {
    const char* from = text.data();
    const std::size_t n = text.size();
    if (n >= 8 && n <= 16) {
        std::memcpy(at, from, 8);
        std::memcpy(at + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(at, from, 4);
        std::memcpy(at + n - 4, from + n - 4, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) at[i] = from[i];
    } else {
        std::memcpy(at, from, n);
    }
    return at + n;
}

// Whether every byte is plain, eight at a time: none below a space or past ASCII, no quote, no backslash.
bool allPlain(std::string_view text) {
    constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
    const auto hasZero = [](std::uint64_t x) { return ((x - Ones) & ~x & Highs) != 0; };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, text.data() + i, 8);
        if ((x & Highs) != 0 || ((x - 0x20 * Ones) & Highs) != 0 || hasZero(x ^ ('"' * Ones)) ||
            hasZero(x ^ ('\\' * Ones)))
            return false;
    }
    for (; i < text.size(); ++i)
        if (!Plain[static_cast<unsigned char>(text[i])]) return false;
    return true;
}

}  // namespace

void JsonLine::grow(std::size_t size) { buffer_.resize(std::max(size_ + size, 2 * buffer_.size())); }

void JsonLine::start() {
    size_ = 0;
    *room(1) = '{';
    size_ = 1;
    first_ = true;
}

void JsonLine::finish() {
    *room(1) = '}';
    ++size_;
}

void JsonLine::beginObject(std::string_view name) {
    key(name);
    *room(1) = '{';
    ++size_;
    first_ = true;
}

void JsonLine::endObject() {
    *room(1) = '}';
    ++size_;
    first_ = false;
}

void JsonLine::key(std::string_view name) {
    char* at = room(name.size() + 4);
    if (!first_) *at++ = ',';
    first_ = false;
    *at++ = '"';
    at = put(at, name);
    *at++ = '"';
    *at++ = ':';
    done(at);
}

void JsonLine::string(std::string_view text) {
    if (!allPlain(text)) return escaped(text);
    char* at = room(text.size() + 2);
    *at++ = '"';
    at = put(at, text);
    *at++ = '"';
    done(at);
}

// As nlohmann writes it: ASCII with its short escapes, other control bytes as \u00xx; a text
// with bytes past ASCII (UTF-8 to check, invalid bytes to replace) written by nlohmann itself.
void JsonLine::escaped(std::string_view text) {
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        const std::string json = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        done(put(room(json.size()), json));
        return;
    }
    char* at = room(6 * text.size() + 2);
    *at++ = '"';
    for (const char c : text) {
        const char* shortEscape = shortEscapeOf(c);
        if (shortEscape) {
            at = put(at, shortEscape);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char Hex[] = "0123456789abcdef";
            at = put(at, "\\u00");
            *at++ = Hex[(c >> 4) & 0xf];
            *at++ = Hex[c & 0xf];
        } else {
            *at++ = c;
        }
    }
    *at++ = '"';
    done(at);
}

JsonKey::JsonKey(std::string_view name) {
    JsonLine line;
    line.string(name);
    text_ = std::string(line.text()) + ':';
}

void JsonLine::member(const JsonKey& name, std::string_view value) {
    char* at = room(name.text().size() + 1);
    if (!first_) *at++ = ',';
    first_ = false;
    done(put(at, name.text()));
    string(value);
}

void JsonLine::member(std::string_view name, std::string_view value) {
    key(name);
    string(value);
}

void JsonLine::member(std::string_view name, bool value) {
    key(name);
    done(put(room(5), value ? "true" : "false"));
}

void JsonLine::member(std::string_view name, std::nullptr_t) {
    key(name);
    done(put(room(4), "null"));
}

void JsonLine::member(std::string_view name, long value) {
    key(name);
    char* at = room(NumberRoom);
    done(std::to_chars(at, at + NumberRoom, value).ptr);
}

// The shortest form that reads back, as nlohmann writes it; not finite is null.
void JsonLine::member(std::string_view name, double value) {
    if (!std::isfinite(value)) return member(name, nullptr);
    key(name);
    const auto bits = std::bit_cast<std::uint64_t>(value);
    Written& known = written_[(bits * 0x9E3779B97F4A7C15) >> 60];
    if (known.size == 0 || known.bits != bits) {
        known.bits = bits;
        known.size = static_cast<std::size_t>(
            nlohmann::detail::to_chars(known.text.data(), known.text.data() + known.text.size(), value) -
            known.text.data());
    }
    done(put(room(known.size), {known.text.data(), known.size}));
}

void JsonLine::member(std::string_view name, const std::optional<double>& value) {
    if (value) return member(name, *value);
    member(name, nullptr);
}

void JsonLine::member(std::string_view name, const std::optional<std::string>& value) {
    if (value) return member(name, std::string_view(*value));
    member(name, nullptr);
}

void JsonLine::member(std::string_view name, const std::vector<std::string>& values) {
    key(name);
    *room(1) = '[';
    ++size_;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            *room(1) = ',';
            ++size_;
        }
        string(values[i]);
    }
    *room(1) = ']';
    ++size_;
}

}  // namespace cablecalc::cli

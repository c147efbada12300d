#include "cli/jsonline.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace cablecalc::cli {

void JsonLine::start() {
    text_.assign(1, '{');
    first_ = true;
}

void JsonLine::finish() { text_ += '}'; }

void JsonLine::beginObject(std::string_view name) {
    key(name);
    text_ += '{';
    first_ = true;
}

void JsonLine::endObject() {
    text_ += '}';
    first_ = false;
}

void JsonLine::key(std::string_view name) {
    if (!first_) text_ += ',';
    first_ = false;
    text_ += '"';
    text_ += name;
    text_ += "\":";
}

namespace {

// The bytes a JSON string holds as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> Plain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

}  // namespace

// Anything not plain (escapes, UTF-8 to check, invalid bytes to replace) is written as
// nlohmann writes it.
void JsonLine::string(std::string_view text) {
    for (const char c : text) {
        if (!Plain[static_cast<unsigned char>(c)]) {
            text_ += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
    }
    text_ += '"';
    text_ += text;
    text_ += '"';
}

JsonKey::JsonKey(std::string_view name) {
    JsonLine line;
    line.string(name);
    text_ = line.text() + ':';
}

void JsonLine::member(const JsonKey& name, std::string_view value) {
    if (!first_) text_ += ',';
    first_ = false;
    text_ += name.text();
    string(value);
}

void JsonLine::member(std::string_view name, std::string_view value) {
    key(name);
    string(value);
}

void JsonLine::member(std::string_view name, bool value) {
    key(name);
    text_ += value ? "true" : "false";
}

void JsonLine::member(std::string_view name, std::nullptr_t) {
    key(name);
    text_ += "null";
}

void JsonLine::member(std::string_view name, long value) {
    key(name);
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text_.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

// The shortest form that reads back, as nlohmann writes it; not finite is null.
void JsonLine::member(std::string_view name, double value) {
    key(name);
    if (!std::isfinite(value)) {
        text_ += "null";
        return;
    }
    std::array<char, 64> digits{};
    const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    text_.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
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
    text_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text_ += ',';
        string(values[i]);
    }
    text_ += ']';
}

}  // namespace cablecalc::cli

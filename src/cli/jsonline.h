#pragma once
// Compact JSON text written straight into a string, byte for byte as nlohmann's dump(-1) with
// invalid UTF-8 replaced writes the same values: no tree per line.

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
    const std::string& text() const { return text_; }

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
    friend class JsonKey;

    std::string text_;
    bool first_ = true;  // no member yet in the innermost open object
};

}  // namespace cablecalc::cli

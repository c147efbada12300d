#include "core/textfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cablecalc {
namespace {

constexpr int EndOfFileByte = 26;
constexpr std::size_t BufferSize = 64 * 1024;
constexpr std::size_t WriteChunk = 64 * 1024;

bool isBlank(int ch) { return ch >= 0 && ch <= 32; }
bool isLineEnd(int ch) { return ch == '\r' || ch == '\n'; }
bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// The decimal exponent of the leading significant digit of a validated real text
// whose digits are not all zero; saturated far beyond any double's range.
long magnitude(std::string_view mantissa, long exponent) {
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::size_t firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) return static_cast<long>(whole.size() - firstWhole) - 1 + exponent;
    if (point == std::string_view::npos) return 0;
    const std::size_t firstFraction = mantissa.find_first_not_of('0', point + 1);
    if (firstFraction == std::string_view::npos) return 0;
    return -static_cast<long>(firstFraction - point) + exponent;
}

}  // namespace

std::optional<double> parseFileReal(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (digits == 0) return std::nullopt;
    const std::string_view mantissa = text.substr(mantissaStart, i - mantissaStart);

    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t expStart = i;
        for (; i < text.size() && isDigit(text[i]); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        if (i == expStart) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    const std::string_view unsignedText = text.substr(mantissaStart);
    double value = 0;
    const auto [end, ec] = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude(mantissa, exponent) > 0) return std::nullopt;  // beyond the double range
        value = 0;                                                    // too small to hold
    } else if (ec != std::errc() || end != unsignedText.data() + unsignedText.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int32_t> parseFileInteger(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int base = 10;
    if (text.substr(i, 1) == "$") {
        base = 16;
        i += 1;
    } else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    if (i == text.size()) return std::nullopt;

    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = base == 16 ? hexValue(text[i]) : (isDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// ---- TextReader

// Opening without blocking keeps a FIFO without a writer from hanging the caller.
TextReader::TextReader(const std::string& path)
    : fd_(openFile(path, O_RDONLY | O_NONBLOCK)), buffer_(new char[BufferSize]) {
    const struct stat st = fileStatus(fd_.get());
    limited_ = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    streamLeft_ = MaxStreamBytes;
}

bool TextReader::fill() {
    if (limited_ && streamLeft_ == 0) return false;
    const std::size_t want = limited_ ? std::min(BufferSize, streamLeft_) : BufferSize;
    len_ = readSome(fd_.get(), buffer_.get(), want);
    pos_ = 0;
    if (limited_) streamLeft_ -= len_;
    return len_ > 0;
}

int TextReader::peek() {
    if (ended_) return -1;
    if (pos_ == len_ && !fill()) {
        ended_ = true;
        return -1;
    }
    const int ch = static_cast<unsigned char>(buffer_[pos_]);
    if (ch == EndOfFileByte) {
        ended_ = true;
        return -1;
    }
    return ch;
}

void TextReader::advance() { ++pos_; }

bool TextReader::atEnd() { return peek() < 0; }

// Whole runs of the buffer at a time: a long line costs no more than its bytes.
template <typename Take>
void TextReader::eachRunOfLine(Take take) {
    while (peek() >= 0) {
        const char* start = buffer_.get() + pos_;
        const char* end = buffer_.get() + len_;
        const char* stop = std::find_if(start, end, [](char ch) {
            return isLineEnd(static_cast<unsigned char>(ch)) || ch == EndOfFileByte;
        });
        take(std::string_view(start, static_cast<std::size_t>(stop - start)));
        pos_ += static_cast<std::size_t>(stop - start);
        if (stop != end) return;
    }
}

std::string TextReader::readLine(std::size_t limit) {
    std::string line;
    eachRunOfLine([&](std::string_view run) { line.append(run.substr(0, limit - line.size())); });
    skipLine();
    return line;
}

void TextReader::skipLine() {
    eachRunOfLine([](std::string_view) {});
    const int ch = peek();
    if (ch < 0) return;
    advance();
    if (ch == '\r' && peek() == '\n') advance();
}

std::optional<std::string> TextReader::readWord(std::size_t limit) {
    int ch = peek();
    while (isBlank(ch) && !isLineEnd(ch)) {
        advance();
        ch = peek();
    }
    if (ch < 0 || isLineEnd(ch)) return std::nullopt;
    std::string word;
    for (; ch >= 0 && !isBlank(ch) && word.size() < limit; ch = peek()) {
        word += static_cast<char>(ch);
        advance();
    }
    return word;
}

std::optional<double> TextReader::readRealLine() {
    if (atEnd()) return 0.0;
    const auto word = readWord(MaxRealLength);
    std::optional<double> value;
    if (word) {
        value = parseFileReal(*word);
        if (!value) throw IoError(IoErrorKind::InvalidNumericInput);
    }
    skipLine();
    return value;
}

std::int32_t TextReader::readIntegerLine() {
    const auto word = readWord(MaxIntegerLength);
    std::int32_t value = 0;
    if (word) {
        const auto parsed = parseFileInteger(*word);
        if (!parsed) throw IoError(IoErrorKind::InvalidNumericInput);
        value = *parsed;
    }
    skipLine();
    return value;
}

void TextReader::close() { fd_.close(); }

// ---- TextWriter

TextWriter::TextWriter(const std::string& path, Mode mode)
    : fd_(openFile(path, O_WRONLY | O_CREAT | O_NONBLOCK | (mode == Mode::Append ? O_APPEND : O_TRUNC))) {}

TextWriter::TextWriter(FileDescriptor fd) : fd_(std::move(fd)) {}

void TextWriter::write(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= WriteChunk) flush();
}

void TextWriter::writeLine(std::string_view text) {
    buffer_ += text;
    buffer_ += "\r\n";
    if (buffer_.size() >= WriteChunk) flush();
}

void TextWriter::flush() {
    if (!fd_) return;
    std::string pending;
    pending.swap(buffer_);  // what fails is not written again
    writeAll(fd_.get(), pending);
}

void TextWriter::sync() {
    flush();
    syncFile(fd_.get());
}

void TextWriter::close() {
    if (!fd_) return;
    flush();
    fd_.close();
}

}  // namespace cablecalc

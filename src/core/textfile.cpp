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

// Opening without blocking keeps a FIFO from hanging the caller; reads and writes
// then block as usual.
int openFile(const std::string& path, int flags) {
    checkFileName(path);
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) throwErrno(path);
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        const int err = errno;
        ::close(fd);
        throw ioErrorFromErrno(err);
    }
    return fd;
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

IoError::IoError(IoErrorKind kind, int code) : Error(ioErrorText(kind, code)), kind_(kind), code_(code) {}

std::string ioErrorText(IoErrorKind kind, int code) {
    switch (kind) {
    case IoErrorKind::FileNotFound: return "File not found";
    case IoErrorKind::InvalidFilename: return "Invalid filename";
    case IoErrorKind::TooManyOpenFiles: return "Too many open files";
    case IoErrorKind::AccessDenied: return "File access denied";
    case IoErrorKind::DiskFull: return "Disk full";
    case IoErrorKind::InvalidNumericInput: return "Invalid numeric input";
    case IoErrorKind::Other: break;
    }
    return "I/O error " + std::to_string(code);
}

IoError ioErrorFromErrno(int err) {
    switch (err) {
    case ENOENT: return IoError(IoErrorKind::FileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
    case EILSEQ: return IoError(IoErrorKind::InvalidFilename);
    case EMFILE:
    case ENFILE: return IoError(IoErrorKind::TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return IoError(IoErrorKind::AccessDenied);
    case ENOSPC:
    case EDQUOT: return IoError(IoErrorKind::DiskFull);
    default: return IoError(IoErrorKind::Other, err);
    }
}

IoError ioErrorFromErrno(int err, const std::string& path) {
    if (err == ENOENT) {
        const std::size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
        struct stat st {};
        if (::stat(folder.c_str(), &st) < 0 || !S_ISDIR(st.st_mode)) return IoError(IoErrorKind::InvalidFilename);
    }
    return ioErrorFromErrno(err);
}

void throwErrno() { throw ioErrorFromErrno(errno); }

void throwErrno(const std::string& path) {
    const int err = errno;
    throw ioErrorFromErrno(err, path);
}

void checkFileName(std::string_view name) {
    if (name.empty() || name.find_first_of("*?") != std::string_view::npos)
        throw IoError(IoErrorKind::InvalidFilename);
}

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

TextReader::TextReader(const std::string& path) : fd_(openFile(path, O_RDONLY)) {
    struct stat st {};
    limited_ = ::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    streamLeft_ = MaxStreamBytes;
}

TextReader::~TextReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool TextReader::fill() {
    if (limited_ && streamLeft_ == 0) return false;
    const std::size_t want = limited_ ? std::min(sizeof buffer_, streamLeft_) : sizeof buffer_;
    ssize_t n;
    do n = ::read(fd_, buffer_, want);
    while (n < 0 && errno == EINTR);
    if (n < 0) throwErrno();
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    if (limited_) streamLeft_ -= len_;
    return n > 0;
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

std::string TextReader::readLine() {
    std::string line;
    // Whole runs of the buffer at a time: a long line costs no more than its bytes.
    while (peek() >= 0) {
        const char* start = buffer_ + pos_;
        const char* stop = std::find_if(start, static_cast<const char*>(buffer_ + len_), [](char ch) {
            return isLineEnd(static_cast<unsigned char>(ch)) || ch == EndOfFileByte;
        });
        line.append(start, stop);
        pos_ += static_cast<std::size_t>(stop - start);
        if (stop != buffer_ + len_) break;
    }
    skipLine();
    return line;
}

void TextReader::skipLine() {
    int ch = peek();
    while (ch >= 0 && !isLineEnd(ch)) {
        advance();
        ch = peek();
    }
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

void TextReader::close() {
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) < 0 && errno != EINTR) throwErrno();
}

// ---- TextWriter

TextWriter::TextWriter(const std::string& path, Mode mode)
    : fd_(openFile(path, O_WRONLY | O_CREAT | (mode == Mode::Append ? O_APPEND : O_TRUNC))) {}

TextWriter::TextWriter(int fd) : fd_(fd) {}

TextWriter::~TextWriter() {
    if (fd_ >= 0) ::close(fd_);
}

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
    if (fd_ < 0) return;
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            buffer_.erase(0, done);
            throwErrno();
        }
        if (n == 0) {
            buffer_.erase(0, done);
            throw IoError(IoErrorKind::DiskFull);
        }
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void TextWriter::sync() {
    flush();
    if (::fsync(fd_) < 0 && errno != EINVAL && errno != EROFS) throwErrno();
}

void TextWriter::close() {
    if (fd_ < 0) return;
    flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) < 0 && errno != EINTR) throwErrno();
}

}  // namespace cablecalc

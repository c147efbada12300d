/*
 * TextReader reads through a 64 KiB buffer; peek and advance underlie every line and word read,
 * and input ends at the file's end or at byte 26. A source that is neither a regular file nor a
 * directory is capped at MaxStreamBytes in all. TextWriter gathers text in a string and writes it
 * once 64 KiB or more is pending; close writes the rest.
 */
#include "core/textfile.h"

#include "core/numtext.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>

namespace cablecalc {
namespace {

// Byte 26 (Ctrl-Z) ends the text; nothing after it is read.
constexpr int EndOfFileByte = 26;
constexpr std::size_t BufferSize = 64 * 1024;
constexpr std::size_t WriteChunk = 64 * 1024;

// Every byte from 0 to 32 counts as blank, control characters and space alike.
bool isBlank(int ch) { return ch >= 0 && ch <= 32; }
bool isLineEnd(int ch) { return ch == '\r' || ch == '\n'; }
}  // namespace

// ---- TextReader

// Opening without blocking keeps a FIFO without a writer from hanging the caller.
TextReader::TextReader(const std::string& path)
    : fd_(openFile(path, O_RDONLY | O_NONBLOCK)), buffer_(new char[BufferSize]) {
    const struct stat st = fileStatus(fd_.get());
    // Only streams are capped; a regular file is read to its end.
    limited_ = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
    streamLeft_ = MaxStreamBytes;
}

bool TextReader::fill() {
    if (limited_ && streamLeft_ == 0) return false;
    // Each read asks for no more than the allowance left, so a stream never yields more than
    // MaxStreamBytes.
    const std::size_t want = limited_ ? std::min(BufferSize, streamLeft_) : BufferSize;
    len_ = readSome(fd_.get(), buffer_.get(), want);
    pos_ = 0;
    if (limited_) streamLeft_ -= len_;
    // Nothing read means the end of input to peek.
    return len_ > 0;
}

int TextReader::peek() {
    if (ended_) return -1;
    if (pos_ == len_ && !fill()) {
        // ended_ sticks: from then on peek returns -1 without reading again.
        ended_ = true;
        return -1;
    }
    const int ch = static_cast<unsigned char>(buffer_[pos_]);
    // The Ctrl-Z byte is not consumed, and ended_ keeps everything after it unread.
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
        // The stopping byte (CR, LF or 26) stays in place for skipLine or peek.
        const char* stop = std::find_if(
            start, end, [](char ch) { return isLineEnd(static_cast<unsigned char>(ch)) || ch == EndOfFileByte; });
        take(std::string_view(start, static_cast<std::size_t>(stop - start)));
        pos_ += static_cast<std::size_t>(stop - start);
        // With no stop in the buffer the line goes on; the next peek refills it.
        if (stop != end) return;
    }
}

std::string TextReader::readLine(std::size_t limit) {
    std::string line;
    // Once the line reaches the limit, substr takes nothing, so the rest is read and dropped:
    // limit 3 on "abcdef" gives "abc".
    eachRunOfLine([&](std::string_view run) { line.append(run.substr(0, limit - line.size())); });
    skipLine();
    return line;
}

void TextReader::skipLine() {
    eachRunOfLine([](std::string_view) {});
    const int ch = peek();
    if (ch < 0) return;
    advance();
    // CR LF is taken as one line end; a lone CR or LF also ends a line.
    if (ch == '\r' && peek() == '\n') advance();
}

std::optional<std::string> TextReader::readWord(std::size_t limit) {
    int ch = peek();
    // Line ends are not skipped, so a word never comes from the next line.
    while (isBlank(ch) && !isLineEnd(ch)) {
        advance();
        ch = peek();
    }
    // A line with no word gives nullopt.
    if (ch < 0 || isLineEnd(ch)) return std::nullopt;
    std::string word;
    // At the limit the word's other characters stay unread; the callers' skipLine drops them.
    for (; ch >= 0 && !isBlank(ch) && word.size() < limit; ch = peek()) {
        word += static_cast<char>(ch);
        advance();
    }
    return word;
}

std::optional<double> TextReader::readRealLine() {
    // At the end of input the value is 0.0, while a line with no word gives nullopt.
    if (atEnd()) return 0.0;
    const auto word = readWord(MaxRealLength);
    std::optional<double> value;
    if (word) {
        value = parseProjectFileNumber(*word);
        if (!value) throw IoError(IoErrorKind::InvalidNumericInput);
    }
    skipLine();
    return value;
}

std::int32_t TextReader::readIntegerLine() {
    const auto word = readWord(MaxIntegerLength);
    // A line with no word reads as 0.
    std::int32_t value = 0;
    if (word) {
        const auto parsed = parseProjectFileInteger(*word);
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
    // Lines end in CR LF.
    buffer_ += "\r\n";
    if (buffer_.size() >= WriteChunk) flush();
}

void TextWriter::flush() {
    if (!fd_) return;
    std::string pending;
    // The buffer is emptied before the write, so data whose write failed is not sent again by a
    // later flush.
    pending.swap(buffer_);  // what fails is not written again
    writeAll(fd_.get(), pending);
}

void TextWriter::sync() {
    flush();
    // Pending text is written before the file is synced, so the sync covers it.
    syncFile(fd_.get());
}

void TextWriter::close() {
    if (!fd_) return;
    flush();
    fd_.close();
}

}  // namespace cablecalc

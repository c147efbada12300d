#pragma once
// Line-oriented text files over the file layer: a buffered reader that reads lines
// and numbers, and a buffered writer of CR LF lines. Every failing operation throws
// IoError at once.

#include "core/fileio.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cablecalc {

// Reads a text file through a buffer. A line ends at CR, CR LF or LF; the byte 26 ends
// the file wherever it stands. A device or pipe ends after MaxStreamBytes, so an endless
// one (/dev/zero) cannot hang the reader. Memory stays flat whatever the file holds.
class TextReader {
public:
    explicit TextReader(const std::string& path);  // opens an existing file

    bool atEnd();
    // The line up to its end, blanks kept, but at most `limit` bytes of it: the rest
    // is read past without being kept. Then the line end is skipped.
    std::string readLine(std::size_t limit = MaxLineLength);
    // Skips what is left of the line and its line end.
    void skipLine();

    // Number reading confined to one line, the rest of which is then skipped:
    // at the end of the file 0; a line that is empty or holds only characters of
    // code 32 or below gives nullopt (real) or 0 (integer); otherwise the text up to
    // the next such character, at most 64 (real) or 32 (integer) characters, must
    // be a number or the read fails with "Invalid numeric input".
    std::optional<double> readRealLine();
    std::int32_t readIntegerLine();

    void close();  // reports a failing close

    static constexpr std::size_t MaxStreamBytes = 16 * 1024 * 1024;
    static constexpr std::size_t MaxLineLength = 64 * 1024;
    static constexpr std::size_t MaxRealLength = 64;
    static constexpr std::size_t MaxIntegerLength = 32;

private:
    // The word starting the line within `limit` characters; nullopt for a blank line,
    // and also at the end of the file (then `atEnd` is true).
    std::optional<std::string> readWord(std::size_t limit);
    int peek();  // next byte, or -1 at the end
    void advance();
    bool fill();
    // Hands each buffered run of the line to `take` up to the line end or the end
    // of the file, which is left unread.
    template <typename Take>
    void eachRunOfLine(Take take);

    FileDescriptor fd_;
    bool ended_ = false;
    bool limited_ = false;        // a device or pipe
    std::size_t streamLeft_ = 0;  // what it may still give
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
};

// Writes text through a buffer; nothing written is reported done before flush().
class TextWriter {
public:
    enum class Mode { Replace, Append };
    TextWriter(const std::string& path, Mode mode);  // opens, creating the file when missing
    explicit TextWriter(FileDescriptor fd);          // takes over an open descriptor

    void write(std::string_view text);
    void writeLine(std::string_view text);  // the text, then CR LF
    void flush();                           // hands the buffer to the system
    void sync();                            // flush, then to the device
    void close();                           // flush and close

private:
    FileDescriptor fd_;  // closed without a report unless close() ran
    std::string buffer_;
};

}  // namespace cablecalc

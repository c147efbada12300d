/*
 * Reads and writes a schedule's title block as a small text file whose path is the schedule's path
 * with ".title" appended. The Fields table drives every step: the emptiness test, the order of the
 * written lines and which keys the parser keeps, so a field added there is written and read
 * everywhere. Writing an empty block removes the file, and reading a schedule that has no such
 * file gives an empty block.
 */
#include "core/schedule/titleblock.h"

#include "core/error.h"
#include "core/fileio.h"
#include "core/textfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace cablecalc {
namespace {

// The parser refuses any file whose first line differs from this, after one trailing carriage
// return is dropped.
constexpr std::string_view FirstLine = "cablecalc title block 1";
constexpr std::string_view Suffix = ".title";
// Caps how much of the file readTitleBlock takes in; a longer file is refused rather than cut
// short.
constexpr std::size_t MaxLines = 64;

constexpr TitleField Fields[] = {
    {"project", "Project", &TitleBlock::project},
    {"client", "Client", &TitleBlock::client},
    {"document", "Document No.", &TitleBlock::documentNumber},
    {"revision", "Revision", &TitleBlock::revision},
    {"designer", "Designed by", &TitleBlock::designer},
    {"checked", "Checked by", &TitleBlock::checkedBy},
    {"date", "Date", &TitleBlock::date},
};

// A value cannot start a new "key=value" line this way; "Plant\nNorth" is written as "Plant
// North".
std::string oneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return text;
}

[[noreturn]] void notATitleBlock(const std::string& why) { throw Error("Not a title block: " + why); }

}  // namespace

bool TitleBlock::empty() const {
    return std::all_of(std::begin(Fields), std::end(Fields),
                       [&](const TitleField& f) { return (this->*f.member).empty(); });
}

std::span<const TitleField> titleFields() { return Fields; }

std::string titleBlockPath(const std::string& schedulePath) { return schedulePath + std::string(Suffix); }

std::string titleBlockBytes(const TitleBlock& block) {
    std::string bytes = std::string(FirstLine) + '\n';
    for (const TitleField& f : Fields) bytes.append(f.key).append("=").append(oneLine(block.*f.member)).append("\n");
    return bytes;
}

TitleBlock parseTitleBlock(std::string_view bytes) {
    TitleBlock block;
    std::size_t lineNumber = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // With no line feed left, the rest is the last line, so a file without a final line break
        // still gives its last field.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (++lineNumber == 1) {
            if (line != FirstLine) notATitleBlock("its first line is not \"" + std::string(FirstLine) + "\"");
            continue;
        }
        if (line.empty()) continue;
        // The split is at the first '=', so a value may hold '=': "project=A=B" gives key
        // "project" and value "A=B".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            notATitleBlock("line " + std::to_string(lineNumber) + " is not key=value");
        const std::string_view key = line.substr(0, equals);
        // A key given twice keeps its later value; a key that matches no field is dropped.
        for (const TitleField& f : Fields)
            if (key == f.key) block.*f.member = std::string(line.substr(equals + 1));
    }
    // Empty bytes never enter the loop, so no line was counted.
    if (lineNumber == 0) notATitleBlock("the file is empty");
    return block;
}

TitleBlock readTitleBlock(const std::string& schedulePath) {
    const std::string path = titleBlockPath(schedulePath);
    // A missing file means an empty block, not an error.
    if (!openIfExists(path, O_RDONLY | O_NONBLOCK)) return {};
    TextReader reader(path);
    std::string bytes;
    // readLine drops the line ends, so each line is rejoined with a bare line feed for
    // parseTitleBlock.
    for (std::size_t n = 0; n < MaxLines && !reader.atEnd(); ++n) bytes.append(reader.readLine()).append("\n");
    // Input left after MaxLines lines refuses the file rather than ignoring the rest.
    if (!reader.atEnd()) notATitleBlock(path + " has more than " + std::to_string(MaxLines) + " lines");
    reader.close();
    try {
        return parseTitleBlock(bytes);
    } catch (const Error& e) {
        throw Error(std::string(e.what()) + " (" + path + ")");
    }
}

void writeTitleBlock(const std::string& schedulePath, const TitleBlock& block) {
    const std::string path = titleBlockPath(schedulePath);
    if (!block.empty()) return replaceFile(path, titleBlockBytes(block));
    checkFileName(path);
    // ENOENT is allowed, so clearing a block that never had a file does not fail.
    if (::unlink(path.c_str()) < 0 && errno != ENOENT) throw ioErrorFromErrno(errno, path);
}

}  // namespace cablecalc

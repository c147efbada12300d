#pragma once
// A schedule's title block: what the printed schedule is and who answers for it. It is kept in
// a small text file beside the schedule ("plant.csv" has "plant.csv.title"), so that the
// schedule stays the same bytes for every other program that reads it.

#include <span>
#include <string>

namespace cablecalc {

struct TitleBlock {
    std::string project, client, documentNumber, revision, designer, checkedBy, date;

    bool empty() const;
    bool operator==(const TitleBlock&) const = default;
};

// Each field: its key in the file, its caption in the window and on the page.
struct TitleField {
    const char* key;
    const char* caption;
    std::string TitleBlock::*member;
};
std::span<const TitleField> titleFields();

// The file that holds the title block of the schedule at `schedulePath`.
std::string titleBlockPath(const std::string& schedulePath);

// The file's bytes: a first line naming the format, then "key=value" lines. A field is one
// line: its line breaks and tabs are written as blanks.
std::string titleBlockBytes(const TitleBlock& block);
// Reads such bytes; unknown keys are passed over (a later version's fields), a line that is
// no "key=value" or a file of another kind is refused with cablecalc::Error.
TitleBlock parseTitleBlock(std::string_view bytes);

// The title block of the schedule at `schedulePath`; an empty one when it has none. Fails with
// IoError or Error, naming the title block's file.
TitleBlock readTitleBlock(const std::string& schedulePath);
// Writes it whole beside the schedule, or removes the file when the block is empty.
void writeTitleBlock(const std::string& schedulePath, const TitleBlock& block);

}  // namespace cablecalc

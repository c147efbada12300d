// The title block beside a schedule: written and read back whole, the schedule's own bytes
// never touched, and a file that is not one refused with its name rather than misread.

#include "core/error.h"
#include "core/schedule/titleblock.h"

#include "filetestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cablecalc;
using testsupport::readBytes;
using testsupport::ScratchDir;
using testsupport::writeBytes;

namespace {

TitleBlock plantBlock() {
    return {"Plant 3 — chiller hall", "Öztürk Foods", "E-CS-0042", "C", "A. Designer", "B. Checker", "2026-12-18"};
}

// Every field is filled, some with non-ASCII text, so the round trip covers each key and shows
// UTF-8 bytes passing through unchanged.
TEST(TitleBlock, RoundTripsBesideTheScheduleLeavingItsBytes) {
    ScratchDir dir;
    const std::string schedule = dir.path("plant.csv");
    writeBytes(schedule, "project,power\r\nPump,5\r\n");
    writeTitleBlock(schedule, plantBlock());
    EXPECT_EQ(readTitleBlock(schedule), plantBlock());
    EXPECT_EQ(readBytes(schedule), "project,power\r\nPump,5\r\n");
    // The block lives in its own file, named after the schedule with ".title" added, and nothing
    // else is created.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"plant.csv", "plant.csv.title"}));
    // The format is a version line, then one key=value line per field ending in a bare newline, in
    // the order the fields are declared.
    EXPECT_EQ(readBytes(dir.path("plant.csv.title")),
              "cablecalc title block 1\nproject=Plant 3 — chiller hall\nclient=Öztürk Foods\ndocument=E-CS-0042\n"
              "revision=C\ndesigner=A. Designer\nchecked=B. Checker\ndate=2026-12-18\n");
}

TEST(TitleBlock, AFieldStaysOneLineAndAnEmptyBlockLeavesNoFile) {
    ScratchDir dir;
    const std::string schedule = dir.path("s.csv");
    EXPECT_TRUE(readTitleBlock(schedule).empty()) << "a schedule without one";
    TitleBlock block;
    block.client = "Line one\r\nline two\tend";
    writeTitleBlock(schedule, block);
    // CR, LF and tab each become one space, so the CRLF pair leaves two spaces between the lines.
    EXPECT_EQ(readTitleBlock(schedule).client, "Line one  line two end");
    // Writing an empty block removes the file rather than leaving an empty one, and with no file
    // there it still does not throw.
    writeTitleBlock(schedule, TitleBlock{});
    EXPECT_TRUE(dir.names().empty());
    EXPECT_NO_THROW(writeTitleBlock(schedule, TitleBlock{})) << "nothing to remove";
}

TEST(TitleBlock, ReadsWhatOthersWriteAndRefusesWhatIsNoTitleBlock) {
    // CRLF endings and blank lines are accepted, and an unknown key such as sheet is passed over
    // without an error.
    const TitleBlock read =
        parseTitleBlock("cablecalc title block 1\r\nrevision=B\r\n\r\nsheet=2 of 3\r\ndate=a=b\r\n");
    EXPECT_EQ(read.revision, "B");
    EXPECT_EQ(read.date, "a=b") << "only the first = divides";
    EXPECT_TRUE(read.project.empty());

    const std::pair<const char*, const char*> refused[] = {
        {"", "Not a title block: the file is empty"},
        {"project,power\nPump,5\n", "Not a title block: its first line is not \"cablecalc title block 1\""},
        {"cablecalc title block 1\nproject=P\nrevision\n", "Not a title block: line 3 is not key=value"},
    };
    for (const auto& [bytes, message] : refused) {
        SCOPED_TRACE(bytes);
        try {
            parseTitleBlock(bytes);
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(TitleBlock, AFileThatIsNoTitleBlockIsNamedAndKept) {
    ScratchDir dir;
    const std::string schedule = dir.path("s.csv");
    writeBytes(dir.path("s.csv.title"), "something else\n");
    try {
        readTitleBlock(schedule);
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        // Read from disk, the parser's message gains the offending file's path in parentheses, and
        // the file is left as it was.
        EXPECT_EQ(std::string(e.what()), "Not a title block: its first line is not \"cablecalc title block 1\" (" +
                                             dir.path("s.csv.title") + ")");
    }
    EXPECT_EQ(readBytes(dir.path("s.csv.title")), "something else\n");
}

}  // namespace

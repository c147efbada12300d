// Text files: failure kinds from real failing operations, number texts, and the
// reader's lines, words and ends.

#include "core/textfile.h"

#include "filetestsupport.h"
#include "syscallfaults.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <cerrno>
#include <optional>
#include <string>

using namespace cablecalc;
using testsupport::failureOf;
using testsupport::ScratchDir;
using testsupport::writeBytes;

TEST(TextFileErrors, RealFailuresCarryTheirTexts) {
    ScratchDir dir;
    writeBytes(dir.path("plain"), "x\r\n");
    const std::string missing = dir.path("missing");
    const std::string folder = dir.root().string();

    EXPECT_EQ(failureOf([&] { TextReader r(missing); }), "File not found");
    // Append does not need an existing file: its expected empty failure text means opening and
    // closing a missing file succeeds.
    EXPECT_EQ(failureOf([&] {
                  TextWriter w(missing, TextWriter::Mode::Append);
                  w.close();
              }),
              "");
    // A missing folder makes the path invalid.
    EXPECT_EQ(failureOf([&] { TextWriter w(dir.path("nofolder/f"), TextWriter::Mode::Replace); }), "Invalid filename");
    EXPECT_EQ(failureOf([&] { TextReader r(dir.path("nofolder/f")); }), "Invalid filename");
    // A regular file used as a folder in the path counts as invalid too, while the existing folder
    // itself, opened for writing, is a denial.
    EXPECT_EQ(failureOf([&] { TextReader r(dir.path("plain/below")); }), "Invalid filename");
    EXPECT_EQ(failureOf([&] { TextWriter w(folder, TextWriter::Mode::Replace); }), "File access denied");
    // A folder opens for reading on Linux; reading it is what fails.
    EXPECT_EQ(failureOf([&] {
                  TextReader r(folder);
                  r.readLine();
              }),
              "File access denied");
    // A disk that is full: every write fails with ENOSPC.
    const testsupport::faults::Scope faults;
    testsupport::faults::armed().writeRoom = 0;
    // The fault scope lasts to the end of the test; close is inside the lambda so that a write
    // failure which only shows when the buffer goes out is still caught.
    EXPECT_EQ(failureOf([&] {
                  TextWriter w(dir.path("plain"), TextWriter::Mode::Replace);
                  w.writeLine("y");
                  w.close();
              }),
              "Disk full");
}

TEST(TextFileErrors, MasksAndEmptyNamesAreInvalidEvenWhereSuchAFileExists) {
    ScratchDir dir;
    writeBytes(dir.path("*.CBL"), "x\r\n");  // Linux allows the name; we never open it
    for (const std::string& name : {dir.path("*.CBL"), dir.path("a?b"), std::string()}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(failureOf([&] { TextReader r(name); }), "Invalid filename");
        EXPECT_EQ(failureOf([&] { TextWriter w(name, TextWriter::Mode::Append); }), "Invalid filename");
    }
    // Unchanged bytes prove that the rejected Append writer never wrote to the existing *.CBL
    // file.
    EXPECT_EQ(testsupport::readBytes(dir.path("*.CBL")), "x\r\n");
}

TEST(TextFileErrors, RunningOutOfDescriptorsIsTooManyOpenFiles) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own to check the error";
#endif
    ScratchDir dir;
    writeBytes(dir.path("f"), "");
    // The child takes the lowered limit and the used-up descriptors, leaving the test process
    // untouched; "opened" would mean the reader's open succeeded.
    const std::string got = testsupport::inChild([&] {
        const rlimit low{8, 8};
        if (::setrlimit(RLIMIT_NOFILE, &low) < 0) return std::string("setrlimit failed");
        // Duplicating stdin until dup fails fills every slot under the limit of 8, so the reader's
        // open finds none left.
        while (::dup(0) >= 0) {}
        TextReader r(dir.path("f"));
        return std::string("opened");
    });
    EXPECT_EQ(got, "Too many open files");
}

TEST(TextReader, LinesEndAtCrCrLfOrLfAndByte26EndsTheFile) {
    ScratchDir dir;
    // The literal is split after \x1a because the hex escape would otherwise take the a, f and e
    // of "after" as more digits.
    writeBytes(dir.path("f"), std::string("cr\rcrlf\r\nlf\n\nlast\x1a"
                                          "after\r\n"));
    TextReader r(dir.path("f"));
    // The empty entry is the line between the two LF bytes; nothing after byte 26 is returned.
    for (const char* line : {"cr", "crlf", "lf", "", "last"}) {
        EXPECT_FALSE(r.atEnd());
        EXPECT_EQ(r.readLine(), line);
    }
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.readLine(), "");
    EXPECT_NO_THROW(r.close());
}

TEST(TextReader, LinesAcrossTheBufferKeepBlanksAndLength) {
    ScratchDir dir;
    // The CR closes the buffer's first fill and its LF opens the next.
    const std::string longLine = " " + std::string(4093, 'n') + " ";
    // 1 + 4093 + 1 = 4095 characters put the CR at byte 4096; the split CR LF must end one line
    // only, with both blanks kept.
    writeBytes(dir.path("f"), longLine + "\r\nnext\r\n");
    TextReader r(dir.path("f"));
    EXPECT_EQ(r.readLine(), longLine);
    EXPECT_EQ(r.readLine(), "next");
    EXPECT_TRUE(r.atEnd());
}

TEST(TextReader, NumberLines) {
    ScratchDir dir;
    const std::string real65 = "1" + std::string(64, '0');  // only 64 characters are taken
    const std::string int33 = std::string(32, '0') + "7";
    writeBytes(dir.path("f"),
               " \t 75 kW\r\n"        // blanks before, text after
               "\r\n"                 // empty line
               "  \t \r\n"            // blank line
                   + real65 + "\r\n"  //
                   + int33 +
                   "\r\n"        //
                   "$1F rest\n"  //
                   "\r\n"        // empty index line
                   "12,5\r\n");
    TextReader r(dir.path("f"));
    EXPECT_EQ(r.readRealLine(), 75.0);
    EXPECT_EQ(r.readRealLine(), std::nullopt);
    EXPECT_EQ(r.readRealLine(), std::nullopt);
    // A 1 and 63 zeros are read, and the 65th character is left out.
    EXPECT_EQ(r.readRealLine(), 1e63);
    // The expected 0 matches taking only the first 32 characters, all zeros, so the 7 is dropped.
    EXPECT_EQ(r.readIntegerLine(), 0);
    // $1F is read as 31, and the text after it is ignored.
    EXPECT_EQ(r.readIntegerLine(), 31);
    // An empty line reads as integer 0, whereas the real reads of the empty and blank lines gave
    // no value.
    EXPECT_EQ(r.readIntegerLine(), 0);
    // Unlike the kW after 75, the comma after 12 makes the whole line invalid.
    EXPECT_EQ(failureOf([&] { r.readRealLine(); }), "Invalid numeric input");
}

TEST(TextReader, AtTheEndNumbersReadAsZeroButAFinalBlankLineIsStillALine) {
    ScratchDir dir;
    writeBytes(dir.path("f"), "1\r\n   ");
    TextReader r(dir.path("f"));
    EXPECT_EQ(r.readRealLine(), 1.0);
    // The blank last line has no line end yet is still a line; only past it do numbers read as
    // zero.
    EXPECT_EQ(r.readRealLine(), std::nullopt);
    EXPECT_EQ(r.readRealLine(), 0.0);
    EXPECT_EQ(r.readIntegerLine(), 0);
}

TEST(TextWriter, WritesCrLfLinesReplacingOrAppending) {
    ScratchDir dir;
    const std::string path = dir.path("f");
    writeBytes(path, "old content that is longer\r\n");
    {
        TextWriter w(path, TextWriter::Mode::Replace);
        w.writeLine("one");
        // write adds no line end, so tw and o join into one line, and Replace leaves nothing of
        // the longer old content.
        w.write("tw");
        w.writeLine("o");
        w.close();
    }
    EXPECT_EQ(testsupport::readBytes(path), "one\r\ntwo\r\n");
    {
        TextWriter w(path, TextWriter::Mode::Append);
        w.writeLine("");
        w.writeLine(std::string(70000, 'x'));  // more than one buffer
        w.close();
    }
    EXPECT_EQ(testsupport::readBytes(path), "one\r\ntwo\r\n\r\n" + std::string(70000, 'x') + "\r\n");
}

TEST(TextWriter, AFailedWriteIsReportedWhenTheBufferGoesOut) {
    ScratchDir dir;
    // The 10 characters and CR LF cannot fit under the child's file size limit of 4; sync makes
    // the buffer go out, and that is where the write fails.
    const std::string got = testsupport::inChildWithFileSizeLimit(4, [&] {
        TextWriter w(dir.path("f"), TextWriter::Mode::Replace);
        w.writeLine("0123456789");
        w.sync();
        return std::string("written");
    });
    EXPECT_EQ(got, "I/O error 27");
}

TEST(TextReader, AnEndlessDeviceEndsAfterTheStreamLimit) {
    // /dev/zero has neither line ends nor an end, so the line stops at MaxLineLength and the
    // reader then counts as at its end, where numbers read as zero.
    TextReader r("/dev/zero");
    EXPECT_EQ(r.readLine().size(), TextReader::MaxLineLength);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.readRealLine(), 0.0);
}

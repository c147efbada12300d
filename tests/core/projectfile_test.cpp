// The project file: writing, reading back, reading odd files, and failures from
// real failing operations.

#include "core/projectfile.h"
#include "core/textfile.h"

#include "filetestsupport.h"
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <array>
#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

using namespace cablecalc;
using testsupport::failureOf;
using testsupport::readBytes;
using testsupport::ScratchDir;
using testsupport::writeBytes;

namespace {

// 75 kW, cos 0.85, G.F. 0.8, 120 m, 400 V, 3 %, AC 3 phase, in ground, 3.5-core copper.
MainFields validInputs() {
    // The three integers come back as Supply, location and ListBox1, which the first test sees as
    // the file's last three lines "0", "0", "4"; the project name is set apart from the number
    // texts.
    MainFields f = testsupport::fieldsOf({0, 0, 4, "75", "0.85", "0.8", "1", "120", "400", "3"});
    f.projectname = "Pump house";
    return f;
}

// Gathers the seven number texts in the order the file keeps them on its second to eighth lines,
// so one array comparison checks every number field at once.
std::array<std::string, 7> numberTexts(const MainFields& f) {
    return {f.power, f.dist1, f.voltage1, f.DU1, f.pf1, f.gf1, f.tf1};
}

// Ends every text with CR LF, the last one included, so lines({"a", "b"}) is "a\r\nb\r\n", the
// same line ends the writer produces.
std::string lines(std::initializer_list<const char*> texts) {
    std::string out;
    for (const char* t : texts) out += std::string(t) + "\r\n";
    return out;
}

class ProjectFile : public ::testing::Test {
protected:
    // Writes the bytes to in.CBL and reads them into a copy of start, so a test can choose the
    // field state the read begins from; by default that is a freshly built MainFields.
    MainFields readFrom(const std::string& bytes, MainFields start = MainFields()) {
        writeBytes(dir.path("in.CBL"), bytes);
        ReadProjectFile(dir.path("in.CBL"), start);
        return start;
    }
    ScratchDir dir;
};

}  // namespace

TEST_F(ProjectFile, WritesElevenCrLfLinesAndReadsEveryInputBack) {
    MainFields saved = validInputs();
    saved.pf1 = "0.80";
    saved.current = "180.4";  // results are not stored
    const std::string path = dir.path("pump.CBL");
    // The file holds eleven lines: the name, the seven numbers, then the supply, laying and cable
    // indexes; the current set above is not among them.
    WriteProjectFile(path, saved);
    EXPECT_EQ(readBytes(path), lines({"Pump house", "75", "120", "400", "3", "0.80", "0.8", "1", "0", "0", "4"}));

    MainFields window;
    // A result field with a marked value shows that reading sets only the input fields and leaves
    // the results as they were.
    window.current = "kept";
    ReadProjectFile(path, window);
    MainFields expected = validInputs();
    expected.pf1 = "0.8";  // normalised
    EXPECT_EQ(window.projectname, expected.projectname);
    EXPECT_EQ(numberTexts(window), numberTexts(expected));
    EXPECT_EQ(window.Supply, 0);
    EXPECT_EQ(window.location, 0);
    EXPECT_EQ(window.ListBox1, 4);
    EXPECT_EQ(window.current, "kept");
}

TEST_F(ProjectFile, EmptyAndUncheckedFieldsGoBackToTheirOwnFields) {
    MainFields saved = validInputs();
    // An empty text and a blank text are written exactly as typed, so the third and fifth lines
    // below are "" and "  ".
    saved.dist1 = "";
    saved.DU1 = "  ";
    saved.Supply = 2;
    saved.cables = *cableItemsForSupply(2);
    // Both indexes at -1 stand for nothing chosen; they are written as "-1" and must come back as
    // -1, not as 0.
    saved.ListBox1 = -1;
    saved.location = -1;
    WriteProjectFile(dir.path("p"), saved);
    EXPECT_EQ(readBytes(dir.path("p")),
              lines({"Pump house", "75", "", "400", "  ", "0.85", "0.8", "1", "2", "-1", "-1"}));

    MainFields window;
    ReadProjectFile(dir.path("p"), window);
    // A blank number line comes back as an empty field, not as "0": "  " on the fifth line reads
    // as "", like the empty third line.
    EXPECT_EQ(numberTexts(window), (std::array<std::string, 7>{"75", "", "400", "", "0.85", "0.8", "1"}));
    EXPECT_EQ(window.Supply, 2);
    EXPECT_EQ(window.location, -1);
    EXPECT_EQ(window.ListBox1, -1);
}

TEST_F(ProjectFile, NumbersComeBackInTheGeneralForm) {
    const struct {
        const char* line;
        const char* field;
    } cases[] = {
        {"0.80", "0.8"},     {"1e3", "1000"}, {"007", "7"},
        {"0.00005", "5E-5"}, {"-3", "-3"},    {"1234567890.123456789", "1234567890.12346"},
        {"1e20", "1E20"},    {"75 kW", "75"}, {" \t 2.5", "2.5"},
        {"1e-400", "0"},
    };
    // Each line is put on the file's second line, the power, so the worked pairs show the read
    // normalising it: "1e3" gives "1000", "0.00005" gives "5E-5", twenty digits are cut to fifteen
    // significant ones, text after the number ("75 kW") and blanks before it are ignored, and
    // "1e-400" underflows to "0".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(readFrom(lines({"p", c.line})).power, c.field);
    }
}

TEST_F(ProjectFile, ShortEmptyAndOddlyEndedFiles) {
    const struct {
        const char* name;
        std::string bytes;
        std::string projectname;
        std::array<std::string, 7> numbers;
        int location;
        int cable;
    } cases[] = {
        {"empty", "", "", {"0", "0", "0", "0", "0", "0", "0"}, 0, 0},
        {"two lines", lines({"Name", "75"}), "Name", {"75", "0", "0", "0", "0", "0", "0"}, 0, 0},
        {"CR only", "N\r1\r2\r3\r4\r5\r6\r7\r0\r1\r3\r", "N", {"1", "2", "3", "4", "5", "6", "7"}, 1, 3},
        {"LF only", "N\n1\n2\n3\n4\n5\n6\n7\n0\n1\n3\n", "N", {"1", "2", "3", "4", "5", "6", "7"}, 1, 3},
        {"byte 26", std::string("N\r\n1\r\n2\x1a\r\n3\r\n4\r\n"), "N", {"1", "2", "0", "0", "0", "0", "0"}, 0, 0},
        {"blank names kept, later lines ignored",
         lines({"  x  ", "1", "2", "3", "4", "5", "6", "7", "0", "1", "2", "junk"}),
         "  x  ",
         {"1", "2", "3", "4", "5", "6", "7"},
         1,
         2},
        {"empty index lines",
         lines({"N", "1", "2", "3", "4", "5", "6", "7", "", "", ""}),
         "N",
         {"1", "2", "3", "4", "5", "6", "7"},
         0,
         0},
        {"hexadecimal indexes",
         lines({"N", "1", "2", "3", "4", "5", "6", "7", "$0", "0x1", "$5"}),
         "N",
         {"1", "2", "3", "4", "5", "6", "7"},
         1,
         5},
    };
    // Missing lines leave numbers at "0" and indexes at 0, while present lines set them; byte 26
    // ends the read, so "2" before it still counts and every later field stays at its start value.
    // CR-only and LF-only line ends read like CR LF, "$" and "0x" indexes read as hexadecimal, the
    // name keeps its blanks, and lines past the eleventh are ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MainFields f = readFrom(c.bytes);
        EXPECT_EQ(f.projectname, c.projectname);
        EXPECT_EQ(numberTexts(f), c.numbers);
        // Every case either has no supply line or a supply of 0, so Supply is 0 throughout.
        EXPECT_EQ(f.Supply, 0);
        EXPECT_EQ(f.location, c.location);
        EXPECT_EQ(f.ListBox1, c.cable);
    }
}

TEST_F(ProjectFile, ALongNameIsTakenUpToTheFieldsSizeAndTheRestOfALongLineIsReadPast) {
    const std::size_t Max = MaxProjectNameLength;
    const struct {
        const char* what;
        std::size_t length;
        std::size_t kept;
    } cases[] = {
        {"longer than can be typed", 5000, 5000},
        {"as long as the field holds", Max, Max},
        {"one more", Max + 1, Max},
        {"many read buffers long", 1024 * 1024, Max},
    };
    // The 5000-byte case expects the whole name kept, so it holds only while MaxProjectNameLength
    // is at least 5000; one byte more than the maximum loses just the last byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name(c.length, 'n');
        name.front() = 'A';  // the start is kept, not some later part
        // Power and distance must still come from the next two lines, which shows the rest of an
        // over-long name line is skipped rather than read as the following fields.
        const MainFields f = readFrom(name + "\r\n75\r\n120\r\n");
        EXPECT_EQ(f.projectname, name.substr(0, c.kept));
        EXPECT_EQ(f.power, "75");
        EXPECT_EQ(f.dist1, "120");
    }
    // A number line's tail, however long, is read past as well.
    const MainFields f = readFrom("N\r\n75 " + std::string(1024 * 1024, 'x') + "\r\n120\r\n");
    // The blank and the megabyte of x after 75 are dropped, and 120 still lands in the distance.
    EXPECT_EQ(f.power, "75");
    EXPECT_EQ(f.dist1, "120");
}

TEST_F(ProjectFile, SupplyLayingAndCableIndexes) {
    // Builds a full eleven-line file in which only the supply, laying and cable index texts vary.
    const auto indexes = [](const char* supply, const char* laying, const char* cable) {
        return lines({"N", "1", "2", "3", "4", "5", "6", "7", supply, laying, cable});
    };
    const std::vector<std::string> initial = initialCableItems();
    const std::vector<std::string> twoWire = *cableItemsForSupply(1);
    const std::vector<std::string> threePhase = *cableItemsForSupply(0);
    const struct {
        const char* name;
        std::string bytes;
        int supply, location, cable;
        std::vector<std::string> cables;
    } cases[] = {
        // the start state has supply 0 and the six initial items
        {"new supply rebuilds the list", indexes("1", "0", "1"), 1, 0, 1, twoWire},
        {"same supply keeps the list", indexes("0", "1", "2"), 0, 1, 2, initial},
        {"supply beyond the last is DC", indexes("7", "1", "0"), 2, 1, 0, twoWire},
        {"supply below 0 is none, list kept", indexes("-3", "0", "5"), -1, 0, 5, initial},
        {"laying beyond the last is In Air", indexes("0", "9", "0"), 0, 1, 0, initial},
        {"laying below 0 is none", indexes("0", "-2", "0"), 0, -1, 0, initial},
        {"cable beyond the rebuilt list", indexes("2", "0", "5"), 2, 0, -1, twoWire},
        {"cable below -1", indexes("0", "0", "-7"), 0, 0, -1, initial},
    };
    // Worked cases: supply 7 is clamped to 2 (DC), whose rebuilt list equals supply 1's; laying 9
    // becomes 1 and -2 becomes -1; cable 5 past the rebuilt supply-2 list becomes -1, as does -7.
    // The list is rebuilt only when the supply read differs from the one already held.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MainFields f = readFrom(c.bytes);
        EXPECT_EQ(f.Supply, c.supply);
        EXPECT_EQ(f.location, c.location);
        EXPECT_EQ(f.ListBox1, c.cable);
        EXPECT_EQ(f.cables, c.cables);
    }
    // From no supply, any supply rebuilds the list.
    MainFields none;
    // Starting from no supply, reading supply 0 yields the supply-0 list rather than keeping the
    // initial items a fresh MainFields holds.
    none.Supply = -1;
    EXPECT_EQ(readFrom(indexes("0", "0", "0"), none).cables, threePhase);
}

TEST_F(ProjectFile, ABadNumberEndsReadingWithTheEarlierFieldsSet) {
    MainFields window = validInputs();
    window.location = 1;
    const struct {
        const char* name;
        std::string bytes;
        std::array<std::string, 7> numbers;
        int supply;
    } cases[] = {
        {"comma", lines({"New", "12", "12,5", "9"}), {"12", "120", "400", "3", "0.85", "0.8", "1"}, 0},
        {"beyond double", lines({"New", "1e999"}), {"75", "120", "400", "3", "0.85", "0.8", "1"}, 0},
        {"laying beyond 32 bits",
         lines({"New", "1", "2", "3", "4", "5", "6", "7", "2", "2147483648", "0"}),
         {"1", "2", "3", "4", "5", "6", "7"},
         2},
    };
    // A bad number stops the read with every earlier field already set. "12,5" fails at the
    // distance after power became 12; "1e999" overflows at the power, so 75 stays, unlike "1e-400"
    // which reads as 0; 2147483648 does not fit the laying index, after supply 2 has already
    // rebuilt the list and reset the cable to -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir.path("bad"), c.bytes);
        MainFields f = window;
        EXPECT_EQ(failureOf([&] { ReadProjectFile(dir.path("bad"), f); }), "Invalid numeric input");
        EXPECT_EQ(f.projectname, "New");
        EXPECT_EQ(numberTexts(f), c.numbers);
        EXPECT_EQ(f.Supply, c.supply);
        // The laying is the last index reached in any case and none of them sets it, so the start
        // value 1 survives every failure.
        EXPECT_EQ(f.location, 1);
        EXPECT_EQ(f.ListBox1, c.supply == 0 ? 4 : -1);
    }
}

TEST_F(ProjectFile, ReadFailuresLeaveTheFieldsAlone) {
    // These names exist as files, so "*.CBL" fails because of its wildcard and "plain/x" because
    // its folder is a regular file, not because anything is missing.
    writeBytes(dir.path("*.CBL"), lines({"Wild"}));
    writeBytes(dir.path("plain"), lines({"Plain"}));
    const struct {
        std::string path;
        const char* text;
    } cases[] = {
        {dir.path("missing.CBL"), "File not found"}, {dir.path("nofolder/missing.CBL"), "Invalid filename"},
        {dir.path("*.CBL"), "Invalid filename"},     {dir.path("plain/x"), "Invalid filename"},
        {dir.root().string(), "File access denied"},
    };
    // A missing file, a missing folder, a wildcard and a path through a file each give their own
    // text; a directory gives access denied. The project name still reads "Pump house", so a
    // failed open sets no field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        MainFields f = validInputs();
        EXPECT_EQ(failureOf([&] { ReadProjectFile(c.path, f); }), c.text);
        EXPECT_EQ(f.projectname, "Pump house");
    }
}

TEST_F(ProjectFile, WriteReplacesAnExistingFileKeepingItsMode) {
    const std::string path = dir.path("p.CBL");
    // The old 500 bytes are longer than the new text, so equality afterwards shows no tail of the
    // old file survives.
    writeBytes(path, std::string(500, 'o'));
    ::chmod(path.c_str(), 0640);
    WriteProjectFile(path, validInputs());
    EXPECT_EQ(readBytes(path), projectFileText(validInputs()));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The replacement keeps the old file's 0640 mode, and a single name in the folder shows no
    // temporary file is left behind.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"p.CBL"});
}

TEST_F(ProjectFile, WriteThroughALinkReplacesTheFileItPointsAt) {
    writeBytes(dir.path("real.CBL"), "old");
    std::filesystem::create_symlink("real.CBL", dir.path("link.CBL"));
    WriteProjectFile(dir.path("link.CBL"), validInputs());
    // The link stays a link and the file it names gets the new text.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path("link.CBL")));
    EXPECT_EQ(readBytes(dir.path("real.CBL")), projectFileText(validInputs()));
}

TEST_F(ProjectFile, WriteFailuresTouchNothingAndLeaveNoTemporaryFile) {
    std::filesystem::create_directory(dir.path("folder.CBL"));
    const struct {
        std::string path;
        const char* text;
    } cases[] = {
        {dir.path("*.CBL"), "Invalid filename"},
        {dir.path("a?.CBL"), "Invalid filename"},
        {"", "Invalid filename"},
        {dir.path("nofolder/p.CBL"), "Invalid filename"},
        {dir.path("folder.CBL"), "File access denied"},
    };
    // Wildcards, an empty name and a missing folder are refused as invalid names; an existing
    // directory is access denied.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(failureOf([&] { WriteProjectFile(c.path, validInputs()); }), c.text);
    }
    // Afterwards only the directory exists and it is still empty, so no failed write left a
    // temporary file either beside it or inside it.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"folder.CBL"});
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("folder.CBL")));
}

// A shared file in someone else's folder: the folder refuses the temporary file (or, when
// sticky, the rename over a file of another owner), the file itself takes the write.
TEST_F(ProjectFile, WhereOnlyTheFileMayBeWrittenItIsRewrittenInPlace) {
    // Sticky folder cases need root, so the file can belong to root while the child that drops
    // privileges writes it as another user.
    const struct {
        const char* what;
        mode_t folderMode;
        bool needsRoot;  // a file of another owner than the writer
    } cases[] = {
        {"a folder we may not write", 0555, false},
        {"a sticky folder, someone else's file", 01777, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without root the sticky case would test a file owned by the writer itself, so it is
        // skipped.
        if (c.needsRoot && ::geteuid() != 0) continue;
        const std::string folder = dir.path(c.folderMode == 0555 ? "closed" : "sticky");
        const std::string path = folder + "/shared.CBL";
        std::filesystem::create_directory(folder);
        writeBytes(path, std::string(300, 'o'));  // longer than what replaces it
        ::chmod(path.c_str(), 0666);
        ::chmod(folder.c_str(), c.folderMode);
        // The inode taken before is compared after the write: the same inode means the file was
        // rewritten in place, not replaced by a new one.
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);

        // The write runs in a child process with privileges dropped, so folder and file
        // permissions really apply; the child's string is its result.
        const std::string got = testsupport::inChild([&] {
            if (!testsupport::dropPrivileges()) return std::string("could not drop privileges");
            WriteProjectFile(path, validInputs());
            return std::string("written");
        });
        EXPECT_EQ(got, "written");
        EXPECT_EQ(readBytes(path), projectFileText(validInputs()));
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        // The 0666 mode survives, and the 300 old bytes are cut down to exactly the new text.
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        ::chmod(folder.c_str(), 0777);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);  // no temporary file
    }
}

TEST_F(ProjectFile, AnInPlaceWriteThatFailsPutsTheOldBytesBack) {
    const std::string folder = dir.path("closed");
    const std::string path = folder + "/shared.CBL";
    std::filesystem::create_directory(folder);
    writeBytes(path, "old\r\n");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    // The child's file size limit of 16 bytes is below the length of the new text, so the in-place
    // write fails partway.
    const std::string got = testsupport::inChildWithFileSizeLimit(16, [&] {
        if (!testsupport::dropPrivileges()) return std::string("could not drop privileges");
        WriteProjectFile(path, validInputs());
        return std::string("written");
    });
    // After the failure the original five bytes are back, not a 16-byte prefix of the new text.
    EXPECT_EQ(got, "I/O error 27");
    EXPECT_EQ(readBytes(path), "old\r\n");
    ::chmod(folder.c_str(), 0777);
}

// A full disk as a device of its own in the scratch folder (char 1,7 is the kernel's full
// device): a fault that replaced the device instead of writing it harms nothing outside.
TEST_F(ProjectFile, AFullDeviceIsDiskFullAndStaysADevice) {
    const std::string path = dir.path("full");
    // Making a device node needs privilege; without it the test is skipped rather than failed.
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) < 0) GTEST_SKIP() << "cannot make a device node here";
    const int fd = ::open(path.c_str(), O_WRONLY);
    // Opening it once first tells a nodev mount apart from a write failure.
    if (fd < 0) GTEST_SKIP() << "device nodes cannot be opened in " << path;  // a nodev mount
    ::close(fd);
    EXPECT_EQ(failureOf([&] { WriteProjectFile(path, validInputs()); }), "Disk full");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The path is still a character device, so the write went to the device and did not replace
    // the node with a regular file.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(ProjectFile, AReadOnlyFileIsAccessDeniedAndKeptAsItWas) {
    const std::string path = dir.path("ro.CBL");
    writeBytes(path, "old\r\n");
    // Read-only for its owner, in a folder anyone may write: only the file's own
    // protection can stop the replacement.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), ::geteuid() == 0 ? 0 : -1);
    ::chmod(path.c_str(), 0444);
    const std::string got = testsupport::inChild([&] {
        if (!testsupport::dropPrivileges()) return std::string("could not drop privileges");
        WriteProjectFile(path, validInputs());
        return std::string("written");
    });
    // Even in a writable folder the write is refused, the old bytes stay and no temporary file is
    // left.
    EXPECT_EQ(got, "File access denied");
    EXPECT_EQ(readBytes(path), "old\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"ro.CBL"});
}

// In a writable folder the new text goes to a separate file first, so when the size limit stops it
// the old file is untouched and no extra name remains.
TEST_F(ProjectFile, AFailureWhileWritingKeepsTheOldFileWhole) {
    const std::string path = dir.path("p.CBL");
    writeBytes(path, "old\r\n");
    const std::string got = testsupport::inChildWithFileSizeLimit(16, [&] {  // the new file stops at 16 bytes
        WriteProjectFile(path, validInputs());
        return std::string("written");
    });
    EXPECT_EQ(got, "I/O error 27");
    EXPECT_EQ(readBytes(path), "old\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"p.CBL"});
}

TEST_F(ProjectFile, CheckInputsFollowTheElevenLinesOnlyWhenOneIsSet) {
    MainFields saved = validInputs();
    // Only when some check input is set are a "Checks" line and six more lines written; insulation
    // "xlpe" and device "fuse" are stored as index 1, numbers as typed ("0.40").
    saved.checks = {"xlpe", "25", "0.40", "", "630", "fuse"};
    WriteProjectFile(dir.path("c"), saved);
    const std::string eleven = lines({"Pump house", "75", "120", "400", "3", "0.85", "0.8", "1", "0", "0", "4"});
    EXPECT_EQ(readBytes(dir.path("c")), eleven + lines({"Checks", "1", "25", "0.40", "", "630", "1"}));

    MainFields window;
    ReadProjectFile(dir.path("c"), window);
    // Read back, the indexes become names again and "0.40" is normalised to "0.4".
    EXPECT_EQ(window.checks, (CheckFields{"xlpe", "25", "0.4", "", "630", "fuse"}));
    // Its first eleven lines say what a file without the checks says.
    const MainFields today = readFrom(eleven);
    EXPECT_EQ(numberTexts(window), numberTexts(today));
    EXPECT_EQ(window.projectname, today.projectname);
    EXPECT_EQ(std::tie(window.Supply, window.location, window.ListBox1),
              std::tie(today.Supply, today.location, today.ListBox1));

    // A file without them leaves none set, whatever the window held.
    EXPECT_EQ(readFrom(eleven, window).checks, CheckFields{});

    // Insulation indexes 0 and 1 map to names while 2, 5, 7 and 255 leave it empty; device indexes
    // outside the choices leave it empty; check numbers are normalised ("1e3" gives "1000"); a
    // section cut short leaves the rest empty; and a marker other than "Checks" is not read.
    const struct {
        const char* what;
        std::string extra;
        CheckFields checks;
    } cases[] = {
        {"indexes outside the choices are not given",
         lines({"Checks", "7", "1", "", "1e3", "", "-4"}),
         {"", "1", "", "1000", "", ""}},
        {"insulation index 2", lines({"Checks", "2", "64", "1", "", "", "-1"}), {"", "64", "1", "", "", ""}},
        {"insulation index 255", lines({"Checks", "255", "64", "1", "", "", "-1"}), {"", "64", "1", "", "", ""}},
        {"device kind index 2", lines({"Checks", "-1", "", "", "", "16", "2"}), {"", "", "", "", "16", ""}},
        {"cut short", lines({"Checks", "0", "12.50"}), {"pvc", "12.5", "", "", "", ""}},
        {"none given", lines({"Checks", "-1", "", "", "", "", "-1"}), {}},
        {"not our lines", lines({"Checks2", "0", "1"}), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(readFrom(eleven + c.extra).checks, c.checks) << c.what;

    // The withstand that passes with XLPE and fails with PVC is not asked, and the sheet says for want of what.
    MainFields undefined = readFrom(eleven + lines({"Checks", "5", "64", "1", "", "", "-1"}));
    undefined.ListBox1 = 0;
    const testsupport::Calculated c = testsupport::calculated(undefined);
    ASSERT_EQ(c.outcome.kind, OutcomeKind::Success) << c.outcome.text;
    EXPECT_FALSE(c.working.checks.withstand.asked);
    // With no insulation the withstand check is not asked, and the working record names what it
    // lacks.
    EXPECT_EQ(c.working.checks.withstand.missing, "the insulation");

    MainFields f;
    writeBytes(dir.path("bad"), eleven + lines({"Checks", "0", "2,5"}));
    // "2,5" fails in the check lines after the main fields and the insulation were already set, so
    // the cable index 4 and "pvc" remain.
    EXPECT_EQ(failureOf([&] { ReadProjectFile(dir.path("bad"), f); }), "Invalid numeric input");
    EXPECT_EQ(f.ListBox1, 4);
    EXPECT_EQ(f.checks.insulation, "pvc");
}

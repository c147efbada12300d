// The file layer: system errors as the user reads them, and one answer for one path
// whichever file operation meets it.

#include "core/fileio.h"
#include "core/projectfile.h"
#include "core/report/reportfile.h"
#include "core/textfile.h"

#include "filetestsupport.h"
#include "syscallfaults.h"

#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

using namespace cablecalc;
using testsupport::failureOf;
using testsupport::ScratchDir;
using testsupport::writeBytes;

TEST(FileErrors, SystemErrorsMapToTheirKinds) {
    const struct {
        int err;
        const char* text;
    } cases[] = {
        {ENOENT, "File not found"},
        {ENOTDIR, "Invalid filename"},
        {ENAMETOOLONG, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EROFS, "File access denied"},
        {EISDIR, "File access denied"},
        {ENOSPC, "Disk full"},
        {EIO, "I/O error 5"},
        {EFBIG, "I/O error 27"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const IoError e = ioErrorFromErrno(c.err);
        EXPECT_STREQ(e.what(), c.text);
        EXPECT_EQ(e.code(), c.err);
        EXPECT_NE(dynamic_cast<const Error*>(&e), nullptr);
    }
}

TEST(FileErrors, OnePathGetsOneAnswerWhateverTheOperation) {
    ScratchDir dir;
    writeBytes(dir.path("plain"), "x");
    const MainFields calculated = testsupport::workedExampleCalculated();
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> operations = {
        {"read a project",
         [](const std::string& p) {
             MainFields f;
             ReadProjectFile(p, f);
         }},
        {"save a project", [](const std::string& p) { WriteProjectFile(p, MainFields()); }},
        {"append a report", [&](const std::string& p) { appendReportToFile(p, calculated); }},
        {"read lines", [](const std::string& p) { TextReader(p).readLine(); }},
        {"write lines", [](const std::string& p) { TextWriter(p, TextWriter::Mode::Append).close(); }},
    };
    const struct {
        const char* what;
        std::string path;
        const char* text;
    } cases[] = {
        {"a missing folder", dir.path("nofolder/f"), "Invalid filename"},
        {"a missing folder in a missing folder", dir.path("no/folder/f"), "Invalid filename"},
        {"a file taken as a folder", dir.path("plain/f"), "Invalid filename"},
        {"a folder", dir.root().string(), "File access denied"},
        {"a mask", dir.path("*.prn"), "Invalid filename"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [operation, run] : operations) {
            SCOPED_TRACE(operation);
            EXPECT_EQ(failureOf([&] { run(c.path); }), c.text);
        }
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"plain"});
}

TEST(FileDescriptor, AFailedCloseIsReported) {
    ScratchDir dir;
    FileDescriptor fd = openFile(dir.path("f"), O_WRONLY | O_CREAT);
    testsupport::faults::Scope faults;
    testsupport::faults::armed().closeFails = EIO;
    try {
        fd.close();
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), EIO);
    }
    EXPECT_FALSE(fd) << "closed all the same";
}

TEST(WriteAll, AWriteOfOneByteIsProgressNotAFullDisk) {
    ScratchDir dir;
    FileDescriptor fd = openFile(dir.path("f"), O_WRONLY | O_CREAT);
    {
        testsupport::faults::Scope faults;
        testsupport::faults::armed().writeOneByte = true;
        writeAll(fd.get(), "abc");
    }
    fd.close();
    EXPECT_EQ(testsupport::readBytes(dir.path("f")), "abc");
}

// A file we may write in a folder we may not: it is rewritten in place, and a write that
// cannot be undone is never started, however large the file. The disk fills part-way
// through the new bytes (over 1 MiB in all, as are the old ones).
TEST(ReplaceFile, AnInPlaceWriteIsUndoneOrNeverStarted) {
    const auto lines = [](char mark, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "Circuit " + std::to_string(i) + mark + ",75,120,400,3\n";
        return text;
    };
    const std::string old = lines('a', 40000);
    const std::string replacement = lines('b', 45000);
    ASSERT_GT(old.size(), 1024u * 1024u);
    const struct {
        const char* what;
        mode_t fileMode;     // 0222: we may write the file but not read it
        int fallocateFails;  // 0: room is reserved as the file system does it
        long writeRoom;      // -1: the disk does not fill
        const char* failure;
    } cases[] = {
        {"room reserved, the write fails all the same", 0666, 0, 600000, "Disk full"},
        {"no room to reserve", 0666, ENOSPC, -1, "Disk full"},
        {"a file system that reserves nothing fills mid-write", 0666, EOPNOTSUPP, 600000, "Disk full"},
        {"a file we may not read, room reserved", 0222, 0, -1, ""},
        {"a file we may not read where nothing is reserved", 0222, EOPNOTSUPP, -1, "File access denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string folder = dir.path("closed");
        const std::string path = folder + "/schedule.csv";
        std::filesystem::create_directory(folder);
        writeBytes(path, old);
        ::chmod(path.c_str(), c.fileMode);
        ::chmod(folder.c_str(), 0555);
        const std::string got = testsupport::inChild([&] {
            if (!testsupport::dropPrivileges()) return std::string("could not drop privileges");
            testsupport::faults::Scope faults;
            testsupport::faults::armed().fallocateFails = c.fallocateFails;
            testsupport::faults::armed().writeRoom = c.writeRoom;
            return failureOf([&] { replaceFile(path, replacement); });
        });
        EXPECT_EQ(got, c.failure);
        const std::string now = testsupport::readBytes(path);
        EXPECT_TRUE(now == (*c.failure ? old : replacement))
            << now.size() << " bytes, the old file had " << old.size() << " and the new one " << replacement.size();
        ::chmod(folder.c_str(), 0777);
    }
}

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
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// A short write is progress; a write that moves nothing is a full disk, not a loop.
TEST(WriteAll, AWriteOfOneByteIsProgressAndOneOfNoneIsAFullDisk) {
    const struct {
        const char* what;
        bool oneByte, nothing;
        const char* failure;
        const char* written;
    } cases[] = {
        {"one byte", true, false, "", "abc"},
        {"nothing", false, true, "Disk full", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        FileDescriptor fd = openFile(dir.path("f"), O_WRONLY | O_CREAT);
        {
            testsupport::faults::Scope faults;
            testsupport::faults::armed().writeOneByte = c.oneByte;
            testsupport::faults::armed().writeNothing = c.nothing;
            EXPECT_EQ(failureOf([&] { writeAll(fd.get(), "abc"); }), c.failure);
        }
        fd.close();
        EXPECT_EQ(testsupport::readBytes(dir.path("f")), c.written);
    }
}

// A read interrupted by a signal is made again, also where the next one finds the end.
TEST(ReadSome, AnInterruptedReadIsMadeAgainUpToTheEndOfTheFile) {
    ScratchDir dir;
    writeBytes(dir.path("f"), "abc");
    FileDescriptor fd = openFile(dir.path("f"), O_RDONLY);
    char buffer[8];
    testsupport::faults::Scope faults;
    for (const std::string expected : {"abc", ""}) {  // the bytes, then the end
        SCOPED_TRACE(expected);
        testsupport::faults::armed().readInterrupts = 2;
        testsupport::faults::armed().readsLeft = 10;
        std::size_t got = 0;
        EXPECT_EQ(failureOf([&] { got = readSome(fd.get(), buffer, sizeof buffer); }), "");
        EXPECT_EQ(std::string(buffer, got), expected);
    }
}

TEST(FolderOf, TheFolderAPathNamesItsFileIn) {
    const std::pair<const char*, const char*> cases[] = {
        {"/x", "/"}, {"x", "."}, {"a/x", "a"}, {"/a/x", "/a"}, {"a/b/x", "a/b"},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(folderOf(path), folder) << path;
}

// The root folder is there: a file missing in it is not found, not an invalid name.
TEST(FileErrors, AFileMissingInTheRootFolderIsNotFound) {
    const std::string path = "/cablecalc-missing-" + std::to_string(::getpid());
    ASSERT_FALSE(std::filesystem::exists(path));
    MainFields f;
    EXPECT_EQ(failureOf([&] { ReadProjectFile(path, f); }), "File not found");
    EXPECT_EQ(failureOf([&] { TextReader(path).readLine(); }), "File not found");
}

// Descriptor 0 is taken by the next open once standard input is closed, and is closed as any other.
TEST(FileDescriptor, DescriptorZeroIsOwnedAndClosedLikeAnyOther) {
    ScratchDir dir;
    writeBytes(dir.path("f"), "x");
    const std::vector<std::pair<const char*, std::function<void(FileDescriptor&)>>> letGo = {
        {"it goes", [](FileDescriptor& fd) { FileDescriptor gone = std::move(fd); }},
        {"closed", [](FileDescriptor& fd) { fd.close(); }},
        {"another put in its place", [](FileDescriptor& fd) { fd = FileDescriptor(); }},
    };
    for (const auto& [what, run] : letGo) {
        SCOPED_TRACE(what);
        const std::string got = testsupport::inChild([&] {
            ::close(0);
            FileDescriptor fd = openFile(dir.path("f"), O_RDONLY);
            if (fd.get() != 0) return std::string("not opened as descriptor 0");
            std::string out = fd ? "open" : "taken for no descriptor";
            run(fd);
            return out + (::fcntl(0, F_GETFD) < 0 ? ", then closed" : ", then left open");
        });
        EXPECT_EQ(got, "open, then closed");
    }
}

// A free name is given, a name taken first is left as it is: false, and the file stays
// where it was.
TEST(LinkNew, GivesAFreeNameAndLeavesATakenOneAsItIs) {
    const struct {
        const char* what;
        int linkFails;  // EPERM: a file system without hard links renames instead
        bool taken;
    } cases[] = {
        {"a hard link, the name free", 0, false},
        {"a rename, the name free", EPERM, false},
        {"a hard link, the name taken", 0, true},
        {"a rename, the name taken", EPERM, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        writeBytes(dir.path("new"), "new");
        if (c.taken) writeBytes(dir.path("to"), "taken");
        testsupport::faults::Scope faults;
        testsupport::faults::armed().linkFails = c.linkFails;
        EXPECT_EQ(linkNew(dir.path("new"), dir.path("to")), !c.taken);
        EXPECT_EQ(testsupport::readBytes(dir.path("to")), c.taken ? "taken" : "new");
        // A rename took the old name away; a link, or nothing done, kept it.
        EXPECT_EQ(std::filesystem::exists(dir.path("new")), c.taken || !c.linkFails);
    }
    ScratchDir dir;
    writeBytes(dir.path("taken"), "taken");
    std::optional<FileDescriptor> unnamed = createUnnamed(dir.path("taken"));
    if (!unnamed) GTEST_SKIP() << "no unnamed files here";
    writeAll(unnamed->get(), "new");
    EXPECT_FALSE(nameUnnamed(unnamed->get(), dir.path("taken")));
    EXPECT_EQ(testsupport::readBytes(dir.path("taken")), "taken");
}

namespace {

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

}  // namespace

// A file made new takes 0666 less the umask, whichever operation makes it.
TEST(FileModes, ANewFileTakesWhatTheUmaskLeaves) {
    const MainFields calculated = testsupport::workedExampleCalculated();
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> operations = {
        {"save a project", [](const std::string& p) { WriteProjectFile(p, MainFields()); }},
        {"append a report", [&](const std::string& p) { appendReportToFile(p, calculated); }},
        {"write lines", [](const std::string& p) { TextWriter(p, TextWriter::Mode::Replace).close(); }},
    };
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
        SCOPED_TRACE(mask);
        const mode_t before = ::umask(mask);
        for (const auto& [operation, run] : operations) {
            SCOPED_TRACE(operation);
            ScratchDir dir;
            run(dir.path("f"));
            struct stat st {};
            ASSERT_EQ(::stat(dir.path("f").c_str(), &st), 0);
            EXPECT_EQ(octal(st.st_mode & 07777), octal(0666 & ~mask));
        }
        ::umask(before);
    }
}

// The new bytes are on the disk before the rename, and the rename is made lasting after it.
TEST(ReplaceFile, SyncsTheFileAndThenItsFolder) {
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "an existing file" : "a new file");
        ScratchDir dir;
        if (exists) writeBytes(dir.path("f"), "old");
        testsupport::faults::Scope faults;
        replaceFile(dir.path("f"), "new");
        EXPECT_EQ(testsupport::faults::armed().syncs, "file folder ");
        EXPECT_EQ(testsupport::readBytes(dir.path("f")), "new");
    }
}

// Only the folder's permissions send the write to the file itself: any other failure of the
// rename is reported, the old file kept and the temporary one gone.
TEST(ReplaceFile, ARenameFailingForAnotherReasonIsReportedAndChangesNothing) {
    const std::pair<int, const char*> cases[] = {{EXDEV, "I/O error 18"}, {EIO, "I/O error 5"}, {ENOSPC, "Disk full"}};
    for (const auto& [err, text] : cases) {
        SCOPED_TRACE(err);
        ScratchDir dir;
        writeBytes(dir.path("f"), "old");
        {
            testsupport::faults::Scope faults;
            testsupport::faults::armed().renameFails = err;
            EXPECT_EQ(failureOf([&] { replaceFile(dir.path("f"), "new"); }), text);
        }
        EXPECT_EQ(testsupport::readBytes(dir.path("f")), "old");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"f"});
    }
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

// A save killed mid-write leaves its hidden file: the next save in that folder removes it, but
// never a hidden file that a running process may still write, one another writer holds, nor
// anything that is not one of ours.
TEST(ReplaceFile, RemovesTheHiddenFilesOfEndedProcessesAndNothingElse) {
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string left = ".cablecalc-" + std::to_string(ended) + "-0";
    const std::string held = ".cablecalc-" + std::to_string(ended) + "-1";
    const std::string link = ".cablecalc-" + std::to_string(ended) + "-2";
    const std::string running = ".cablecalc-" + std::to_string(::getppid()) + "-0";
    const std::string lookalikes[] = {".cablecalc-" + std::to_string(ended), ".cablecalc-x-0", "cablecalc-1-0",
                                      "notes"};

    ScratchDir dir;
    for (const std::string& name : {left, held, running}) writeBytes(dir.path(name), "part");
    for (const std::string& name : lookalikes) writeBytes(dir.path(name), "keep");
    std::filesystem::create_symlink(dir.path("notes"), dir.path(link));
    const FileDescriptor holder = openFile(dir.path(held), O_RDONLY);
    ASSERT_EQ(::flock(holder.get(), LOCK_EX | LOCK_NB), 0);

    replaceFile(dir.path("f"), "new");

    std::vector<std::string> kept{held, link, running, "f"};
    kept.insert(kept.end(), std::begin(lookalikes), std::end(lookalikes));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(dir.names(), kept);
    EXPECT_EQ(testsupport::readBytes(dir.path("notes")), "keep");
}

// Hidden names this process already took are passed over for the next free one, not taken
// for a failure; and a file opened as descriptor 0 is as good as any other.
TEST(CreateUniqueFile, PassesOverNamesTakenAndTakesDescriptorZero) {
    ScratchDir dir;
    const UniqueFile first = createUniqueFile(dir.root().string());
    const std::string stem = first.path.substr(0, first.path.rfind('-') + 1);
    const int next = std::stoi(first.path.substr(stem.size())) + 1;
    for (int k = next; k < next + 3; ++k) writeBytes(stem + std::to_string(k), "taken");
    EXPECT_EQ(createUniqueFile(dir.root().string()).path, stem + std::to_string(next + 3));

    const std::string got = testsupport::inChild([&] {
        ::close(0);
        std::optional<FileDescriptor> unnamed = createUnnamed(dir.path("f"));
        if (!unnamed) return std::string("no unnamed files here");
        return std::string(unnamed->get() == 0 ? "descriptor 0" : "another descriptor");
    });
    if (got == "no unnamed files here") GTEST_SKIP() << got;
    EXPECT_EQ(got, "descriptor 0");
}

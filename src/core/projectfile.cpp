#include "core/projectfile.h"

#include "core/numtext.h"
#include "core/textfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace cablecalc {
namespace {

// Lines 2 to 8, in file order.
constexpr std::array<std::string MainFields::*, 7> NumberLines{
    &MainFields::power, &MainFields::dist1, &MainFields::voltage1, &MainFields::DU1,
    &MainFields::pf1,   &MainFields::gf1,   &MainFields::tf1,
};

// An in-place write puts back an old file up to this size when it fails.
constexpr off_t MaxRestoredBytes = 1024 * 1024;

int clampToGroup(int index, std::size_t count) {
    if (index < 0) return -1;
    return std::min(index, static_cast<int>(count) - 1);
}

// Through a link, the file it points at.
std::string resolved(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) throw ioErrorFromErrno(errno, path);
    std::string out(real);
    std::free(real);
    return out;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is done either way
    ::close(fd);
}

// The folder's permissions, not the file system or the disk, stood in the way.
bool deniedPermission(const IoError& e) { return e.code() == EACCES || e.code() == EPERM; }

// A temporary file beside the target, synced and renamed over it: the target is the old
// file or the new one, never a mix. Throws IoError; the temporary file goes either way.
void replaceAtomically(const std::string& target, const std::string& text, const struct stat* old) {
    const std::string folder = folderOf(target);
    UniqueFile temp = createUniqueFile(folder, old ? old->st_mode & 0777 : 0666);
    try {
        if (old) {
            // Keep the replaced file's owner and mode where we may; failing that, ours.
            [[maybe_unused]] const bool ownerKept = ::fchown(temp.fd.get(), old->st_uid, old->st_gid) == 0;
            ::fchmod(temp.fd.get(), old->st_mode & 07777);
        }
        TextWriter writer(std::move(temp.fd));
        writer.write(text);
        writer.sync();
        writer.close();
        if (::rename(temp.path.c_str(), target.c_str()) < 0) throw ioErrorFromErrno(errno, target);
    } catch (...) {
        ::unlink(temp.path.c_str());
        throw;
    }
    syncFolder(folder);
}

// Where the folder is closed to us but the file is not: the file itself is rewritten.
// The old bytes, when we may read them, are put back should the write fail part-way.
void writeInPlace(const std::string& target, const std::string& text, off_t oldSize) {
    const bool readable = ::faccessat(AT_FDCWD, target.c_str(), R_OK, AT_EACCESS) == 0;
    FileDescriptor fd = openFile(target, readable ? O_RDWR : O_WRONLY);
    std::string old;
    if (readable && oldSize <= MaxRestoredBytes) {
        old.resize(static_cast<std::size_t>(oldSize));
        old.resize(readSome(fd.get(), old.data(), old.size()));
    }
    const bool restorable = readable && static_cast<off_t>(old.size()) == oldSize;
    try {
        if (::lseek(fd.get(), 0, SEEK_SET) < 0) throw ioErrorFromErrno(errno);
        writeAll(fd.get(), text);
        truncateFile(fd.get(), static_cast<off_t>(text.size()));
        syncFile(fd.get());
    } catch (const IoError&) {
        if (restorable && ::pwrite(fd.get(), old.data(), old.size(), 0) == static_cast<ssize_t>(old.size()))
            std::ignore = ::ftruncate(fd.get(), oldSize);  // best effort: the write's error is what counts
        throw;
    }
    fd.close();
}

}  // namespace

std::string projectFileText(const MainFields& fields) {
    std::string text = fields.projectname + "\r\n";
    for (const auto member : NumberLines) text += fields.*member + "\r\n";
    for (const int index : {fields.Supply, fields.location, fields.ListBox1}) text += std::to_string(index) + "\r\n";
    return text;
}

void WriteProjectFile(const std::string& path, const MainFields& fields) {
    checkFileName(path);
    const std::string text = projectFileText(fields);

    struct stat old {};
    if (::stat(path.c_str(), &old) < 0) {
        if (errno != ENOENT) throw ioErrorFromErrno(errno, path);
        replaceAtomically(path, text, nullptr);
        return;
    }
    if (S_ISDIR(old.st_mode)) throw IoError(IoErrorKind::AccessDenied);
    if (!S_ISREG(old.st_mode)) {
        // A device or pipe is written, never replaced.
        TextWriter writer(path, TextWriter::Mode::Replace);
        writer.write(text);
        writer.close();
        return;
    }
    const std::string target = resolved(path);  // through a link, replace what it points at
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) < 0) throw ioErrorFromErrno(errno, target);
    try {
        replaceAtomically(target, text, &old);
    } catch (const IoError& e) {
        // A folder we may not write, or a sticky one holding someone else's file.
        if (!deniedPermission(e)) throw;
        writeInPlace(target, text, old.st_size);
    }
}

void ReadProjectFile(const std::string& path, MainFields& fields) {
    TextReader in(path);
    fields.projectname = in.readLine(MaxProjectNameLength);
    for (const auto member : NumberLines) {
        const auto value = in.readRealLine();
        fields.*member = value ? formatGeneral(*value) : std::string();
    }
    selectSupply(fields, clampToGroup(in.readIntegerLine(), supplyItems().size()));
    fields.location = clampToGroup(in.readIntegerLine(), locationItems().size());
    const int cable = in.readIntegerLine();
    fields.ListBox1 = cable >= 0 && cable < static_cast<int>(fields.cables.size()) ? cable : -1;
    in.close();
}

}  // namespace cablecalc

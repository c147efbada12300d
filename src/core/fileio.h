#pragma once
// The one file layer under every file operation: the I/O failure kinds with their
// texts and the one mapping from system errors to them, an owning descriptor, and
// open, read, write, sync and lock calls that retry an interrupted call and throw
// IoError at the first failure. A path gets the same answer whichever operation
// meets it.

#include "core/error.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cablecalc {

enum class IoErrorKind {
    FileNotFound,         // "File not found"
    InvalidFilename,      // "Invalid filename"
    TooManyOpenFiles,     // "Too many open files"
    AccessDenied,         // "File access denied"
    DiskFull,             // "Disk full"
    InvalidNumericInput,  // "Invalid numeric input"
    Other,                // "I/O error %d" with the system's error number
};

class IoError : public Error {
public:
    explicit IoError(IoErrorKind kind, int code = 0);
    IoErrorKind kind() const { return kind_; }
    int code() const { return code_; }  // the system's error number behind it, 0 for none

private:
    IoErrorKind kind_;
    int code_;
};

// The error text of a kind; `code` fills in the number of an Other failure.
std::string ioErrorText(IoErrorKind kind, int code = 0);
// The failure that a system error number stands for, where no path is involved
// (a read, a write, a stream).
IoError ioErrorFromErrno(int err);
// The same for an operation on `path`: a missing file in a missing folder is an
// invalid path, "Invalid filename", rather than "File not found".
IoError ioErrorFromErrno(int err, const std::string& path);

// An empty name, or one holding '*' or '?' (a mask, never a file), is "Invalid filename".
void checkFileName(std::string_view name);

// The folder a path names its file in: "." for a bare name.
std::string folderOf(const std::string& path);

// Owns an open descriptor and closes it when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now and reports a failing close; an interrupted close has closed.
    void close();

private:
    int fd_ = -1;
};

// Opens `path` with `flags` (O_CLOEXEC and O_NOCTTY added; `mode` for a file it creates).
// O_NONBLOCK in `flags` applies to the open only, so that a FIFO without a partner
// cannot hang the caller; reads and writes then block as usual. Opening for writing
// also makes a file-size limit fail the write (EFBIG) rather than end the process.
FileDescriptor openFile(const std::string& path, int flags, mode_t mode = 0666);
// The same, but nullopt when nothing is at `path` (or its folder is missing).
std::optional<FileDescriptor> openIfExists(const std::string& path, int flags);

// A new file for writing, with a hidden name of its own in `folder`, locked while it is open.
// The hidden files that ended processes left in `folder` are removed first.
struct UniqueFile {
    FileDescriptor fd;
    std::string path;
};
UniqueFile createUniqueFile(const std::string& folder, mode_t mode = 0666);
// Removes the hidden files of processes that no longer run, which no one holds locked.
void removeLeftHiddenFiles(const std::string& folder);

// An unnamed file for writing in the folder `path` names its file in, which no other
// process can see until nameUnnamed gives it `path`; nullopt where the file system
// makes no unnamed files. Failures are reported as for `path` itself.
std::optional<FileDescriptor> createUnnamed(const std::string& path);
// Gives the unnamed file open at `fd` the name `path`; false when the name is taken.
bool nameUnnamed(int fd, const std::string& path);
// Gives the file at `from` the name `to` as well, never replacing a file at `to`:
// a hard link, or a rename where the file system has no hard links (then `from` is
// gone). False when `to` is taken.
bool linkNew(const std::string& from, const std::string& to);
// Where `name` leads: itself, or the end of the chain of symbolic links it starts,
// which need not exist.
std::string whereNameLeads(const std::string& name);

// What one read gives, 0 at the end.
std::size_t readSome(int fd, char* buffer, std::size_t size);
// All of `bytes`, across short writes; a write that makes no progress is "Disk full".
void writeAll(int fd, std::string_view bytes);
// Hands what was written to the device; a descriptor that cannot be synced
// (a pipe, a terminal) counts as synced.
void syncFile(int fd);
struct stat fileStatus(int fd);
void truncateFile(int fd, off_t length);
// An exclusive lock of the whole file, held until the descriptor closes: Held once
// taken, Busy while another holds it (only when not told to wait), NotKept where the
// file system keeps no locks.
enum class Lock { Held, Busy, NotKept };
Lock lockExclusive(int fd, bool wait = true);
// True when `path` still leads to the file open at `fd` (not removed or replaced).
bool stillNamed(int fd, const std::string& path);

// Replaces the file at `path` whole with `bytes`: they go to a temporary file in the same
// folder that is synced and renamed over the target, so a failure leaves the old file as it
// was and no temporary file behind. Where the folder's permissions forbid that (a folder we
// may not write, or a sticky one and someone else's file) but the file may be written, the
// file is rewritten in place: all of it in one write, then cut to its length and synced. Room
// for the new bytes is reserved first (a full disk then fails before a byte is written) and
// the old bytes, whatever their size, are kept to be put back should the write fail all the
// same; a file that can neither be read nor have room reserved is "File access denied" and
// stays as it was. A device or other special file is written in place. Failures throw IoError.
void replaceFile(const std::string& path, std::string_view bytes);

// Makes a file-size limit fail the write with EFBIG instead of ending the process;
// openFile does it at every open for writing.
void ignoreFileSizeSignal();

}  // namespace cablecalc

#include "core/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

namespace cablecalc {
namespace {

// One try of a call that a signal may interrupt.
template <typename Call>
auto retried(Call call) {
    decltype(call()) result;
    do result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

[[noreturn]] void fail(int err) { throw ioErrorFromErrno(err); }

int openRaw(const std::string& path, int flags, mode_t mode) {
    checkFileName(path);
    if ((flags & O_ACCMODE) != O_RDONLY) ignoreFileSizeSignal();
    const int fd = retried([&] { return ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode); });
    if (fd < 0 || !(flags & O_NONBLOCK)) return fd;
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
        const int err = errno;
        ::close(fd);
        fail(err);
    }
    return fd;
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
void replaceAtomically(const std::string& target, std::string_view text, const struct stat* old) {
    const std::string folder = folderOf(target);
    UniqueFile temp = createUniqueFile(folder, old ? old->st_mode & 0777 : 0666);
    try {
        if (old) {
            // Keep the replaced file's owner and mode where we may; failing that, ours.
            [[maybe_unused]] const bool ownerKept = ::fchown(temp.fd.get(), old->st_uid, old->st_gid) == 0;
            ::fchmod(temp.fd.get(), old->st_mode & 07777);
        }
        writeAll(temp.fd.get(), text);
        syncFile(temp.fd.get());
        temp.fd.close();
        if (::rename(temp.path.c_str(), target.c_str()) < 0) throw ioErrorFromErrno(errno, target);
    } catch (...) {
        ::unlink(temp.path.c_str());
        throw;
    }
    syncFolder(folder);
}

// All of a file from its start, however large.
std::string readWhole(int fd) {
    std::string bytes(static_cast<std::size_t>(fileStatus(fd).st_size), '\0');
    std::size_t got = 0;
    for (std::size_t n; got < bytes.size() && (n = readSome(fd, bytes.data() + got, bytes.size() - got)) != 0;)
        got += n;
    bytes.resize(got);
    return bytes;
}

// Room on the disk for the first `size` bytes of the file, taken before any is written, so
// that a full disk fails the write before it starts. False where the file system reserves
// nothing.
bool reserveRoom(int fd, std::size_t size) {
    if (size == 0) return true;
    const off_t length = static_cast<off_t>(size);
    if (retried([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length); }) == 0) return true;
    if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return false;
    fail(errno);
}

// Best effort: the write's own error is what the caller hears.
void putBack(int fd, std::string_view old) {
    std::size_t done = 0;
    for (ssize_t n; done < old.size(); done += static_cast<std::size_t>(n)) {
        n = retried([&] { return ::pwrite(fd, old.data() + done, old.size() - done, static_cast<off_t>(done)); });
        if (n <= 0) return;
    }
    std::ignore = ::ftruncate(fd, static_cast<off_t>(old.size()));
}

// Where the folder is closed to us but the file is not: the file itself is rewritten, but
// only when a failure cannot leave it cut. Its old bytes, when we may read them, are kept
// whole to be put back; room for the new ones is reserved first where the file system can.
// A file we may not read, where nothing can be reserved, is not written.
void writeInPlace(const std::string& target, std::string_view text) {
    const bool readable = ::faccessat(AT_FDCWD, target.c_str(), R_OK, AT_EACCESS) == 0;
    FileDescriptor fd = openFile(target, readable ? O_RDWR : O_WRONLY);
    const std::optional<std::string> old = readable ? std::optional(readWhole(fd.get())) : std::nullopt;
    if (!reserveRoom(fd.get(), text.size()) && !old) throw IoError(IoErrorKind::AccessDenied, EACCES);
    try {
        if (::lseek(fd.get(), 0, SEEK_SET) < 0) throw ioErrorFromErrno(errno);
        writeAll(fd.get(), text);
        truncateFile(fd.get(), static_cast<off_t>(text.size()));
        syncFile(fd.get());
    } catch (const IoError&) {
        if (old) putBack(fd.get(), *old);
        throw;
    }
    fd.close();
}

}  // namespace

// ---- errors

IoError::IoError(IoErrorKind kind, int code) : Error(ioErrorText(kind, code)), kind_(kind), code_(code) {}

std::string ioErrorText(IoErrorKind kind, int code) {
    switch (kind) {
        case IoErrorKind::FileNotFound: return "File not found";
        case IoErrorKind::InvalidFilename: return "Invalid filename";
        case IoErrorKind::TooManyOpenFiles: return "Too many open files";
        case IoErrorKind::AccessDenied: return "File access denied";
        case IoErrorKind::DiskFull: return "Disk full";
        case IoErrorKind::InvalidNumericInput: return "Invalid numeric input";
        case IoErrorKind::Other: break;
    }
    return "I/O error " + std::to_string(code);
}

namespace {

IoErrorKind kindOf(int err) {
    switch (err) {
        case ENOENT: return IoErrorKind::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
        case EILSEQ: return IoErrorKind::InvalidFilename;
        case EMFILE:
        case ENFILE: return IoErrorKind::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY: return IoErrorKind::AccessDenied;
        case ENOSPC:
        case EDQUOT: return IoErrorKind::DiskFull;
        default: return IoErrorKind::Other;
    }
}

}  // namespace

IoError ioErrorFromErrno(int err) { return IoError(kindOf(err), err); }

IoError ioErrorFromErrno(int err, const std::string& path) {
    if (err == ENOENT) {
        struct stat st {};
        const std::string folder = folderOf(path);
        if (::stat(folder.c_str(), &st) < 0 || !S_ISDIR(st.st_mode)) return IoError(IoErrorKind::InvalidFilename, err);
    }
    return ioErrorFromErrno(err);
}

void checkFileName(std::string_view name) {
    if (name.empty() || name.find_first_of("*?") != std::string_view::npos) throw IoError(IoErrorKind::InvalidFilename);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

// ---- descriptors

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void FileDescriptor::close() {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) < 0 && errno != EINTR) fail(errno);
}

FileDescriptor openFile(const std::string& path, int flags, mode_t mode) {
    const int fd = openRaw(path, flags, mode);
    if (fd < 0) throw ioErrorFromErrno(errno, path);
    return FileDescriptor(fd);
}

std::optional<FileDescriptor> openIfExists(const std::string& path, int flags) {
    const int fd = openRaw(path, flags & ~O_CREAT, 0);
    if (fd >= 0) return FileDescriptor(fd);
    if (errno == ENOENT) return std::nullopt;
    throw ioErrorFromErrno(errno, path);
}

namespace {

constexpr std::string_view HiddenPrefix = ".cablecalc-";

// The process whose hidden file `name` is: ".cablecalc-PID-N".
std::optional<pid_t> hiddenFileOwner(std::string_view name) {
    if (!name.starts_with(HiddenPrefix)) return std::nullopt;
    name.remove_prefix(HiddenPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-') return std::nullopt;
    return pid;
}

bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

void removeLeftHiddenFiles(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const int at = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        const auto owner = hiddenFileOwner(entry->d_name);
        if (!owner || *owner == ::getpid() || processRuns(*owner)) continue;
        const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        const FileDescriptor file(fd);
        struct stat st {};
        // Ours, and written by no one now: a writer keeps its hidden file locked.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(at, entry->d_name, 0);
    }
}

UniqueFile createUniqueFile(const std::string& folder, mode_t mode) {
    static std::atomic<unsigned> counter{0};
    removeLeftHiddenFiles(folder);
    for (int attempt = 0;; ++attempt) {
        const std::string path =
            folder + "/" + std::string(HiddenPrefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = openRaw(path, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            // Held while the file lives, so that no other process takes it for one left behind.
            ::flock(fd, LOCK_EX | LOCK_NB);
            return {FileDescriptor(fd), path};
        }
        if (errno != EEXIST || attempt == 100) throw ioErrorFromErrno(errno, path);
    }
}

std::optional<FileDescriptor> createUnnamed(const std::string& path) {
    checkFileName(path);
    ignoreFileSizeSignal();
    const std::string folder = folderOf(path);
    const int fd = retried([&] { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    if (fd >= 0) return FileDescriptor(fd);
    if (errno == EOPNOTSUPP || errno == EISDIR) return std::nullopt;
    throw ioErrorFromErrno(errno, path);
}

bool nameUnnamed(int fd, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    int named = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    if (named < 0 && errno == ENOENT) named = ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);  // no /proc
    if (named == 0) return true;
    if (errno == EEXIST) return false;
    throw ioErrorFromErrno(errno, path);
}

bool linkNew(const std::string& from, const std::string& to) {
    int linked = ::link(from.c_str(), to.c_str());
    if (linked < 0 && (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK))
        linked = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (linked == 0) return true;
    if (errno == EEXIST) return false;
    throw ioErrorFromErrno(errno, to);
}

std::string whereNameLeads(const std::string& name) {
    constexpr int MaxLinks = 40;  // as the kernel follows them
    std::string path = name;
    for (int hop = 0; hop < MaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) < 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) throw ioErrorFromErrno(errno, path);
        target.resize(static_cast<std::size_t>(n));
        const std::string folder = folderOf(path);
        path = target.starts_with('/') || folder == "." ? target : (folder + '/').append(target);
    }
    throw IoError(IoErrorKind::InvalidFilename, ELOOP);
}

// ---- checked operations

std::size_t readSome(int fd, char* buffer, std::size_t size) {
    const ssize_t n = retried([&] { return ::read(fd, buffer, size); });
    if (n < 0) fail(errno);
    return static_cast<std::size_t>(n);
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = retried([&] { return ::write(fd, bytes.data(), bytes.size()); });
        if (n < 0) fail(errno);
        if (n == 0) throw IoError(IoErrorKind::DiskFull);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void syncFile(int fd) {
    if (::fsync(fd) < 0 && errno != EINVAL && errno != EROFS) fail(errno);
}

struct stat fileStatus(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) < 0) fail(errno);
    return st;
}

void truncateFile(int fd, off_t length) {
    if (retried([&] { return ::ftruncate(fd, length); }) < 0) fail(errno);
}

Lock lockExclusive(int fd, bool wait) {
    if (retried([&] { return ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB); }) == 0) return Lock::Held;
    if (errno == EWOULDBLOCK) return Lock::Busy;
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return Lock::NotKept;
    fail(errno);
}

bool stillNamed(int fd, const std::string& path) {
    struct stat named {};
    const struct stat open = fileStatus(fd);
    return ::stat(path.c_str(), &named) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// ---- replacing a whole file

void replaceFile(const std::string& path, std::string_view text) {
    checkFileName(path);

    struct stat old {};
    if (::stat(path.c_str(), &old) < 0) {
        if (errno != ENOENT) throw ioErrorFromErrno(errno, path);
        replaceAtomically(path, text, nullptr);
        return;
    }
    if (S_ISDIR(old.st_mode)) throw IoError(IoErrorKind::AccessDenied);
    if (!S_ISREG(old.st_mode)) {
        // A device or pipe is written, never replaced.
        FileDescriptor fd = openFile(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_TRUNC);
        writeAll(fd.get(), text);
        fd.close();
        return;
    }
    const std::string target = resolved(path);  // through a link, replace what it points at
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) < 0) throw ioErrorFromErrno(errno, target);
    try {
        replaceAtomically(target, text, &old);
    } catch (const IoError& e) {
        // A folder we may not write, or a sticky one holding someone else's file.
        if (!deniedPermission(e)) throw;
        writeInPlace(target, text);
    }
}

}  // namespace cablecalc

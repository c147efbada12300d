/*
 * Defines the __wrap_ entry points that the linker's --wrap option routes close, read, write,
 * flock, link, rename, fsync and fallocate through. Each wrapper reads the one shared Armed record
 * from armed() and otherwise forwards to the matching __real_ function. Tests set fields on that
 * record, usually inside a Scope that resets it, to inject errors. The close, read and write
 * faults wear off as they are used, while the rename, flock, link and fallocate errors hold until
 * the record is reset.
 */
#include "syscallfaults.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <algorithm>
#include <cerrno>
#include <cstddef>

extern "C" {
// Under --wrap, the linker binds each __real_ name to the C library function itself.
int __real_close(int fd);
ssize_t __real_read(int fd, void* buffer, std::size_t size);
ssize_t __real_write(int fd, const void* buffer, std::size_t size);
int __real_flock(int fd, int operation);
int __real_link(const char* from, const char* to);
int __real_rename(const char* from, const char* to);
int __real_fsync(int fd);
int __real_fallocate(int fd, int mode, off_t offset, off_t length);
}

namespace testsupport::faults {

Armed& armed() {
    // A function-local static, built on first use and shared by every wrapper.
    static Armed state;
    return state;
}

}  // namespace testsupport::faults

using testsupport::faults::armed;

extern "C" {

int __wrap_close(int fd) {
    // The real close runs first, so the descriptor is released even when a failure is then
    // reported. The error is reported once.
    const int result = __real_close(fd);
    if (const int err = armed().closeFails) {
        armed().closeFails = 0;
        errno = err;
        return -1;
    }
    return result;
}

ssize_t __wrap_read(int fd, void* buffer, std::size_t size) {
    // Each armed read decrements the count, and the read that finds 0 fails with EIO. The count is
    // then set back to 0, because the post-decrement would leave -1 and disarm it, so every later
    // read fails too. For example, a count of 2 lets two reads through.
    if (int& left = armed().readsLeft; left >= 0 && left-- == 0) {
        left = 0;
        errno = EIO;
        return -1;
    }
    if (armed().readInterrupts > 0) {
        --armed().readInterrupts;
        errno = EINTR;
        return -1;
    }
    return __real_read(fd, buffer, size);
}

ssize_t __wrap_write(int fd, const void* buffer, std::size_t size) {
    // The checks run in order: the one-shot zero write, then the one-shot single byte, then the
    // byte budget.
    if (armed().writeNothing) {
        armed().writeNothing = false;
        return 0;
    }
    if (armed().writeOneByte && size > 1) {
        armed().writeOneByte = false;
        return __real_write(fd, buffer, 1);
    }
    long& room = armed().writeRoom;
    // Zero-length writes bypass the budget. For example, with 10 bytes of room, a 25-byte write
    // moves 10 bytes and the next write fails with ENOSPC.
    if (room < 0 || size == 0) return __real_write(fd, buffer, size);
    if (room == 0) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t written = __real_write(fd, buffer, std::min(size, static_cast<std::size_t>(room)));
    if (written > 0) room -= written;
    return written;
}

int __wrap_flock(int fd, int operation) {
    if (const int err = armed().flockFails) {
        errno = err;
        return -1;
    }
    return __real_flock(fd, operation);
}

int __wrap_link(const char* from, const char* to) {
    if (const int err = armed().linkFails) {
        errno = err;
        return -1;
    }
    return __real_link(from, to);
}

int __wrap_rename(const char* from, const char* to) {
    if (const int err = armed().renameFails) {
        errno = err;
        return -1;
    }
    return __real_rename(from, to);
}

int __wrap_fsync(int fd) {
    // Counts every call and records its kind before the real fsync. A failed fstat is recorded as
    // "file ".
    ++armed().fsyncCalls;
    struct stat st {};
    armed().syncs += ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? "folder " : "file ";
    return __real_fsync(fd);
}

int __wrap_fallocate(int fd, int mode, off_t offset, off_t length) {
    if (const int err = armed().fallocateFails) {
        errno = err;
        return -1;
    }
    return __real_fallocate(fd, mode, offset, length);
}

}  // extern "C"

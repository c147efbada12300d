#include "syscallfaults.h"

#include <sys/types.h>
#include <cerrno>
#include <cstddef>

extern "C" {
int __real_close(int fd);
ssize_t __real_write(int fd, const void* buffer, std::size_t size);
int __real_flock(int fd, int operation);
int __real_link(const char* from, const char* to);
int __real_fsync(int fd);
}

namespace testsupport::faults {

Armed& armed() {
    static Armed state;
    return state;
}

}  // namespace testsupport::faults

using testsupport::faults::armed;

extern "C" {

int __wrap_close(int fd) {
    const int result = __real_close(fd);
    if (const int err = armed().closeFails) {
        armed().closeFails = 0;
        errno = err;
        return -1;
    }
    return result;
}

ssize_t __wrap_write(int fd, const void* buffer, std::size_t size) {
    if (armed().writeOneByte && size > 1) {
        armed().writeOneByte = false;
        return __real_write(fd, buffer, 1);
    }
    return __real_write(fd, buffer, size);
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

int __wrap_fsync(int fd) {
    ++armed().fsyncCalls;
    return __real_fsync(fd);
}

}  // extern "C"

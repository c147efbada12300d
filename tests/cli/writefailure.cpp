// Preloaded into a cablesize run to fail its first write to a regular file, at a moment
// the test chooses: on that write it creates the file named by CABLECALC_WRITE_HELD,
// waits until the same name with ".go" added exists, then fails the write with ENOSPC.
// Every other write goes through.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

bool failed = false;

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* buf, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write realWrite = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    const char* held = std::getenv("CABLECALC_WRITE_HELD");
    struct stat st {};
    if (failed || !held || ::fstat(fd, &st) < 0 || !S_ISREG(st.st_mode)) return realWrite(fd, buf, count);

    failed = true;
    const std::string marker(held);
    ::close(::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    for (int waited = 0; waited < 60000 && !exists(marker + ".go"); waited += 5) ::usleep(5000);
    errno = ENOSPC;
    return -1;
}

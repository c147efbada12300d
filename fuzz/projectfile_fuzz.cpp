// The project file reader over any file contents: failures are errors of their own kind, and
// whatever it reads, written and read again, gives the same fields.

#include "core/projectfile.h"
#include "core/textfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace cablecalc;

namespace {

// The reader takes a path: a memory file's, so that no run leaves a file behind, even one that
// ends in a crash.
const std::string& scratchFile() {
    static const std::string path = [] {
        const int fd = ::memfd_create("projectfile-fuzz", 0);
        if (fd < 0) std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void put(const std::string& path, const char* bytes, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0 || ::write(fd, bytes, size) != static_cast<ssize_t>(size)) std::abort();
    ::close(fd);
}

bool sameFields(const MainFields& a, const MainFields& b) {
    return a.projectname == b.projectname && a.power == b.power && a.dist1 == b.dist1 && a.voltage1 == b.voltage1 &&
           a.DU1 == b.DU1 && a.pf1 == b.pf1 && a.gf1 == b.gf1 && a.tf1 == b.tf1 && a.Supply == b.Supply &&
           a.location == b.location && a.ListBox1 == b.ListBox1 && a.cables == b.cables && a.checks == b.checks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = scratchFile();
    put(path, reinterpret_cast<const char*>(data), size);
    MainFields first;
    try {
        ReadProjectFile(path, first);
    } catch (const IoError&) {
        return 0;
    }
    const std::string text = projectFileText(first);
    put(path, text.data(), text.size());
    MainFields second;
    ReadProjectFile(path, second);
    if (!sameFields(first, second)) std::abort();
    return 0;
}

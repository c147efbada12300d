// Preloaded into cablesize by a test: any single allocation above a limit fails as memory
// running out would, so the program's handling of an unexpected exception can be seen.

#include <cstdlib>
#include <new>

namespace {
constexpr std::size_t Limit = 64 * 1024;
}

void* operator new(std::size_t size) {
    if (size > Limit) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

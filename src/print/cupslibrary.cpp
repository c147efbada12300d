#include "print/cupslibrary.h"

#include "core/error.h"

#include <dlfcn.h>

#include <string>

namespace cablecalc {
namespace {

// The library's name at run time; its interface number has stayed 2 since CUPS 1.2.
constexpr const char* CupsSoname = "libcups.so.2";

std::string notAvailable() {
    const char* why = dlerror();
    return std::string("Printing is not available: ") + (why ? why : CupsSoname);
}

template <class Function>
void resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) throw Error(notAvailable());
}

CupsLibrary load() {
    // Never unloaded: the library keeps its connection to the scheduler for the next job.
    void* library = dlopen(CupsSoname, RTLD_NOW | RTLD_LOCAL);
    if (!library) throw Error(notAvailable());
    CupsLibrary cups{};
    resolve(library, "cupsGetNamedDest", cups.getNamedDest);
    resolve(library, "cupsFreeDests", cups.freeDests);
    resolve(library, "cupsCopyDestInfo", cups.copyDestInfo);
    resolve(library, "cupsFreeDestInfo", cups.freeDestInfo);
    resolve(library, "cupsLastErrorString", cups.lastErrorString);
    resolve(library, "cupsCreateDestJob", cups.createDestJob);
    resolve(library, "cupsCancelDestJob", cups.cancelDestJob);
    resolve(library, "cupsStartDestDocument", cups.startDestDocument);
    resolve(library, "cupsWriteRequestData", cups.writeRequestData);
    resolve(library, "cupsFinishDestDocument", cups.finishDestDocument);
    return cups;
}

}  // namespace

const CupsLibrary& cupsLibrary() {
    static const CupsLibrary cups = load();
    return cups;
}

}  // namespace cablecalc

/*
 * Loads libxlsxwriter with dlopen on first use and resolves each function the workbook writer
 * calls into an XlsxLibrary table; a missing library or symbol ends in Error. LibraryLinesMuted
 * points standard error at /dev/null while it lives and puts the old descriptor back when it is
 * destroyed.
 */
#include "core/schedule/xlsxlibrary.h"

#include "core/error.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <string>

namespace cablecalc {
namespace {

// The library's name at run time: its interface number, as Debian ships it.
constexpr const char* XlsxSoname = "libxlsxwriter.so.4";

// dlerror gives the text of the last dynamic-loading failure; when none is pending, the library's
// name stands in.
[[noreturn]] void notAvailable(const char* name) {
    const char* why = dlerror();
    throw Error(std::string("Cannot write the workbook: ") + (why ? why : name));
}

template <class Function>
void resolve(void* library, const char* libraryName, const char* name, Function& function) {
    // The pointer type comes from the header's declaration, so each function is called with the
    // signature the header gives it.
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) notAvailable(libraryName);
}

}  // namespace

LibraryLinesMuted::LibraryLinesMuted() {
    // Output already buffered goes to the real standard error before the redirection.
    std::fflush(stderr);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    // The old standard error is kept at descriptor 3 or above, closed on exec; only when that
    // works is it replaced, so a failure leaves standard error as it was.
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ >= 0) ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
}

LibraryLinesMuted::~LibraryLinesMuted() {
    // Nothing was redirected, so there is nothing to restore.
    if (saved_ < 0) return;
    // Lines buffered while muted are flushed to /dev/null, not written after the restore.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

XlsxLibrary loadXlsxLibrary(const char* name) {
    // Never unloaded: the functions stay valid for the program's life.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library) notAvailable(name);
    // Value-initialised, so every pointer is null until resolved.
    XlsxLibrary xlsx{};
    const auto get = [&](const char* symbol, auto& function) { resolve(library, name, symbol, function); };
    get("workbook_new_opt", xlsx.workbookNewOpt);
    get("workbook_add_worksheet", xlsx.workbookAddWorksheet);
    get("workbook_add_format", xlsx.workbookAddFormat);
    get("workbook_close", xlsx.workbookClose);
    get("worksheet_write_string", xlsx.worksheetWriteString);
    get("worksheet_write_number", xlsx.worksheetWriteNumber);
    get("worksheet_freeze_panes", xlsx.worksheetFreezePanes);
    get("worksheet_set_landscape", xlsx.worksheetSetLandscape);
    get("worksheet_set_paper", xlsx.worksheetSetPaper);
    get("worksheet_fit_to_pages", xlsx.worksheetFitToPages);
    get("worksheet_repeat_rows", xlsx.worksheetRepeatRows);
    get("worksheet_repeat_columns", xlsx.worksheetRepeatColumns);
    get("worksheet_set_column", xlsx.worksheetSetColumn);
    get("worksheet_autofilter", xlsx.worksheetAutofilter);
    get("format_set_bold", xlsx.formatSetBold);
    get("format_set_pattern", xlsx.formatSetPattern);
    get("format_set_bg_color", xlsx.formatSetBgColor);
    get("format_set_num_format", xlsx.formatSetNumFormat);
    get("lxw_strerror", xlsx.errorText);
    return xlsx;
}

const XlsxLibrary& xlsxLibrary() {
    // Loaded once; when loadXlsxLibrary throws, the static is not initialised and the next call
    // tries again.
    static const XlsxLibrary xlsx = loadXlsxLibrary(XlsxSoname);
    return xlsx;
}

}  // namespace cablecalc

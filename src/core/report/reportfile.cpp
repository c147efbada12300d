#include "core/report/reportfile.h"

#include "core/fileio.h"
#include "core/report/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string_view>
#include <tuple>

namespace cablecalc {
namespace {

// Opening gives way to a writer that removes or creates the file at that moment;
// this many rounds only when something else keeps doing so.
constexpr int MaxOpenRounds = 100;

// An existing report file open for appending, locked against every other writer of reports.
struct ExistingFile {
    enum class State { Missing, Busy, Open } state = State::Missing;
    FileDescriptor fd;
    bool locked = false;
    bool regular = true;
    off_t length = 0;  // once locked: all a rollback may take back to
};

// The file under `name`, locked; Missing when there is none or when it was removed or
// replaced while we waited for the lock.
ExistingFile openExisting(const std::string& name, bool wait) {
    // Non-blocking only so that a FIFO with no reader fails instead of hanging.
    auto fd = openIfExists(name, O_WRONLY | O_APPEND | O_NONBLOCK);
    if (!fd) return {};
    ExistingFile file{ExistingFile::State::Open, std::move(*fd)};
    file.regular = S_ISREG(fileStatus(file.fd.get()).st_mode);
    if (!file.regular) return file;  // a device or FIFO: nothing to lock or take back
    const Lock lock = lockExclusive(file.fd.get(), wait);
    if (lock == Lock::Busy) return {ExistingFile::State::Busy, FileDescriptor()};
    file.locked = lock == Lock::Held;
    if (!stillNamed(file.fd.get(), name)) return {};
    file.length = fileStatus(file.fd.get()).st_size;
    return file;
}

// Separator and report in one write. Only under the lock is the length seen after taking
// it ours to go back to; unlocked, nothing is cut, lest another writer's bytes go.
void appendToExisting(ExistingFile& file, const std::string& report) {
    try {
        writeAll(file.fd.get(), std::string(ReportSeparator) + report);
        if (file.regular) syncFile(file.fd.get());
    } catch (const IoError&) {
        if (file.regular && file.locked) std::ignore = ::ftruncate(file.fd.get(), file.length);  // best effort
        throw;
    }
    file.fd.close();  // and with it the lock
}

void writeWhole(int fd, std::string_view report) {
    writeAll(fd, report);
    syncFile(fd);
}

// A new file holding the report, named `path` only once it is whole, so that no other
// writer ever finds it empty. False when the name was taken first.
bool createWithReport(const std::string& path, const std::string& report) {
    if (auto unnamed = createUnnamed(path)) {
        writeWhole(unnamed->get(), report);
        return nameUnnamed(unnamed->get(), path);
    }
    // No unnamed files on this file system: a hidden one stands in for it.
    UniqueFile hidden = createUniqueFile(folderOf(path));
    try {
        writeWhole(hidden.fd.get(), report);
        const bool named = linkNew(hidden.path, path);
        ::unlink(hidden.path.c_str());
        return named;
    } catch (const IoError&) {
        ::unlink(hidden.path.c_str());
        throw;
    }
}

}  // namespace

AppendOutcome appendReportToFile(const std::string& name, const MainFields& fields, bool wait) {
    checkFileName(name);
    const std::string report = composeReport(fields, ReportLayout::File);
    for (int round = 0; round < MaxOpenRounds; ++round) {
        ExistingFile existing = openExisting(name, wait);
        if (existing.state == ExistingFile::State::Busy) return AppendOutcome::Busy;
        if (existing.state == ExistingFile::State::Open) {
            appendToExisting(existing, report);
            return AppendOutcome::Appended;
        }
        // A link leading nowhere makes its target, and stays the user's link.
        if (createWithReport(whereNameLeads(name), report)) return AppendOutcome::Appended;
    }
    throw ioErrorFromErrno(EAGAIN);
}

}  // namespace cablecalc

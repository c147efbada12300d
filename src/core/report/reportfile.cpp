#include "core/report/reportfile.h"

#include "core/fileio.h"
#include "core/report/report.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace cablecalc {
namespace {

// Opening gives way to a writer that removes or creates the file at that moment;
// this many rounds only when something else keeps doing so.
constexpr int MaxOpenRounds = 100;

// The report file open for appending, locked against every other writer of reports.
struct ReportTarget {
    FileDescriptor fd;
    bool created = false;  // made here: it begins with the report
    bool locked = false;
    bool regular = true;
    off_t length = 0;  // once locked: all a rollback may take back to
};

// An existing file, locked; nullopt when there is none or when it was removed or
// replaced while we waited for the lock.
std::optional<ReportTarget> openExisting(const std::string& name) {
    // Non-blocking only so that a FIFO with no reader fails instead of hanging.
    auto fd = openIfExists(name, O_WRONLY | O_APPEND | O_NONBLOCK);
    if (!fd) return std::nullopt;
    ReportTarget target{std::move(*fd)};
    target.regular = S_ISREG(fileStatus(target.fd.get()).st_mode);
    if (!target.regular) return target;  // a device or FIFO: nothing to lock or take back
    target.locked = lockExclusive(target.fd.get());
    if (!stillNamed(target.fd.get(), name)) return std::nullopt;
    target.length = fileStatus(target.fd.get()).st_size;
    return target;
}

// A name that is a link leading nowhere.
bool danglingLink(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(name.c_str(), &st) < 0;
}

// Creates the file under `name`, locked before any other writer can open it, so
// that nobody writes a separator into it ahead of its first report: a hidden file
// is made and locked, then linked under the name. Nullopt when the name was taken first.
std::optional<ReportTarget> createLocked(const std::string& name) {
    UniqueFile temp = createUniqueFile(folderOf(name));
    ReportTarget target{std::move(temp.fd), true};
    target.locked = lockExclusive(target.fd.get());
    const int linked = ::link(temp.path.c_str(), name.c_str());
    const int err = errno;
    ::unlink(temp.path.c_str());
    if (linked == 0) return target;
    if (err == EEXIST && !danglingLink(name)) return std::nullopt;
    if (err != EEXIST && err != EPERM && err != EOPNOTSUPP && err != EMLINK) throw ioErrorFromErrno(err, name);

    // No hard links on this file system, or a link to be followed: the file is made
    // where the name leads and locked right after.
    ReportTarget direct{openFile(name, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK)};
    direct.locked = lockExclusive(direct.fd.get());
    direct.length = fileStatus(direct.fd.get()).st_size;
    direct.created = direct.length == 0;
    return direct;
}

ReportTarget openReportFile(const std::string& name) {
    for (int round = 0; round < MaxOpenRounds; ++round) {
        if (auto existing = openExisting(name)) return std::move(*existing);
        if (auto created = createLocked(name)) return std::move(*created);
    }
    throw ioErrorFromErrno(EAGAIN);
}

// Takes back what this writer added. Only under the lock is the length seen after
// taking it ours to go back to; unlocked, nothing is cut, lest another writer's bytes go.
void rollBack(ReportTarget& target, const std::string& name) {
    if (!target.regular || !target.locked) return;
    if (target.created && stillNamed(target.fd.get(), name)) ::unlink(name.c_str());
    std::ignore = ::ftruncate(target.fd.get(), target.length);  // best effort: the write's error is what counts
}

}  // namespace

void appendReportToFile(const std::string& name, const MainFields& fields) {
    checkFileName(name);
    const std::string report = composeReport(fields, ReportLayout::File);
    ReportTarget target = openReportFile(name);
    // Separator and report in one write.
    const std::string bytes = target.created ? report : std::string(ReportSeparator) + report;
    try {
        writeAll(target.fd.get(), bytes);
        if (target.regular) syncFile(target.fd.get());
    } catch (const IoError&) {
        rollBack(target, name);
        throw;
    }
    target.fd.close();  // and with it the lock
}

}  // namespace cablecalc

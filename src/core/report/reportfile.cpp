#include "core/report/reportfile.h"

#include "core/report/report.h"
#include "core/textfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace cablecalc {
namespace {

// An open report file and what it takes to put it back as it was.
class Target {
public:
    explicit Target(const std::string& name) : name_(name) {
        struct stat st {};
        // A directory does not count as a file: opening it below fails.
        existed_ = ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        do fd_ = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) throwErrno();
        if (::fstat(fd_, &opened_) < 0) fail();
        // Non-blocking only so that opening a FIFO with no reader fails instead of hanging.
        const int status = ::fcntl(fd_, F_GETFL);
        if (status < 0 || ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) < 0) fail();
        existed_ = existed_ || opened_.st_size > 0;  // created by someone else meanwhile
        oldLength_ = opened_.st_size;
    }
    ~Target() {
        if (fd_ >= 0) ::close(fd_);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    bool existed() const { return existed_; }

    void write(std::string_view text) {
        while (!text.empty()) {
            const ssize_t n = ::write(fd_, text.data(), text.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail();
            if (n == 0) fail(ENOSPC);
            text.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Hands everything to the device and closes.
    void finish() {
        if (S_ISREG(opened_.st_mode) && ::fsync(fd_) < 0) fail();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) < 0 && errno != EINTR) throwErrno();
    }

private:
    // Puts the file back to its old length, or removes the file created here, then throws.
    [[noreturn]] void fail(int err = 0) {
        if (err == 0) err = errno;
        if (S_ISREG(opened_.st_mode)) {
            struct stat now {};
            if (!existed_ && ::lstat(name_.c_str(), &now) == 0 && now.st_dev == opened_.st_dev &&
                now.st_ino == opened_.st_ino)
                ::unlink(name_.c_str());
            else
                std::ignore = ::ftruncate(fd_, oldLength_);  // best effort: err is what counts
        }
        ::close(fd_);
        fd_ = -1;
        throw ioErrorFromErrno(err);
    }

    const std::string& name_;
    int fd_ = -1;
    bool existed_ = false;
    struct stat opened_ {};
    off_t oldLength_ = 0;
};

}  // namespace

void appendReportToFile(const std::string& name, const MainFields& fields, char separator) {
    checkFileName(name);
    const std::string report = composeReport(fields, ReportLayout::File, separator);
    Target target(name);
    if (target.existed()) target.write(ReportSeparator);
    target.write(report);
    target.finish();
}

}  // namespace cablecalc

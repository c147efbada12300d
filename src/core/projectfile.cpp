#include "core/projectfile.h"

#include "core/numtext.h"
#include "core/textfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace cablecalc {
namespace {

// Lines 2 to 8, in file order.
constexpr std::array<std::string MainFields::*, 7> NumberLines{
    &MainFields::power, &MainFields::dist1, &MainFields::voltage1, &MainFields::DU1,
    &MainFields::pf1,   &MainFields::gf1,   &MainFields::tf1,
};

int clampToGroup(int index, std::size_t count) {
    if (index < 0) return -1;
    return std::min(index, static_cast<int>(count) - 1);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string resolved(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) throwErrno(path);
    std::string out(real);
    std::free(real);
    return out;
}

// A temporary file beside the target, removed again unless committed.
class TempFile {
public:
    TempFile(const std::string& folder, mode_t mode) {
        const auto seed = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
        for (unsigned attempt = 0; fd_ < 0; ++attempt) {
            path_ = folder + "/.cablecalc-" + std::to_string(::getpid()) + "-" + std::to_string(seed + attempt);
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
            if (fd_ < 0 && (errno != EEXIST || attempt == 100)) throwErrno(path_);
        }
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }  // the writer owns it from here
    const std::string& path() const { return path_; }
    void commit() { committed_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is done either way
    ::close(fd);
}

void replaceAtomically(const std::string& target, const std::string& text, const struct stat* old) {
    const std::string folder = folderOf(target);
    TempFile temp(folder, old ? old->st_mode & 0777 : 0666);
    if (old) {
        // Keep the replaced file's owner and mode where we may; failing that, ours.
        [[maybe_unused]] const bool ownerKept = ::fchown(temp.fd(), old->st_uid, old->st_gid) == 0;
        ::fchmod(temp.fd(), old->st_mode & 07777);
    }
    TextWriter writer(temp.release());
    writer.write(text);
    writer.sync();
    writer.close();
    if (::rename(temp.path().c_str(), target.c_str()) < 0) throwErrno();
    temp.commit();
    syncFolder(folder);
}

}  // namespace

std::string projectFileText(const MainFields& fields) {
    std::string text = fields.projectname + "\r\n";
    for (const auto member : NumberLines) text += fields.*member + "\r\n";
    for (const int index : {fields.Supply, fields.location, fields.ListBox1}) text += std::to_string(index) + "\r\n";
    return text;
}

void WriteProjectFile(const std::string& path, const MainFields& fields) {
    checkFileName(path);
    const std::string text = projectFileText(fields);

    struct stat old {};
    if (::stat(path.c_str(), &old) < 0) {
        if (errno != ENOENT) throwErrno(path);
        replaceAtomically(path, text, nullptr);
        return;
    }
    if (S_ISDIR(old.st_mode)) throw IoError(IoErrorKind::AccessDenied);
    if (!S_ISREG(old.st_mode)) {
        // A device or pipe is written, never replaced.
        TextWriter writer(path, TextWriter::Mode::Replace);
        writer.write(text);
        writer.close();
        return;
    }
    const std::string target = resolved(path);  // through a link, replace what it points at
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) < 0) throwErrno();
    replaceAtomically(target, text, &old);
}

void ReadProjectFile(const std::string& path, MainFields& fields, char separator) {
    TextReader in(path);
    fields.projectname = in.readLine();
    for (const auto member : NumberLines) {
        const auto value = in.readRealLine();
        fields.*member = value ? formatGeneral(*value, separator) : std::string();
    }
    selectSupply(fields, clampToGroup(in.readIntegerLine(), supplyItems().size()));
    fields.location = clampToGroup(in.readIntegerLine(), locationItems().size());
    const int cable = in.readIntegerLine();
    fields.ListBox1 = cable >= 0 && cable < static_cast<int>(fields.cables.size()) ? cable : -1;
    in.close();
}

}  // namespace cablecalc

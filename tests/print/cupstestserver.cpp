/*
 * Runs a private CUPS scheduler for print tests. The constructor makes a temporary folder and
 * writes both configuration files and a capture backend into it. It then starts cupsd in the
 * foreground and polls until its Unix socket accepts connections, adds a raw queue named "capture"
 * and makes it the default. This process's CUPS client is pointed at that socket through the
 * environment and cupsSetServer, so its jobs land as job-N files in the jobs folder; capturedJobs
 * and waitForJobs read these back in job order. Failures are kept in error_ rather than thrown,
 * and the destructor stops cupsd and deletes the folder.
 */
#include "cupstestserver.h"

#include <cups/cups.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

// Passed to execve so that started programs inherit the environment, including the CUPS variables
// set in start.
extern char** environ;

namespace testsupport {
namespace {

namespace fs = std::filesystem;

constexpr const char* Cupsd = "/usr/sbin/cupsd";

// Copies each job into the folder named by the device URI, under a temporary name
// first so that a file named job-N is always complete.
constexpr const char* Backend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "Job capture"'; exit 0; }
umask 022
dir=${DEVICE_URI#capture:}
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/.job-$1" || exit 1
mv "$dir/.job-$1" "$dir/job-$1"
)";

// A missing or unreadable file yields an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text, fs::perms perms) {
    // The stream is a temporary that is closed at the end of this statement, so the text is fully
    // written before the permissions change.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(path, perms);
}

// Gives true once something listens on the socket. The path is copied to at most sun_path minus
// one byte, leaving the zero from addr{}; start rejects longer paths beforehand.
bool canConnect(const std::string& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    socketPath.copy(addr.sun_path, sizeof addr.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return connected;
}

// Starts a program with the current environment, its output in `log`. With
// `endWithUs` it gets SIGTERM when this process ends, however it ends.
pid_t launch(const std::vector<std::string>& argv, const fs::path& log, bool endWithUs) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // Rechecking getppid catches a parent that died before PR_SET_PDEATHSIG took effect; such a
    // child exits at once instead of outliving the test.
    if (endWithUs && (::prctl(PR_SET_PDEATHSIG, SIGTERM) < 0 || ::getppid() != parent)) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(127);
    ::execve(args[0], args.data(), environ);
    ::_exit(127);
}

// Runs a program to its end; its exit status.
int run(const std::vector<std::string>& argv, const fs::path& log) {
    const pid_t pid = launch(argv, log, false);
    if (pid < 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // Both a program ended by a signal and a failed fork count as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

CupsTestServer::CupsTestServer(const std::string& extraConfig) {
    const char* base = std::getenv("TMPDIR");
    // TMPDIR is used only when set and non-empty. mkdtemp replaces the XXXXXX in place, so tmpl
    // then holds the folder's real name.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/cups-XXXXXX";
    if (!::mkdtemp(tmpl.data())) {
        error_ = "mkdtemp failed";
        return;
    }
    dir_ = tmpl;
    // The generic message is used only when start has not already stored a more precise one.
    if (!start(extraConfig) && error_.empty()) error_ = "the scheduler did not start";
}

CupsTestServer::~CupsTestServer() {
    // start sets pid_ to -1 when it has already reaped an exited cupsd, so no stale pid is
    // signalled here.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    }
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

std::string CupsTestServer::writeFiles(const std::string& extraConfig) {
    // The scheduler runs its backends as the unprivileged "lp": every folder on their
    // way must be open to it, and the folder jobs land in writable by it.
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec;
    for (const char* sub : {"", "root", "spool", "cache", "state", "log", "bin", "bin/backend", "home"}) {
        fs::create_directories(dir_ / sub);
        fs::permissions(dir_ / sub, open);
    }
    fs::create_directories(dir_ / "jobs");
    // Every user may create files in the jobs folder, but the sticky bit stops one from removing
    // another's.
    fs::permissions(dir_ / "jobs", fs::perms::all | fs::perms::sticky_bit);
    // The system's filters and helpers, beside our own backend.
    for (const char* sub : {"filter", "cgi-bin", "daemon", "notifier", "monitor", "driver"})
        fs::create_directory_symlink(fs::path("/usr/lib/cups") / sub, dir_ / "bin" / sub);
    // The backend's name "capture" is the scheme of the device URI that addQueue gives the queue.
    writeFile(dir_ / "bin/backend/capture", Backend, open);

    const std::string d = dir_.string();
    writeFile(dir_ / "root/cups-files.conf",
              "ServerRoot " + d + "/root\n" + "RequestRoot " + d + "/spool\n" + "CacheDir " + d + "/cache\n" +
                  "StateDir " + d + "/state\n" + "ServerBin " + d + "/bin\n" + "ErrorLog " + d + "/log/error_log\n" +
                  "AccessLog " + d + "/log/access_log\n" + "PageLog " + d + "/log/page_log\n" + "Printcap " + d +
                  "/state/printcap\n",
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Everyone may connect to the socket, and the default policy's Limit All has no deny lines, so
    // every operation is allowed. extraConfig is appended last, after the built-in lines.
    writeFile(dir_ / "root/cupsd.conf",
              "Listen " + d +
                  "/cups.sock\n"
                  "Browsing No\n"
                  "WebInterface No\n"
                  "LogLevel warn\n"
                  "DefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n" +
                  extraConfig,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    return d + "/cups.sock";
}

bool CupsTestServer::start(const std::string& extraConfig) {
    std::string socketPath;
    try {
        socketPath = writeFiles(extraConfig);
    } catch (const fs::filesystem_error& e) {
        error_ = e.what();
        return false;
    }
    // sun_path must also hold the terminating zero, hence the >=.
    if (socketPath.size() >= sizeof(sockaddr_un::sun_path)) {
        error_ = "socket path too long: " + socketPath;
        return false;
    }

    // Everything this process prints from now on goes to this scheduler, and no
    // setting of the user's picks another default.
    ::setenv("CUPS_SERVER", socketPath.c_str(), 1);
    ::setenv("CUPS_SERVERROOT", (dir_ / "root").c_str(), 1);
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::unsetenv("PRINTER");
    ::unsetenv("LPDEST");
    cupsSetServer(socketPath.c_str());

    // -f keeps cupsd in the foreground, so pid_ is the scheduler itself, and it is ended with this
    // process.
    pid_ =
        launch({Cupsd, "-f", "-c", (dir_ / "root/cupsd.conf").string(), "-s", (dir_ / "root/cups-files.conf").string()},
               dir_ / "log/cupsd.out", true);
    if (pid_ < 0) {
        error_ = "fork failed";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 20 ms for up to 30 s. A cupsd that exits meanwhile is reaped through WNOHANG,
    // and its output and error log go into error_.
    while (!canConnect(socketPath)) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "cupsd exited: " + readFile(dir_ / "log/cupsd.out") + log();
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            error_ = "cupsd did not listen: " + log();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A failed lpadmin leaves its message in error_ and start returns false.
    if (std::string out = addQueue("capture"); !out.empty()) return error_ = out, false;
    if (std::string out = lpadmin({"-d", "capture"}); !out.empty()) return error_ = out, false;
    return true;
}

// Runs /usr/sbin/<program> with args. On success the result is empty; otherwise it holds the exit
// status and the output, which is overwritten in log/admin.out on each call.
std::string CupsTestServer::admin(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"/usr/sbin/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    const fs::path out = dir_ / "log/admin.out";
    const int status = run(argv, out);
    return status == 0 ? "" : program + " failed (" + std::to_string(status) + "): " + readFile(out);
}

std::string CupsTestServer::addQueue(const std::string& name) {
    // No driver: a raw queue hands the job's bytes to the backend unchanged.
    return lpadmin({"-p", name, "-v", "capture:" + (dir_ / "jobs").string(), "-E"});
}

std::vector<std::string> CupsTestServer::capturedJobs() const {
    std::vector<std::pair<int, fs::path>> files;
    for (const auto& entry : fs::directory_iterator(dir_ / "jobs")) {
        const std::string name = entry.path().filename();
        // Only complete files named job-N are taken; the backend's .job- temporaries are skipped.
        // Sorting on the number puts job-10 after job-9.
        if (name.rfind("job-", 0) == 0) files.emplace_back(std::atoi(name.c_str() + 4), entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> jobs;
    for (const auto& [id, path] : files) jobs.push_back(readFile(path));
    return jobs;
}

// Polls every 50 ms until at least count jobs are there or the limit passes, then returns whatever
// was captured, possibly fewer.
std::vector<std::string> CupsTestServer::waitForJobs(std::size_t count, std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto jobs = capturedJobs();
    while (jobs.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        jobs = capturedJobs();
    }
    return jobs;
}

std::vector<int> CupsTestServer::jobStates() const {
    cups_job_t* jobs = nullptr;
    // CUPS_WHICHJOBS_ALL includes completed jobs. The returned states are ordered by job id.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::pair<int, int>> byId;
    for (int i = 0; i < n; ++i) byId.emplace_back(jobs[i].id, jobs[i].state);
    cupsFreeJobs(n, jobs);
    std::sort(byId.begin(), byId.end());
    std::vector<int> states;
    for (const auto& [id, state] : byId) states.push_back(state);
    return states;
}

// The scheduler's error log, or an empty string when it has not been written.
std::string CupsTestServer::log() const { return readFile(dir_ / "log/error_log"); }

}  // namespace testsupport

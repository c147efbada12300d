#pragma once
// A CUPS scheduler private to one test: its own configuration, spool and socket in a
// temporary folder, and queues whose backend copies every job's bytes into a folder.
// While it lives, this process prints to it (CUPS_SERVER points at its socket).

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class CupsTestServer {
public:
    // Starts the scheduler with one queue, "capture", made the default; `extraConfig`
    // goes at the end of its cupsd.conf. On failure `error()` says why; check `ok()` first.
    explicit CupsTestServer(const std::string& extraConfig = "");
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Runs an administration command (lpadmin, cupsreject, ...) of /usr/sbin against
    // this scheduler; "" on success, else its output.
    std::string admin(const std::string& program, const std::vector<std::string>& args);
    std::string lpadmin(const std::vector<std::string>& args) { return admin("lpadmin", args); }
    // Adds a queue of the capture backend.
    std::string addQueue(const std::string& name);

    // Where the backend puts the jobs, one file "job-N" each.
    std::filesystem::path jobsDir() const { return dir_ / "jobs"; }
    // The bytes of each job the backend finished, in job order.
    std::vector<std::string> capturedJobs() const;
    // Waits until at least `count` jobs were captured or the time is up.
    std::vector<std::string> waitForJobs(std::size_t count,
                                         std::chrono::seconds limit = std::chrono::seconds(30)) const;
    // The state (ipp_jstate_t) of every job the scheduler knows, finished or not, on
    // every queue, in job order.
    std::vector<int> jobStates() const;

    // The scheduler's error log, for failure messages.
    std::string log() const;

private:
    bool start(const std::string& extraConfig);
    std::string writeFiles(const std::string& extraConfig);

    std::filesystem::path dir_;
    std::string error_;
    pid_t pid_ = -1;
};

}  // namespace testsupport

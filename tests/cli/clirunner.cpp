/*
 * Starts the program with posix_spawn, connects its standard input and error to pipes, and sends
 * its standard output to a pipe or to one of several places where writing fails. It then writes
 * the input and drains both outputs in one poll loop until each output reaches its end. The status
 * it returns is the exit code, or 128 plus the signal that ended the child. For the size-limit
 * cases, a folder from makeTempDir holds the output file and is removed once the child is reaped.
 * readFile and writeFile read and write whole files in binary.
 */
#include "clirunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// O_CLOEXEC keeps every pipe end out of the child except the copies placed on 0, 1 and 2. Without
// it, the child would hold the write end of its own input and never see end of file.
void pipeOrThrow(int fds[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

CliRun runCablesize(const std::vector<std::string>& args, const std::string& input, OutputTo output,
                    const char* program) {
    std::signal(SIGPIPE, SIG_IGN);  // the child may exit before reading its input
    int in[2], out[2], err[2];
    pipeOrThrow(in);
    pipeOrThrow(out);
    pipeOrThrow(err);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    int gone[2] = {-1, -1};
    int terminal = -1, terminalChild = -1;
    // Only these two cases get a temporary folder, so limitedDir stays empty otherwise, and the
    // cleanup at the end relies on that.
    const bool limited = output == OutputTo::SizeLimit || output == OutputTo::SizeLimit4KiB;
    const std::string limitedDir = limited ? makeTempDir() : std::string();
    switch (output) {
        case OutputTo::Captured: posix_spawn_file_actions_adddup2(&actions, out[1], 1); break;
        case OutputTo::DevFull: posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0); break;
        case OutputTo::Closed: posix_spawn_file_actions_addclose(&actions, 1); break;
        case OutputTo::ReaderGone:
            pipeOrThrow(gone);
            // The read end is closed before the spawn, so the pipe has no reader and every write
            // by the child fails.
            close(gone[0]);
            posix_spawn_file_actions_adddup2(&actions, gone[1], 1);
            break;
        case OutputTo::Terminal: {
            termios raw{};
            if (openpty(&terminal, &terminalChild, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("no pty");
            // openpty gives descriptors without close-on-exec. Setting it means the child keeps
            // only the copy of the slave that is placed on descriptor 1.
            fcntl(terminal, F_SETFD, FD_CLOEXEC);
            fcntl(terminalChild, F_SETFD, FD_CLOEXEC);
            tcgetattr(terminalChild, &raw);
            // Raw mode stops the terminal from turning "\n" into "\r\n", so out holds the bytes
            // exactly as written.
            cfmakeraw(&raw);
            tcsetattr(terminalChild, TCSANOW, &raw);
            posix_spawn_file_actions_adddup2(&actions, terminalChild, 1);
            break;
        }
        case OutputTo::SizeLimit:
        case OutputTo::SizeLimit4KiB:
            posix_spawn_file_actions_addopen(&actions, 1, (limitedDir + "/out").c_str(), O_WRONLY | O_CREAT, 0644);
            break;
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    std::vector<std::string> argvStore{program};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The child starts with SIGPIPE at its default, as from a shell, whatever this process ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaulted;
    sigemptyset(&defaulted);
    sigaddset(&defaulted, SIGPIPE);
    // SIGXFSZ is reset along with SIGPIPE, so the child meets the file-size limit with the default
    // disposition, whatever this process has set.
    sigaddset(&defaulted, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaulted);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // The child inherits the limit; this process writes no file until it is lifted again.
    rlimit fileSize{};
    getrlimit(RLIMIT_FSIZE, &fileSize);
    if (limited) {
        rlimit limit = fileSize;
        // Only the soft limit is lowered, so it can be raised back to the saved value. SizeLimit
        // allows 0 bytes; SizeLimit4KiB allows 4096.
        limit.rlim_cur = output == OutputTo::SizeLimit ? 0 : 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, &attributes, argv.data(), environ);
    // The limit is restored before the spawn result is checked, so a failed spawn does not leave
    // the limit in place.
    setrlimit(RLIMIT_FSIZE, &fileSize);
    if (spawned != 0) throw std::runtime_error("cannot start cablesize");
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // This process closes its copies of the child's ends. Otherwise the output pipes would never
    // reach end of file, because a write end would stay open here.
    close(in[0]);
    close(out[1]);
    if (gone[1] >= 0) close(gone[1]);
    // With the slave closed here, reading the master fails with EIO once the child's copy is gone.
    // The loop treats that like a pipe's end of file.
    if (terminalChild >= 0) {
        close(terminalChild);
        close(out[0]);
        out[0] = terminal;  // read like the pipe; it ends (EIO) when the child is gone
    }
    close(err[1]);

    CliRun run;
    std::size_t written = 0;
    // Empty input closes the child's input at once. The -1 descriptor makes poll skip that entry.
    if (input.empty()) close(in[1]);
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {input.empty() ? -1 : in[1], POLLOUT, 0}};
    // Counts only the two outputs. The loop ends when both have ended, even if some input is still
    // unwritten.
    int open = 2;
    while (open > 0) {
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (poll(fds, 3, -1) < 0) continue;
        for (int k = 0; k < 2; ++k) {
            // POLLHUP is included because a hung-up stream can report it without POLLIN. The read
            // then returns 0 or fails, and the stream is closed.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
            char buf[65536];
            const ssize_t n = read(fds[k].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[k].fd);
                fds[k].fd = -1;
                --open;
            } else {
                (k == 0 ? run.out : run.err).append(buf, static_cast<std::size_t>(n));
            }
        }
        // When the child has closed its input, POLLERR or POLLHUP makes the write fail with EPIPE
        // instead of raising a signal, and the descriptor is closed. Partial writes move written
        // forward: a 100000-byte input that takes 65536 bytes first sends the remaining 34464
        // bytes on a later pass.
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(fds[2].fd, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n <= 0 || written == input.size()) {
                close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    if (fds[2].fd >= 0) close(fds[2].fd);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // For example, a child killed by SIGKILL gives 128 + 9 = 137.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    if (!limitedDir.empty()) std::filesystem::remove_all(limitedDir);
    return run;
}

std::string makeTempDir() {
    std::string pattern = "/tmp/cablesize-test-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place, which is why the buffer must be writable.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The default open mode truncates, so the file ends up holding exactly these bytes.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

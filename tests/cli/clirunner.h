#pragma once
// Runs cablesize as a child process and captures what it prints.

#include <string>
#include <vector>

struct CliRun {
    std::string out;
    std::string err;
    int status = -1;
};

// Where the child's standard output goes: captured, or somewhere every write fails.
enum class OutputTo {
    Captured,
    DevFull,        // /dev/full: a full disk
    Closed,         // no descriptor 1 at all
    ReaderGone,     // a pipe whose reading end is already closed
    SizeLimit,      // a file, with a file-size limit of 0 on the child
    SizeLimit4KiB,  // a file, with a file-size limit of 4096 bytes on the child
    Terminal,       // a pseudo-terminal, captured as `out` (raw: no line end conversion)
};

// `input` is written to the child's standard input, which is then closed. `program` is
// cablesize, or PRELOADABLE_CABLESIZE_PATH where a library is preloaded into it.
CliRun runCablesize(const std::vector<std::string>& args, const std::string& input = "",
                    OutputTo output = OutputTo::Captured, const char* program = CABLESIZE_PATH);

// A fresh empty folder under /tmp.
std::string makeTempDir();
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// The worked example's fields as options: 100 kW, cos 0.8, 500 m, 400 V, 3 %, in ground, cable 0.
inline const std::vector<std::string> WorkedExample = {"--power", "100", "--pf",       "0.8", "--gf",      "1",
                                                       "--tf",    "1",   "--distance", "500", "--voltage", "400",
                                                       "--drop",  "3",   "--laying",   "0",   "--cable",   "0"};

// `args` followed by `more`.
inline std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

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
    DevFull,     // /dev/full: a full disk
    Closed,      // no descriptor 1 at all
    ReaderGone,  // a pipe whose reading end is already closed
    SizeLimit,   // a file, with a file-size limit of 0 on the child
};

// `input` is written to the child's standard input, which is then closed.
CliRun runCablesize(const std::vector<std::string>& args, const std::string& input = "",
                    OutputTo output = OutputTo::Captured);

// A fresh empty folder under /tmp.
std::string makeTempDir();
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

#pragma once
// Runs cablesize as a child process and captures what it prints.

#include <string>
#include <vector>

struct CliRun {
    std::string out;
    std::string err;
    int status = -1;
};

// `input` is written to the child's standard input, which is then closed.
CliRun runCablesize(const std::vector<std::string>& args, const std::string& input = "");

// A fresh empty folder under /tmp.
std::string makeTempDir();
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

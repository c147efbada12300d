#pragma once
// What cablesize and cablesize-full share: reading the command line (each its own way), one
// calculation, the run's ending and the program's last word on an unexpected failure.

#include "cli/options.h"

#include <variant>

namespace cablecalc::cli {

struct Program {
    // The options of the command line, or the exit status when it asks for none.
    std::variant<Options, int> (*readOptions)(int argc, char** argv);
    // Sizes the schedule the options name; only a program that reads --batch has it.
    int (*runSchedule)(const Options& options) = nullptr;
};

// The run's status once its output went out or failed to (`outputFailure`, an errno or 0):
// a failure already reported is the one the run ends with; only a clean run reports its output's.
int ending(int status, int outputFailure);

// main(): the options read, one calculation or a schedule, every failure an exit status.
int runProgram(int argc, char** argv, const Program& program);

}  // namespace cablecalc::cli

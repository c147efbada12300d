// An ordinary command line read at once gives exactly what the parser gives, and every
// other line is left to the parser.

#include "cli/plainoptions.h"
#include "cli/commandline.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using cablecalc::cli::Options;

// Builds argc and argv with "cablesize" as argv[0]. argv_ points into the strings of args_, so
// args_ must not change after construction.
struct CommandLine {
    explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {
        argv_.push_back("cablesize");
        for (const std::string& arg : args_) argv_.push_back(arg.c_str());
    }
    int argc() const { return static_cast<int>(argv_.size()); }
    const char* const* argv() const { return argv_.data(); }

private:
    std::vector<std::string> args_;
    std::vector<const char*> argv_;
};

// Each argument is bracketed, so an empty argument or one with spaces is visible in the trace:
// --power and an empty value give " [--power] []".
std::string joined(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) line += " [" + arg + "]";
    return line;
}

// For every line here, plainOptions must give a value, and that value must equal the Options the
// full parser returns.
TEST(PlainOptions, AreReadAsTheParserReadsThem) {
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"--power",   "100", "--pf",   "0.8", "--gf",     "1",   "--tf",     "1",      "--distance", "500",
         "--voltage", "400", "--drop", "3",   "--supply", "ac3", "--laying", "ground", "--cable",    "0"},
        {"--project-name", "North feeder", "--project", "feeder.CBL", "--append", "runs.prn", "--format", "report"},
        {"--supply=dc", "--laying=1", "--cable=2", "--format=json", "--tf=0.9"},
        {"--power", "100", "--power", "200"},                 // the last counts
        {"--supply", "7", "--laying", "9", "--cable", "99"},  // out of range: judged later, alike
        {"--project-name=a=b", "--drop", "3=4"},
        {"--drop", "%%", "--pf", "{}", "--gf", "x y", "--tf", "1,5"},
        {"--format", "html"},
        {"--format", "csv"},  // refused later, alike
    };
    for (const auto& args : lines) {
        SCOPED_TRACE(joined(args));
        const CommandLine line(args);
        const std::optional<Options> plain = cablecalc::cli::plainOptions(line.argc(), line.argv());
        std::ostringstream out;
        // The parser is given a stream for its output; nothing written to it is checked here.
        const std::variant<Options, int> parsed = cablecalc::cli::parsedOptions(line.argc(), line.argv(), out);
        ASSERT_TRUE(plain.has_value());
        ASSERT_TRUE(std::holds_alternative<Options>(parsed));
        EXPECT_TRUE(*plain == std::get<Options>(parsed));
    }
}

// Lines with help, version, batch, a missing or negative value, an unknown name, a repeated bad
// value or a stray argument must all give no value from plainOptions.
TEST(PlainOptions, LeaveEveryOtherLineToTheParser) {
    const std::vector<std::vector<std::string>> lines = {
        {"--help"},
        {"-h"},
        {"--version"},
        {"--batch", "schedule.csv"},
        {"--power"},
        {"--power="},
        {"--power", ""},
        {"--power", "-5"},
        {"--power=-5"},
        {"--drop", "[1,2]"},
        {"--supply", "north"},
        {"--cable", "x"},
        {"--format", "xml"},
        {"--supply", "bogus", "--supply", "ac1"},  // the parser reads only the last
        {"--bogus", "1"},
        {"--Power", "1"},
        {"--pow", "1"},
        {"-p", "1"},
        {"100"},
        {"--"},
        {"--power", "1", "extra"},
    };
    for (const auto& args : lines) {
        SCOPED_TRACE(joined(args));
        const CommandLine line(args);
        EXPECT_FALSE(cablecalc::cli::plainOptions(line.argc(), line.argv()).has_value());
    }
}

}  // namespace

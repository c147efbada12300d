#pragma once
// The command line as the parser is to read it.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace cablecalc::cli {

// The arguments after the program name, reversed as CLI::App::parse takes them, with each
// "--name=" of an option that takes a value spelled out as "--name" and an empty value: the
// parser would otherwise take the next argument as the value. A value given as the
// argument after its option is passed on as it stands, whatever it looks like.
std::vector<std::string> argumentsToParse(const CLI::App& app, int argc, const char* const* argv);

}  // namespace cablecalc::cli

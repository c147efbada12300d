/*
 * Turns argv into the list CLI::App::parse reads, keeping each value-taking option next to its
 * value so the parser cannot misread either; everything after "--" is copied unread.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <string_view>

namespace cablecalc::cli {
namespace {

// Whether `name` is an option ("--power", "-h") that takes a value.
bool takesValue(const CLI::App& app, std::string_view name) {
    if (!name.starts_with('-')) return false;
    const CLI::Option* option = app.get_option_no_throw(std::string(name));
    // A flag expects no values, so only options needing at least one count.
    return option != nullptr && option->get_expected_min() > 0;
}

}  // namespace

std::vector<std::string> argumentsToParse(const CLI::App& app, int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {  // the rest are no options
            // The "--" itself is kept, so the parser still stops reading options there.
            args.insert(args.end(), argv + i, argv + argc);
            break;
        }
        if (arg.starts_with("--") && arg.ends_with('=') && takesValue(app, arg.substr(0, arg.size() - 1))) {
            args.emplace_back(arg.substr(0, arg.size() - 1));
            args.emplace_back();
            continue;
        }
        args.emplace_back(arg);
        // The next argument goes along as the value even when it starts with '-'.
        if (takesValue(app, arg) && i + 1 < argc) args.emplace_back(argv[++i]);
    }
    std::reverse(args.begin(), args.end());
    return args;
}

}  // namespace cablecalc::cli

/*
 * Reads an ordinary calculation's command line of "--name value" or "--name=value" pairs without
 * the full parser. It gives up, returning no options, at the first argument it cannot take, and
 * the parser then reads the whole line.
 */
#include "cli/plainoptions.h"

#include "cli/optiontable.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace cablecalc::cli {
namespace {

// Stores a plain value of a single calculation's option; false when the parser must read it.
bool storePlain(Options& o, std::string_view name, std::string_view value) {
    // A value that is missing, or starts with '-' or '[', is left to the parser, for example
    // "--power -5" or a last option with no value.
    if (value.empty() || value.front() == '-' || value.front() == '[') return false;
    if (name == "--format") {
        if (std::find(std::begin(Formats), std::end(Formats), value) == std::end(Formats)) return false;
        o.format = value;
        return true;
    }
    const ValueOption* v = nullptr;
    for (const ValueOption& option : FieldOptions)
        if (option.name == name) v = &option;
    for (const ValueOption* option : {&ProjectOption, &AppendOption})
        if (option->name == name) v = option;
    if (v == nullptr) return false;
    if (v->text) {
        o.*v->text = std::string(value);
        return true;
    }
    // An index that the option's reader refuses leaves the whole line to the parser.
    o.*v->index = v->readIndex(value);
    return (o.*v->index).has_value();
}

}  // namespace

std::optional<Options> plainOptions(int argc, const char* const* argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A positional argument sends the whole line to the parser.
        if (!arg.starts_with("--")) return std::nullopt;
        std::string_view name = arg;
        std::string_view value;
        if (const auto equals = arg.find('='); equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        }
        if (!storePlain(o, name, value)) return std::nullopt;
    }
    return o;
}

}  // namespace cablecalc::cli

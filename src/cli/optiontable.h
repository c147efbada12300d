#pragma once
// The options that take one value, shared by the quick reading of an ordinary command line
// and the parser.

#include "cli/options.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cablecalc::cli {

// An option taking one value into one member of Options: a text kept as given, or an
// index (or one of its names) read by `readIndex`.
struct ValueOption {
    std::string_view name;
    std::string_view typeName;
    std::string_view help;
    std::optional<std::string> Options::*text = nullptr;
    std::optional<int> Options::*index = nullptr;
    std::optional<int> (*readIndex)(std::string_view) = nullptr;
    std::string (*refused)(std::string_view) = nullptr;  // why readIndex refused a text
};

// The fields, in the help's order.
inline constexpr ValueOption FieldOptions[] = {
    {"--project-name", "TEXT", "Project name", &Options::projectName},
    {"--power", "TEXT", "Load power in kW", &Options::power},
    {"--distance", "TEXT", "Route length in m", &Options::distance},
    {"--voltage", "TEXT", "System voltage in V", &Options::voltage},
    {"--drop", "TEXT", "Permitted voltage drop in %", &Options::drop},
    {"--pf", "TEXT", "Power factor, Cos(Phi)", &Options::pf},
    {"--gf", "TEXT", "Grouping factor", &Options::gf},
    {"--tf", "TEXT", "Thermal factor", &Options::tf},
    {"--supply", "N", "0 AC 3 Phase (ac3), 1 AC Single Phase (ac1), 2 DC (dc)", nullptr, &Options::supply, supplyIndex,
     refusedSupply},
    {"--laying", "N", "0 In Ground (ground), 1 In Air (air)", nullptr, &Options::laying, layingIndex, refusedLaying},
    {"--cable", "N", "Position in the cable list, from 0", nullptr, &Options::cable, integerText, refusedCable},
};
inline constexpr ValueOption ProjectOption{
    "--project", "FILE", "Read a project file first; the options apply on top of it", &Options::project};
inline constexpr ValueOption AppendOption{"--append", "FILE", "Append the report to FILE as Print to File does",
                                          &Options::append};

inline constexpr std::string_view Formats[] = {"text", "json",  "report", "sheet",     "html",
                                               "csv",  "jsonl", "xlsx",   "quantities"};
// The formats of a schedule (--batch), the last of Formats.
inline constexpr std::span<const std::string_view> BatchFormats = std::span(Formats).subspan(5);

}  // namespace cablecalc::cli

#include "cli/commandline.h"

#include "cli/messages.h"
#include "cli/optiontable.h"
#include "cli/plainoptions.h"

#include "core/checks/checkinputs.h"
#include "version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cablecalc::cli {
namespace {

CLI::Option* addValueOption(CLI::App& app, Options& o, const ValueOption& v) {
    const std::string name(v.name);
    CLI::Option* option;
    if (v.text) {
        option = app.add_option(name, o.*v.text, std::string(v.help));
    } else {
        std::optional<int>& target = o.*v.index;
        option = app.add_option_function<std::string>(
            name,
            [&target, read = v.readIndex, refused = v.refused, name](const std::string& text) {
                target = read(text);
                if (!target) throw CLI::ValidationError(name, refused(text));
            },
            std::string(v.help));
    }
    return option->type_name(std::string(v.typeName));
}

// Whether `name` is an option ("--power", "-h") that takes a value.
bool takesValue(const CLI::App& app, std::string_view name) {
    if (!name.starts_with('-')) return false;
    const CLI::Option* option = app.get_option_no_throw(std::string(name));
    return option != nullptr && option->get_expected_min() > 0;
}

// The arguments after the program name, reversed as CLI::App::parse takes them, with each
// "--name=" of an option that takes a value spelled out as "--name" and an empty value: the
// parser would otherwise take the next argument as the value. A value given as the
// argument after its option is passed on as it stands, whatever it looks like.
std::vector<std::string> argumentsToParse(const CLI::App& app, int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {  // the rest are no options
            args.insert(args.end(), argv + i, argv + argc);
            break;
        }
        if (arg.starts_with("--") && arg.ends_with('=') && takesValue(app, arg.substr(0, arg.size() - 1))) {
            args.emplace_back(arg.substr(0, arg.size() - 1));
            args.emplace_back();
            continue;
        }
        args.emplace_back(arg);
        if (takesValue(app, arg) && i + 1 < argc) args.emplace_back(argv[++i]);
    }
    std::reverse(args.begin(), args.end());
    return args;
}

// A check's input option: refused at once, as a usage error naming the input, by the very
// reading the checks make (blanks around it ignored; a choice in any letter case, or as the
// window shows it). `choices`, when given, is listed in the help.
CLI::Option* addCheckInput(CLI::App& app, const std::string& name, std::optional<std::string>& target,
                           std::string CheckFields::*field, const std::string& help, const std::string& typeName,
                           const std::string& choices = {}) {
    return app.add_option(name, target, help)
        ->type_name(typeName)
        ->group("Checks (advisory)")
        ->check(CLI::Validator(
            [field](std::string& text) {
                CheckFields only;
                only.*field = text;
                const auto problems = readCheckFields(only).problems;
                return problems.empty() ? std::string() : problems.front();
            },
            choices));
}

// The checks' inputs, all optional, and whether a failed check fails the run.
void defineCheckOptions(CLI::App& app, Options& o, std::vector<CLI::Option*>& single) {
    const auto kind = [&](const std::string& name, std::optional<std::string>& target, std::string CheckFields::*field,
                          const std::string& help, const char* const(&names)[2]) {
        return addCheckInput(app, name, target, field, help, "KIND",
                             "{" + std::string(names[0]) + "," + names[1] + "}");
    };
    const auto addCheckNumber = [&](const std::string& name, std::optional<std::string>& target,
                                    std::string CheckFields::*field, const std::string& help,
                                    const std::string& typeName) {
        return addCheckInput(app, name, target, field, help, typeName);
    };
    single.push_back(kind("--insulation", o.insulation, &CheckFields::insulation,
                          "Cable insulation: pvc (70 C) or xlpe (XLPE/EPR, 90 C)", InsulationNames));
    single.push_back(addCheckNumber("--fault-current", o.faultCurrent, &CheckFields::faultCurrent,
                                    "Prospective short-circuit current Ik in kA", "KA"));
    CLI::Option* time = addCheckNumber("--fault-time", o.faultTime, &CheckFields::faultTime,
                                       "Fault clearing time t in s (0.01 to 5)", "S");
    CLI::Option* letThrough =
        addCheckNumber("--let-through", o.letThrough, &CheckFields::letThrough,
                       "The protective device's let-through energy I2t in A2s, instead of --fault-time", "A2S");
    single.push_back(time);
    single.push_back(letThrough);
    single.push_back(addCheckNumber("--device-rating", o.deviceRating, &CheckFields::deviceRating,
                                    "Protective device's rated current In in A", "A"));
    single.push_back(kind("--device-kind", o.deviceKind, &CheckFields::deviceKind,
                          "Protective device: breaker or fuse (gG)", DeviceKindNames));
    app.add_flag("--fail-on-check", o.failOnCheck, "Exit with status 3 when a check fails")->group("Checks (advisory)");
    time->excludes(letThrough);
}

// Defines every option on `app`, storing into `o`, in the order and with the texts of the help.
void defineOptions(CLI::App& app, Options& o) {
    app.set_version_flag("--version", std::string("cablesize ") + CABLECALC_VERSION);
    app.get_formatter()->column_width(28);

    std::vector<CLI::Option*> single;
    for (const ValueOption& field : FieldOptions) single.push_back(addValueOption(app, o, field)->group("Fields"));
    defineCheckOptions(app, o, single);
    single.push_back(addValueOption(app, o, ProjectOption));
    app.add_option("--format", o.format,
                   "text (default), json, report, sheet or html; with --batch: csv (default), jsonl, xlsx or "
                   "quantities")
        ->type_name("FORMAT")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(Formats), std::end(Formats))));
    single.push_back(addValueOption(app, o, AppendOption));
    CLI::Option* batch =
        app.add_option("--batch", o.batch, "Size every row of a CSV cable schedule (- for standard input)")
            ->type_name("FILE");
    app.footer(
        "Texts take the point as decimal separator. Exit status: 0 success, 1 input rejected,\n"
        "2 error, 3 a check failed (only with --fail-on-check), 64 usage.\n\n"
        "The checks are advisory and never change the sizing: short-circuit withstand by the\n"
        "adiabatic equation (t up to 5 s), overload protection (Ib <= In <= Iz, I2 <= 1.45 Iz),\n"
        "and the drop of the recommendation against the permitted drop.\n\n"
        "Schedules (--batch): CSV with a header row naming the columns project, power, distance,\n"
        "voltage, drop, pf, gf, tf, supply, laying and cable, as the options above take them (any\n"
        "order; a missing column leaves its field as at start; other columns are carried through).\n"
        "A header separated by ';' makes ';' the separator and the decimal comma the decimal mark.\n"
        "After the results come runs (of the recommendation) and the size to install:\n"
        "install_runs, install_cables and install_size, the recommendation when every asked check\n"
        "passes, else the smallest size at the same or more runs that passes them all, else\n"
        "\"none: \" and why. --format quantities sums, per cable type and size to install, the\n"
        "circuits, route metres (length x runs) and cable metres (length x cables).\n"
        "A schedule with a fed_from column is a network, read whole before it is written: fed_from\n"
        "and supplies name the boards, kind (circuit, transformer, utility) marks the sources,\n"
        "which are not sized; a source takes origin_ik3_ka, sk_mva, origin_ik3_min_ka,\n"
        "origin_ik1_min_ka, rx, or sr_kva, uk_pct, pk_w, ur_pct, ur_lv_v, ur_hv_kv, hv_un_kv,\n"
        "hv_sk_mva, hv_sk_min_mva, hv_rx, units, and lv_tolerance_pct, supply_type, earthing; a\n"
        "circuit pe_mm2, pe_in_cable, device_curve, final, load_kind, ia_a, device_ka. After the\n"
        "results come path, ik3_ka, ip_ka, ik1_ka, zs_ohm, pe_used_mm2, drop_total_pct,\n"
        "drop_total_limit_pct and the verdicts disconnection, pe_withstand, breaking_capacity and\n"
        "cumulative_drop (advisory; the sizing is unchanged); a row the network refuses says why\n"
        "in error.\n\n"
        "Example:\n"
        "  cablesize --power 100 --pf 0.8 --gf 1 --tf 1 --distance 500 --voltage 400 --drop 3 \\\n"
        "            --supply ac3 --laying ground --cable 0");

    // A later occurrence of an option overrides an earlier one, as scripts expect.
    for (CLI::Option* option : app.get_options())
        if (option->get_expected_min() > 0) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    // A schedule's rows carry their own fields. The help lists no exclusions, which would
    // repeat on every line: each option shows its value's name alone, as before.
    for (CLI::Option* option : single) {
        batch->excludes(option);
        option->option_text(option->get_type_name());
    }
    batch->option_text(batch->get_type_name());
}

// "The following arguments were not expected: first second"
std::string unexpectedArguments(const std::vector<std::string>& extras) {
    std::string text =
        extras.size() > 1 ? "The following arguments were not expected:" : "The following argument was not expected:";
    for (const std::string& extra : extras) text += ' ' + extra;
    return text;
}

}  // namespace

std::variant<Options, int> parsedOptions(int argc, const char* const* argv, std::ostream& out) {
    CLI::App app{
        "Sizes a low-voltage power cable: load current, size by current capacity, size and "
        "parallel runs for the permitted voltage drop, and the resulting drop.",
        "cablesize"};
    Options o;
    defineOptions(app, o);
    // Extras are listed here, in the order typed (the parser's own list comes reversed).
    app.allow_extras();
    try {
        app.parse(argumentsToParse(app, argc, argv));
    } catch (const CLI::Success& e) {
        return app.exit(e, out);
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }
    if (const std::vector<std::string> extras = app.remaining(); !extras.empty())
        return usageError(unexpectedArguments(extras));
    return o;
}

std::variant<Options, int> commandLineOptions(int argc, const char* const* argv, std::ostream& out) {
    if (std::optional<Options> plain = plainOptions(argc, argv)) return *std::move(plain);
    return parsedOptions(argc, argv, out);
}

}  // namespace cablecalc::cli

// cablesize: sizes one cable, or a whole cable schedule, with the desktop program's core.

#include "version.h"
#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/options.h"
#include "cli/singlemode.h"
#include "cli/standardoutput.h"
#include "core/calculate.h"
#include "core/checks/checkinputs.h"
#include "core/fileio.h"
#include "core/textfile.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <exception>
#include <iostream>

using namespace cablecalc::cli;

namespace {

// An option whose value is an index or one of its names.
void addIndexOption(CLI::App& app, const std::string& name, std::optional<int>& target,
                    std::optional<int> (*parse)(std::string_view), const std::string& help) {
    app.add_option_function<std::string>(
           name,
           [&target, parse, name](const std::string& text) {
               target = parse(text);
               if (!target) throw CLI::ValidationError(name, "not an index or a known name: " + text);
           },
           help)
        ->type_name("N");
}

// A check's number option: refused at once, as a usage error naming the input and its range.
void addCheckNumber(CLI::App& app, const std::string& name, std::optional<std::string>& target,
                    std::string cablecalc::CheckFields::*field, const std::string& help, const std::string& typeName) {
    app.add_option(name, target, help)
        ->type_name(typeName)
        ->group("Checks (advisory)")
        ->check(CLI::Validator(
            [field](std::string& text) {
                cablecalc::CheckFields only;
                only.*field = text;
                const auto problems = cablecalc::readCheckFields(only).problems;
                return problems.empty() ? std::string() : problems.front();
            },
            ""));
}

// Sets up the parser, parses and runs the mode asked for; everything for standard output goes to `out`.
int run(int argc, char** argv, std::ostream& out) {
    CLI::App app{"Sizes a low-voltage power cable: load current, size by current capacity, size and "
                 "parallel runs for the permitted voltage drop, and the resulting drop.",
                 "cablesize"};
    app.set_version_flag("--version", std::string("cablesize ") + CABLECALC_VERSION);
    app.get_formatter()->column_width(28);

    Options o;
    app.add_option("--project-name", o.projectName, "Project name")->type_name("TEXT")->group("Fields");
    app.add_option("--power", o.power, "Load power in kW")->type_name("TEXT")->group("Fields");
    app.add_option("--distance", o.distance, "Route length in m")->type_name("TEXT")->group("Fields");
    app.add_option("--voltage", o.voltage, "System voltage in V")->type_name("TEXT")->group("Fields");
    app.add_option("--drop", o.drop, "Permitted voltage drop in %")->type_name("TEXT")->group("Fields");
    app.add_option("--pf", o.pf, "Power factor, Cos(Phi)")->type_name("TEXT")->group("Fields");
    app.add_option("--gf", o.gf, "Grouping factor")->type_name("TEXT")->group("Fields");
    app.add_option("--tf", o.tf, "Thermal factor")->type_name("TEXT")->group("Fields");
    addIndexOption(app, "--supply", o.supply, supplyIndex, "0 AC 3 Phase (ac3), 1 AC Single Phase (ac1), 2 DC (dc)");
    addIndexOption(app, "--laying", o.laying, layingIndex, "0 In Ground (ground), 1 In Air (air)");
    addIndexOption(app, "--cable", o.cable, integerText, "Position in the cable list, from 0");
    app.get_option("--supply")->group("Fields");
    app.get_option("--laying")->group("Fields");
    app.get_option("--cable")->group("Fields");

    app.add_option("--insulation", o.insulation, "Cable insulation: pvc (70 C) or xlpe (XLPE/EPR, 90 C)")
        ->type_name("KIND")
        ->group("Checks (advisory)")
        ->check(CLI::IsMember({"pvc", "xlpe"}));
    addCheckNumber(app, "--fault-current", o.faultCurrent, &cablecalc::CheckFields::faultCurrent,
                   "Prospective short-circuit current Ik in kA", "KA");
    addCheckNumber(app, "--fault-time", o.faultTime, &cablecalc::CheckFields::faultTime, "Fault clearing time t in s (0.01 to 5)",
                   "S");
    addCheckNumber(app, "--let-through", o.letThrough, &cablecalc::CheckFields::letThrough,
                   "The protective device's let-through energy I2t in A2s, instead of --fault-time", "A2S");
    addCheckNumber(app, "--device-rating", o.deviceRating, &cablecalc::CheckFields::deviceRating,
                   "Protective device's rated current In in A", "A");
    app.add_option("--device-kind", o.deviceKind, "Protective device: breaker or fuse (gG)")
        ->type_name("KIND")
        ->group("Checks (advisory)")
        ->check(CLI::IsMember({"breaker", "fuse"}));
    app.add_flag("--fail-on-check", o.failOnCheck, "Exit with status 3 when a check fails")->group("Checks (advisory)");
    app.get_option("--fault-time")->excludes(app.get_option("--let-through"));

    app.add_option("--project", o.project, "Read a project file first; the options apply on top of it")
        ->type_name("FILE");
    app.add_option("--format", o.format,
                   "text (default), json, report, sheet or html; with --batch: csv (default) or jsonl")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json", "report", "sheet", "html", "csv", "jsonl"}));
    app.add_option("--append", o.append, "Append the report to FILE as Print to File does")->type_name("FILE");
    app.add_option("--batch", o.batch, "Size every row of a CSV cable schedule (- for standard input)")
        ->type_name("FILE");
    app.footer(
        "Texts take the point as decimal separator. Exit status: 0 success, 1 input rejected,\n"
        "2 error, 3 a check failed (only with --fail-on-check), 64 usage.\n\n"
        "The checks are advisory and never change the sizing: short-circuit withstand by the\n"
        "adiabatic equation (t up to 5 s), overload protection (Ib <= In <= Iz, I2 <= 1.45 Iz),\n"
        "and the drop of the recommendation against the permitted drop.\n\n"
        "Example:\n"
        "  cablesize --power 100 --pf 0.8 --gf 1 --tf 1 --distance 500 --voltage 400 --drop 3 \\\n"
        "            --supply ac3 --laying ground --cable 0");

    // A later occurrence of an option overrides an earlier one, as scripts expect.
    for (CLI::Option* option : app.get_options())
        if (option->get_expected_min() > 0) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    // A schedule's rows carry their own fields. The help lists no exclusions, which would
    // repeat on every line: each option shows its value's name alone, as before.
    CLI::Option* batch = app.get_option("--batch");
    for (const char* single : {"--project-name", "--power", "--distance", "--voltage", "--drop", "--pf", "--gf", "--tf",
                               "--supply", "--laying", "--cable", "--project", "--append", "--insulation",
                               "--fault-current", "--fault-time", "--let-through", "--device-rating", "--device-kind"}) {
        CLI::Option* option = app.get_option(single);
        batch->excludes(option);
        option->option_text(option->get_type_name());
    }
    batch->option_text(batch->get_type_name());

    try {
        app.parse(argumentsToParse(app, argc, argv));
    } catch (const CLI::Success& e) {
        return app.exit(e, out);
    } catch (const CLI::ParseError& e) {
        return usageError(std::cerr, e.what());
    }

    if (o.batch) {
        if (!o.format.empty() && o.format != "csv" && o.format != "jsonl")
            return usageError(std::cerr, "--format: with --batch, csv or jsonl");
        return runBatch(*o.batch, o.format.empty() ? "csv" : o.format, out, std::cerr, o.failOnCheck);
    }
    if (o.format == "csv" || o.format == "jsonl")
        return usageError(std::cerr, "--format: " + o.format + " needs --batch");
    if (o.append && !o.format.empty() && o.format != "report")
        return usageError(std::cerr, "--append: writes the report; it takes no --format " + o.format);
    return runSingle(o, out, std::cerr);
}

int fail(const std::string& text) {
    std::cerr << "cablesize: " << text << '\n';
    return Failed;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a reader gone is a failed write, reported like any other
    cablecalc::ignoreFileSizeSignal();  // a file-size limit on the output is a failed write too
    StandardOutput out;
    int status;
    try {
        status = run(argc, argv, out);
    } catch (const std::exception& e) {
        return fail(cablecalc::errorBoxText(e.what()));
    } catch (...) {
        return fail("Unexpected error.");
    }
    // A failure already reported is the one the run ends with; only a clean run reports its output's.
    if (const int failure = out.finish(); failure != 0 && status != Failed)
        return fail(cablecalc::errorBoxText(cablecalc::ioErrorFromErrno(failure).what()));
    return status;
}

// cablesize: sizes one cable, or a whole cable schedule, with the desktop program's core.

#include "version.h"
#include "cli/arguments.h"
#include "cli/batch.h"
#include "cli/options.h"
#include "cli/singlemode.h"
#include "cli/standardoutput.h"
#include "core/error.h"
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
        "2 error, 64 usage.\n\n"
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
                               "--supply", "--laying", "--cable", "--project", "--append"}) {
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
        return runBatch(*o.batch, o.format.empty() ? "csv" : o.format, out, std::cerr);
    }
    if (o.format == "csv" || o.format == "jsonl")
        return usageError(std::cerr, "--format: " + o.format + " needs --batch");
    if (o.append && !o.format.empty() && o.format != "report")
        return usageError(std::cerr, "--append: writes the report; it takes no --format " + o.format);
    return runSingle(o, out, std::cerr);
}

int fail(const std::string& text) { return reportFailure(std::cerr, text, Failed); }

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

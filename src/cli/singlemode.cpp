#include "cli/singlemode.h"

#include "cli/failuretext.h"
#include "cli/jsonoutput.h"
#include "cli/messages.h"
#include "core/calculate.h"
#include "core/error.h"
#include "core/projectfile.h"
#include "core/report/report.h"
#include "core/report/reportfile.h"
#include "core/terminaltext.h"

#include <unistd.h>

#include <chrono>
#include <thread>

namespace cablecalc::cli {
namespace {

void setText(std::string& field, const std::optional<std::string>& text) {
    if (text) field = *text;
}

std::string composeText(const MainFields& f) {
    return "Current(A): " + f.current + "\nCross Section Due to Current Capacity: " + f.tnum1 + " x " + f.tcross1 +
           "\nVoltage drop Calculation Recommended: " + f.vnum1 + " x " + f.vcross1 + "\nVol. Drop %: " + f.DU2 + '\n';
}

// The output of a format that shows the calculation: text, json, sheet or html.
std::string composeShown(const std::string& format, const MainFields& f, const CalcOutcome& outcome,
                         const Working& working) {
    if (format == "json") {
        const nlohmann::ordered_json doc{{"fields", fieldsJson(f)},
                                         {"result", resultJson(outcome)},
                                         {"working", workingJson(working)},
                                         {"checks", checksJson(working.checks)},
                                         {"install", installJson(working.install)}};
        return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    }
    if (format == "sheet") return composeSheet(working, f.projectname);
    if (format == "html") return composeSheetHtml(working, f.projectname);
    return composeText(f);
}

// Appends as Print to File does, waiting as long as another program holds the file's
// lock, and saying so once when that lasts a second.
void appendReport(const std::string& name, const MainFields& f) {
    using Clock = std::chrono::steady_clock;
    const auto noticeAt = Clock::now() + std::chrono::seconds(1);
    while (appendReportToFile(name, f, false) == AppendOutcome::Busy) {
        if (Clock::now() >= noticeAt) {
            writeMessage("waiting for the lock on " + escapeControls(name) + ": another program is using the file.");
            appendReportToFile(name, f);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// With --fail-on-check: a failed check exits 3. A check not asked for want of an input has no
// verdict, so it cannot pass: its inputs are what to mend, as for a rejected input (exit 1).
int checkStatus(const Checks& checks) {
    for (const CheckNote& failure : checks.failureSummary()) writeMessage(failure.text);
    for (const CheckNote& unasked : checks.incompleteSummary()) writeMessage(unasked.text);
    if (checks.anyIncomplete()) return Rejected;
    return checks.anyFailed() ? CheckFailed : Success;
}

}  // namespace

MainFields fieldsFromOptions(const Options& o) {
    MainFields f;
    if (o.project) ReadProjectFile(*o.project, f);
    applyOptions(o, f);
    return f;
}

void applyOptions(const Options& o, MainFields& f) {
    setText(f.projectname, o.projectName);
    setText(f.power, o.power);
    setText(f.dist1, o.distance);
    setText(f.voltage1, o.voltage);
    setText(f.DU1, o.drop);
    setText(f.pf1, o.pf);
    setText(f.gf1, o.gf);
    setText(f.tf1, o.tf);
    setText(f.checks.insulation, o.insulation);
    setText(f.checks.faultCurrent, o.faultCurrent);
    setText(f.checks.faultTime, o.faultTime);
    setText(f.checks.letThrough, o.letThrough);
    setText(f.checks.deviceRating, o.deviceRating);
    setText(f.checks.deviceKind, o.deviceKind);
    applyChoices(o, f);
}

void applyChoices(const Options& o, MainFields& f) { cablecalc::applyChoices({o.supply, o.laying, o.cable}, f); }

int runSingle(const Options& o, std::string& out) {
    try {
        MainFields f = fieldsFromOptions(o);
        const bool showsWorking = o.format == "sheet" || o.format == "html" || o.format == "json";
        Working working;
        CalcOutcome outcome;
        calculate(f, outcome, showsWorking || o.failOnCheck ? &working : nullptr);
        applyOutcome(f, outcome);
        if (outcome.kind == OutcomeKind::Message) return reportFailure(outcome.text, Rejected);
        if (outcome.kind == OutcomeKind::Error) return reportFailure(errorBoxText(outcome.text), Failed);

        if (o.append) {
            appendReport(*o.append, f);
        } else if (o.format == "report") {
            out = composeReport(f, ReportLayout::File);  // the report's bytes as they are
        } else {
            const std::string shown = composeShown(o.format, f, outcome, working);
            // Typed names are shown on a terminal, never obeyed by it.
            out = ::isatty(STDOUT_FILENO) ? escapeControls(shown) : shown;
        }
        return o.failOnCheck ? checkStatus(working.checks) : Success;
    } catch (const ChoiceOutOfRange& e) {
        return usageError("--" + e.choice() + ": " + e.reason());
    } catch (const IoError& e) {
        return reportFailure(fileFailureText(e), Failed);
    } catch (const Error& e) {
        return reportFailure(errorBoxText(e.what()), Failed);
    }
}

}  // namespace cablecalc::cli

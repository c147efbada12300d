#include "cli/singlemode.h"

#include "cli/jsonoutput.h"
#include "core/calculate.h"
#include "core/error.h"
#include "core/projectfile.h"
#include "core/report/report.h"
#include "core/report/reportfile.h"

#include <ostream>

namespace cablecalc::cli {
namespace {

void setText(std::string& field, const std::optional<std::string>& text) {
    if (text) field = *text;
}

void printText(const MainFields& f, std::ostream& out) {
    out << "Current(A): " << f.current << '\n'
        << "Cross Section Due to Current Capacity: " << f.tnum1 << " x " << f.tcross1 << '\n'
        << "Voltage drop Calculation Recommended: " << f.vnum1 << " x " << f.vcross1 << '\n'
        << "Vol. Drop %: " << f.DU2 << '\n';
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
    applyChoices(o, f);
}

void applyChoices(const Options& o, MainFields& f) {
    if (o.supply) selectSupply(f, admittedSupply(*o.supply));
    if (o.laying) f.location = admittedLaying(*o.laying);
    if (o.cable) f.ListBox1 = admittedCable(*o.cable, f);
}

int runSingle(const Options& o, std::ostream& out, std::ostream& err) {
    try {
        MainFields f = fieldsFromOptions(o);
        const bool showsWorking = o.format == "sheet" || o.format == "html" || o.format == "json";
        Working working;
        CalcOutcome outcome;
        calculate(f, outcome, showsWorking ? &working : nullptr);
        applyOutcome(f, outcome);
        if (outcome.kind == OutcomeKind::Message) return reportFailure(err, outcome.text, Rejected);
        if (outcome.kind == OutcomeKind::Error) return reportFailure(err, errorBoxText(outcome.text), Failed);

        if (o.append) {
            appendReportToFile(*o.append, f);
        } else if (o.format == "report") {
            out << composeReport(f, ReportLayout::File);
        } else if (o.format == "json") {
            const nlohmann::ordered_json doc{
                {"fields", fieldsJson(f)}, {"result", resultJson(outcome)}, {"working", workingJson(working)}};
            out << doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        } else if (o.format == "sheet") {
            out << composeSheet(working, f.projectname);
        } else if (o.format == "html") {
            out << composeSheetHtml(working, f.projectname);
        } else {
            printText(f, out);
        }
        return Success;
    } catch (const ChoiceOutOfRange& e) {
        return usageError(err, "--" + e.choice() + ": " + e.reason());
    } catch (const Error& e) {
        return reportFailure(err, errorBoxText(e.what()), Failed);
    }
}

}  // namespace cablecalc::cli

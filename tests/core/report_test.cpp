// The calculation report: both layouts byte for byte, the values as they reach the
// lines, and the failures that stop it before anything is handed out.

#include "core/report/report.h"
#include "core/calculate.h"
#include "core/error.h"
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

using namespace cablecalc;

namespace {

// 75 kW, cos 0.85, 250 m, 400 V, 3 %, AC 3 phase, in ground, 3.5-core copper; calculated.
MainFields calculated() {
    // The same worked example as the project file tests, but with 250 m, which gives the results
    // the expected report shows.
    MainFields f = testsupport::fieldsOf({0, 0, 4, "75", "0.85", "0.8", "1", "250", "400", "3"});
    f.projectname = "Pump house";
    // The EXPECT inside the helper makes a failed calculation show up in whichever test called it.
    EXPECT_EQ(runCalculate(f).kind, OutcomeKind::Success);
    return f;
}

// The report's lines without their line ends; fails the test unless every line,
// the last included, ends with CR LF and nothing follows.
std::vector<std::string> linesOf(const std::string& report) {
    // An empty report yields no lines; otherwise each CR LF ends one line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < report.size()) {
        const std::size_t end = report.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text after the last line end: " << report.substr(start);
            break;
        }
        lines.push_back(report.substr(start, end - start));
        // Skips the two bytes of CR LF, so the next search starts at the following line.
        start = end + 2;
    }
    return lines;
}

// The 21 file-layout lines expected byte for byte, blanks at line ends included.
const std::vector<std::string> FileReport = {
    "**************************************************************",
    "                 Brantovelliskaard Co. Ltd. ",
    "                    Distribution System ",
    "         Cable Cross Section Calculation up to 1kV",
    "**************************************************************",
    "Pump house",
    "_____________________________Data_____________________________",
    "",
    "Power(Kw): 75       Cos(Phi): 0.85         Distance(m): 250",
    "Voltage(V): 400                  Needed Voltage Drop(%): 3",
    "Grouping Factor: 0.8                    Thermal Factor: 1",
    "Supply: AC 3 Phase",
    "Cable Located In Ground",
    "Cable Type: 3.5 Core, Cu",
    "",
    "___________________________Resaults___________________________",
    "",
    "Current(A):  127.360",
    "Cross Section Due to Current Capacity: 1(3x50/25mm2)",
    "Voltage Drop Calculation Recommended: 1(3x120/70mm2)",
    "Voltage Drop Due to this Cross Section: 2.715%",
};

// The printer layout puts eight blanks before every non-empty line and uses its own rule widths
// and spacing; empty lines stay empty.
const std::vector<std::string> PrinterReport = {
    "        **********************************************************************",
    "                             Brantovelliskaard Co. Ltd. ",
    "                                Distribution System ",
    "                     Cable Cross Section Calculation up to 1kV",
    "        **********************************************************************",
    "        Pump house",
    "        _______________________Data_______________________",
    "",
    "        Power(Kw): 75            Cos(Phi): 0.85            Distance(m): 250",
    "        Voltage(V): 400                          Needed Voltage Drop(%): 3",
    "        Grouping Factor: 0.8                            Thermal Factor: 1",
    "        Supply: AC 3 Phase",
    "        Cable Located In Ground",
    "        Cable Type: 3.5 Core, Cu",
    "",
    "        _____________________Resaults_____________________",
    "",
    "        Current(A):  127.360",
    "        Cross Section Due to Current Capacity: 1(3x50/25mm2)",
    "        Voltage Drop Calculation Recommended: 1(3x120/70mm2)",
    "        Voltage Drop Due to this Cross Section: 2.715%",
};

TEST(Report, BothLayoutsOfAFullCalculation) {
    const MainFields f = calculated();
    const std::string file = composeReport(f, ReportLayout::File);
    const std::string printer = composeReport(f, ReportLayout::Printer);
    EXPECT_EQ(linesOf(file), FileReport);
    EXPECT_EQ(linesOf(printer), PrinterReport);
    // Whole bytes too: nothing after the last CR LF.
    EXPECT_EQ(file.substr(file.size() - 8), "2.715%\r\n");
    EXPECT_EQ(printer.substr(printer.size() - 8), "2.715%\r\n");
}

struct LineCase {
    const char* what;
    std::function<void(MainFields&)> change;
    // Field change, the 1-based report line it should alter, and that line's text in each layout.
    int line;  // 1-based
    const char* fileLine;
    const char* printerLine;
};

// Worked cases: the current is rounded to three decimals and right-aligned in nine characters
// ("12.3456" gives "   12.346"); wider values are written in full; "1.44337567297406E-6" gives
// 0.000; the drop always gets three decimals; power "050" is printed as typed; an empty name in
// the printer layout leaves just the eight blanks.
const LineCase LineCases[] = {
    {"empty project name", [](MainFields& f) { f.projectname.clear(); }, 6, "", "        "},
    {"blanks of the project name kept", [](MainFields& f) { f.projectname = " A  "; }, 6, " A  ", "         A  "},
    {"leading zero kept", [](MainFields& f) { f.power = "050"; }, 9,
     "Power(Kw): 050       Cos(Phi): 0.85         Distance(m): 250",
     "        Power(Kw): 050            Cos(Phi): 0.85            Distance(m): 250"},
    {"current rounded and padded", [](MainFields& f) { f.current = "12.3456"; }, 18, "Current(A):   12.346",
     "        Current(A):   12.346"},
    {"current wider than 9 written in full", [](MainFields& f) { f.current = "1234567.5"; }, 18,
     "Current(A):1234567.500", "        Current(A):1234567.500"},
    {"current in scientific form", [](MainFields& f) { f.current = "1.44337567297406E-6"; }, 18, "Current(A):    0.000",
     "        Current(A):    0.000"},
    {"large current in scientific form", [](MainFields& f) { f.current = "1.5E15"; }, 18,
     "Current(A):1500000000000000.000", "        Current(A):1500000000000000.000"},
    {"drop 2.5", [](MainFields& f) { f.DU2 = "2.5"; }, 21, "Voltage Drop Due to this Cross Section: 2.500%",
     "        Voltage Drop Due to this Cross Section: 2.500%"},
    {"drop 0.04", [](MainFields& f) { f.DU2 = "0.04"; }, 21, "Voltage Drop Due to this Cross Section: 0.040%",
     "        Voltage Drop Due to this Cross Section: 0.040%"},
    {"drop 0", [](MainFields& f) { f.DU2 = "0"; }, 21, "Voltage Drop Due to this Cross Section: 0.000%",
     "        Voltage Drop Due to this Cross Section: 0.000%"},
    {"count and size", [](MainFields& f) { f.tnum1 = "2", f.tcross1 = "1x240mm2"; }, 19,
     "Cross Section Due to Current Capacity: 2(1x240mm2)",
     "        Cross Section Due to Current Capacity: 2(1x240mm2)"},
    {"laid in air", [](MainFields& f) { f.location = 1; }, 13, "Cable Located In Air", "        Cable Located In Air"},
    {"supply DC", [](MainFields& f) { f.Supply = 2; }, 12, "Supply: DC", "        Supply: DC"},
    {"trailing blank of the initial third entry",
     [](MainFields& f) {
         f.cables = initialCableItems();
         f.ListBox1 = 2;
     },
     14, "Cable Type: Single Core, Cu, Trefoil ", "        Cable Type: Single Core, Cu, Trefoil "},
};

TEST(Report, ValuesAsTheyReachTheirLines) {
    for (const LineCase& c : LineCases) {
        SCOPED_TRACE(c.what);
        MainFields f = calculated();
        c.change(f);
        const auto file = linesOf(composeReport(f, ReportLayout::File));
        const auto printer = linesOf(composeReport(f, ReportLayout::Printer));
        // Every change keeps the report at 21 lines, so the index below always points at a real
        // line.
        ASSERT_EQ(file.size(), 21u);
        ASSERT_EQ(printer.size(), 21u);
        EXPECT_EQ(file[c.line - 1], c.fileLine);
        EXPECT_EQ(printer[c.line - 1], c.printerLine);
    }
}

// The desktop program runs under the user's C locale too; printf would write a comma there.
TEST(Report, NumbersKeepThePointUnderACommaCLocale) {
    // The locale name is copied into a string because a later setlocale call may overwrite the
    // returned text, and it is needed to restore the locale afterwards.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    MainFields f = calculated();
    f.current = "1234.5678";
    f.DU2 = "2.5";
    const auto lines = linesOf(composeReport(f, ReportLayout::File));
    // The locale is restored before any check, so later tests run under the old one.
    std::setlocale(LC_NUMERIC, before.c_str());
    // "1234.5678" fills the nine-character field as " 1234.568", with a point, not a comma.
    EXPECT_EQ(lines[17], "Current(A): 1234.568");
    EXPECT_EQ(lines[20], "Voltage Drop Due to this Cross Section: 2.500%");
}

struct FailureCase {
    const char* what;
    std::function<void(MainFields&)> change;
    const char* error;
};

// Bad indexes raise list-bound errors that carry the index; empty or unreadable number texts raise
// the floating-point error quoting the text, "1E400" included because it overflows a double.
const FailureCase FailureCases[] = {
    {"no cable selected", [](MainFields& f) { f.ListBox1 = -1; }, "List index out of bounds (-1)"},
    {"cable index past the list", [](MainFields& f) { f.ListBox1 = 6; }, "List index out of bounds (6)"},
    {"no supply chosen", [](MainFields& f) { f.Supply = -1; }, "List index out of bounds (-1)"},
    {"no laying chosen", [](MainFields& f) { f.location = -1; }, "List index out of bounds (-1)"},
    {"empty current", [](MainFields& f) { f.current.clear(); }, "'' is not a valid floating point value"},
    {"empty drop", [](MainFields& f) { f.DU2.clear(); }, "'' is not a valid floating point value"},
    {"exponent without digits", [](MainFields& f) { f.DU2 = "1E"; }, "'1E' is not a valid floating point value"},
    {"exponent beyond the double range", [](MainFields& f) { f.DU2 = "1E400"; },
     "'1E400' is not a valid floating point value"},
    // Line order decides which failure is reported.
    {"line 14 before line 18", [](MainFields& f) { f.ListBox1 = -1, f.current.clear(); },
     "List index out of bounds (-1)"},
    {"line 18 before line 21", [](MainFields& f) { f.current = "x", f.DU2 = "y"; },
     "'x' is not a valid floating point value"},
};

// Each case must throw Error in both layouts; reaching the line after composeReport means nothing
// was thrown and records a failure.
TEST(Report, FailuresRaiseTheErrorOfTheFirstFailingLine) {
    for (const FailureCase& c : FailureCases) {
        SCOPED_TRACE(c.what);
        MainFields f = calculated();
        c.change(f);
        for (const ReportLayout layout : {ReportLayout::File, ReportLayout::Printer}) {
            try {
                composeReport(f, layout);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), c.error);
            }
        }
    }
}

}  // namespace

#pragma once
// The fields of the worked example: 100 kW, cos 0.8, 500 m, 400 V, 3 %, AC 3 phase,
// in ground, single-core copper laid flat.

#include "core/calculate.h"
#include "core/mainfields.h"
#include "core/working/working.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline cablecalc::MainFields workedExampleInputs(const std::string& project = "Feeder 7") {
    cablecalc::MainFields f;
    f.projectname = project;
    f.power = "100";
    f.pf1 = "0.8";
    f.gf1 = "1";
    f.tf1 = "1";
    f.dist1 = "500";
    f.voltage1 = "400";
    f.DU1 = "3";
    f.Supply = 0;
    f.location = 0;
    f.ListBox1 = 0;
    return f;
}

// The inputs of one case of a table, in the window's terms.
struct CaseInputs {
    int supply, laying, cable;
    const char *power, *pf, *gf, *tf, *distance, *voltage, *drop;
};

inline cablecalc::MainFields fieldsOf(const CaseInputs& c) {
    cablecalc::MainFields f;
    cablecalc::selectSupply(f, c.supply);
    f.location = c.laying;
    f.ListBox1 = c.cable;
    f.power = c.power;
    f.pf1 = c.pf;
    f.gf1 = c.gf;
    f.tf1 = c.tf;
    f.dist1 = c.distance;
    f.voltage1 = c.voltage;
    f.DU1 = c.drop;
    return f;
}

// A Calculate command's outcome with the working it recorded.
struct Calculated {
    cablecalc::CalcOutcome outcome;
    cablecalc::Working working;
};

inline Calculated calculated(const cablecalc::MainFields& f) {
    Calculated c;
    cablecalc::calculate(f, c.outcome, &c.working);
    return c;
}

// The worked example, after a successful Calculate command.
inline cablecalc::MainFields workedExampleCalculated() {
    cablecalc::MainFields f = workedExampleInputs();
    EXPECT_EQ(cablecalc::runCalculate(f).kind, cablecalc::OutcomeKind::Success);
    return f;
}

}  // namespace testsupport

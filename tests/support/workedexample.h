#pragma once
// The fields of the worked example: 100 kW, cos 0.8, 500 m, 400 V, 3 %, AC 3 phase,
// in ground, single-core copper laid flat.

#include "core/calculate.h"
#include "core/mainfields.h"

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

// The same, after a successful Calculate command.
inline cablecalc::MainFields workedExampleCalculated() {
    cablecalc::MainFields f = workedExampleInputs();
    EXPECT_EQ(cablecalc::runCalculate(f, '.').kind, cablecalc::OutcomeKind::Success);
    return f;
}

}  // namespace testsupport

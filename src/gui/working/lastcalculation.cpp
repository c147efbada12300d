/*
 * Keeps the last successful calculation with the fields behind it, and compares a later snapshot
 * with those fields input by input.
 */
#include "gui/working/lastcalculation.h"

#include <tuple>
#include <utility>

namespace cablecalc {

namespace {

auto inputsOf(const MainFields& f) {
    // std::tie compares these members one by one, so a member not listed here never counts as a
    // change.
    return std::tie(f.projectname, f.power, f.dist1, f.voltage1, f.DU1, f.pf1, f.gf1, f.tf1, f.Supply, f.location,
                    f.cables, f.ListBox1, f.checks);
}

}  // namespace

bool sameInputs(const MainFields& a, const MainFields& b) { return inputsOf(a) == inputsOf(b); }

void LastCalculation::record(Working working, const MainFields& fields) {
    working_ = std::move(working);
    fields_ = fields;
    time_ = QDateTime::currentDateTime();
    emit recorded();
}

// With no calculation yet, nothing counts as changed.
bool LastCalculation::changedSince(const MainFields& now) const { return working_ && !sameInputs(fields_, now); }

}  // namespace cablecalc

/*
 * Checks the window's number fields as text, then parses and range-checks them, picks the supply
 * calculation from the supply and cable indices, and turns its numbers into the six result texts.
 * Each failure stops at the first problem and is recorded in the CalcOutcome rather than thrown.
 * applyOutcome then copies the outcome into the fields. When a Working pointer is given, the
 * trail, the window's choices, the checks and the install size are recorded as well.
 */
#include "core/calculate.h"

#include "core/checks/checks.h"
#include "core/incheck.h"
#include "core/numtext.h"
#include "core/working/installsize.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace cablecalc {
namespace {

// Only this many leading characters of a field go through the text check.
constexpr std::size_t MaxCheckedLength = 255;

// One number field: its member, the message when its text is not a number, and the range it
// admits.
struct NumericField {
    std::string MainFields::*text;
    const char* textMessage;
    double low;
    double high;
    const char* rangeMessage;  // nullptr: no range
};

// These values index both Fields and the value array in calculate, so their order must match the
// rows of Fields.
enum Field { Power, Pf, Tf, Gf, Dist, Voltage, Drop, FieldCount };

constexpr std::array<NumericField, FieldCount> Fields{{
    {&MainFields::power, "Invalid Floating Point in Power field", 0.000001, 99999, "Invalid Power"},
    {&MainFields::pf1, "Invalid Floating Point in P.F. field", 0, 1, "Invalid Cos(PHI)"},
    {&MainFields::tf1, "Invalid Floating Point in T.F. field", 0.3, 1.5, "Invalid T.F."},
    {&MainFields::gf1, "Invalid Floating Point in G.F. field", 0.3, 1, "Invalid G.F."},
    {&MainFields::dist1, "Invalid Floating Point in Distance field", 0, 0, nullptr},
    {&MainFields::voltage1, "Invalid Floating Point in Voltage field", 0, 600, "Invalid Voltage"},
    {&MainFields::DU1, "Invalid Floating Point in Voltage Drop field", 0.1, 5, "Invalid Voltage Drop"},
}};

// All seven texts are checked before any range. For example, a bad Drop text is reported ahead of
// an out-of-range Power.
constexpr std::array<Field, 7> TextCheckOrder{Power, Pf, Tf, Gf, Dist, Voltage, Drop};
// G.F. before T.F. here; the distance has no range.
constexpr std::array<Field, 6> RangeCheckOrder{Power, Pf, Gf, Tf, Voltage, Drop};

// Supply index by cable index: the supply calculation, or none for "Choose a Cable from list".
SupplyCalcEntry chooseCalc(int supply, int cable) {
    static constexpr SupplyCalcEntry threePhase[] = {CalcThreePhaseCuFlat,    CalcThreePhaseAlFlat,
                                                     CalcThreePhaseCuTrefoil, CalcThreePhaseAlTrefoil,
                                                     CalcThreePhaseCu35Core,  CalcThreePhaseAl35Core};
    static constexpr SupplyCalcEntry twoWire[] = {CalcTwoWireCu, CalcTwoWireAl};
    // Supply 0 chooses among six cable calculations; supplies 1 and 2 share the two two-wire ones.
    // For example, supply 2 with cable 1 gives CalcTwoWireAl, while a negative or larger cable
    // index gives nullptr.
    if (supply == 0 && cable >= 0 && cable < 6) return threePhase[cable];
    if ((supply == 1 || supply == 2) && cable >= 0 && cable < 2) return twoWire[cable];
    return nullptr;
}

// Sets a rejected outcome; the result texts are left as they are, unused.
void reject(CalcOutcome& out, OutcomeKind kind, std::string_view text, bool pfSetToOne = false) {
    out.kind = kind;
    out.text.assign(text);
    out.pfSetToOne = pfSetToOne;
    // Cleared so that a reused outcome keeps no field from an earlier error; notANumber sets it
    // again after this call.
    out.notANumber = nullptr;
}

// The error of a field whose text is no number.
void notANumber(CalcOutcome& out, std::string MainFields::*field, const MainFields& fields) {
    reject(out, OutcomeKind::Error, notANumberText(fields.*field));
    out.notANumber = field;
}

void message(CalcOutcome& out, std::string_view text, bool pfSetToOne = false) {
    reject(out, OutcomeKind::Message, text, pfSetToOne);
}

void error(CalcOutcome& out, std::string_view text, bool pfSetToOne = false) {
    reject(out, OutcomeKind::Error, text, pfSetToOne);
}

void setCount(std::string& text, std::int32_t count) {
    char digits[16];
    // to_chars returns the end of the digits it wrote, and 16 chars hold any int32 with its sign.
    text.assign(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
}

void setGeneral(std::string& text, double value) {
    char digits[GeneralRoom];
    text.assign(digits, writeGeneral(digits, value));
}

// A list item as the sheet names it: without the trailing blank some items carry.
std::string itemText(const std::vector<std::string>& items, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return {};
    const std::string& text = items[static_cast<std::size_t>(index)];
    // Trailing blanks go: a text of blanks only gives npos + 1, which is 0, and so an empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// What only the window knows: its item texts, the power factor DC set aside and the
// checks' inputs; then the checks, the size to install they call for, and the notes that
// speak of them.
void recordWindowChoices(const MainFields& fields, double enteredCosPhi, bool dc, Working& w) {
    w.supply = itemText(supplyItems(), fields.Supply);
    // Any nonzero location names the second laying item.
    w.laying = itemText(locationItems(), fields.location == 0 ? 0 : 1);
    w.cableType = itemText(fields.cables, fields.ListBox1);
    w.dcPowerFactorOne = dc;
    w.enteredCosPhi = enteredCosPhi;
    // The checks are stored in w before installSize and workingNotes, which each take w whole.
    w.checks = runChecks(checkedSizing(w), readCheckFields(fields.checks));
    w.install = installSize(w);
    w.notes = workingNotes(w);
}

}  // namespace

std::string_view notANumberMessage(std::string MainFields::*field) {
    for (const NumericField& f : Fields)
        if (f.text == field) return f.textMessage;
    return {};
}

void calculate(const MainFields& fields, CalcOutcome& out) { calculate(fields, out, nullptr); }

void calculate(const MainFields& fields, CalcOutcome& out, Working* working) {
    for (const Field f : TextCheckOrder) {
        const std::string& text = fields.*Fields[f].text;
        // A text rejected here gives a Message. A text that passes here but that parseFieldNumber
        // cannot read gives an Error naming that field.
        if (!IsRealText(std::string_view(text).substr(0, MaxCheckedLength))) return message(out, Fields[f].textMessage);
    }

    std::array<double, FieldCount> value{};
    for (const Field f : RangeCheckOrder) {
        const std::string& text = fields.*Fields[f].text;
        const auto number = parseFieldNumber(text);
        if (!number) return notANumber(out, Fields[f].text, fields);
        // InRange takes the high bound before the low one.
        if (!InRange(*number, Fields[f].high, Fields[f].low)) return message(out, Fields[f].rangeMessage);
        value[f] = *number;
    }
    // The distance has no range, so it is parsed after every ranged field, outside the range pass.
    const auto distance = parseFieldNumber(fields.dist1);
    if (!distance) return notANumber(out, &MainFields::dist1, fields);
    value[Dist] = *distance;

    SupplyInput in;
    in.Power = value[Power];
    in.CosPhi = value[Pf];
    in.GF = value[Gf];
    in.TF = value[Tf];
    in.Distance = value[Dist];
    in.DropPercent = value[Drop];
    in.Voltage = value[Voltage];
    in.InAir = fields.location != 0;

    // An out-of-range supply is rejected only after every number field has passed.
    if (fields.Supply < 0 || fields.Supply > 2) return message(out, ChooseSupplyMessage);
    const bool dc = fields.Supply == 2;
    // For DC the calculation uses a power factor of 1, while value[Pf] keeps the entered one for
    // the working. dc is passed to every later outcome, so pf1 becomes "1" even when sizing fails.
    if (dc) in.CosPhi = 1;
    const auto calc = chooseCalc(fields.Supply, fields.ListBox1);
    if (!calc) return message(out, ChooseCableMessage, dc);

    SupplyTrail trail;
    try {
        // The trail is collected only when the working was asked for.
        out.numbers = calc(in, working ? &trail : nullptr);
    } catch (const DivisionByZero&) {
        return error(out, DivisionByZeroText, dc);
    } catch (const TooManyCables&) {
        return message(out, TooManyCablesMessage, dc);
    }
    // Each outcome member is set again, because out may still hold the previous call's content.
    out.kind = OutcomeKind::Success;
    out.notANumber = nullptr;
    out.text.clear();
    out.pfSetToOne = dc;
    setCount(out.results.tnum1, out.numbers.CapacityCount);
    setCount(out.results.vnum1, out.numbers.DropCount);
    out.results.tcross1 = out.numbers.CapacitySize;
    out.results.vcross1 = out.numbers.DropSize;
    setGeneral(out.results.current, out.numbers.Current);
    setGeneral(out.results.DU2, out.numbers.DropPercent);
    if (working) {
        recordWorking(*working, trail);
        // Receives the entered power factor, not the 1 that DC uses.
        recordWindowChoices(fields, value[Pf], dc, *working);
    }
}

CalcOutcome calculate(const MainFields& fields) {
    CalcOutcome out;
    calculate(fields, out);
    return out;
}

void applyOutcome(MainFields& fields, const CalcOutcome& outcome) {
    // This happens before the kind test, so a rejected DC outcome still sets pf1 to "1".
    if (outcome.pfSetToOne) fields.pf1.assign(1, '1');
    if (outcome.kind != OutcomeKind::Success) return;
    fields.tnum1 = outcome.results.tnum1;
    fields.vnum1 = outcome.results.vnum1;
    fields.tcross1 = outcome.results.tcross1;
    fields.vcross1 = outcome.results.vcross1;
    fields.current = outcome.results.current;
    fields.DU2 = outcome.results.DU2;
}

void runCalculate(MainFields& fields, CalcOutcome& outcome) {
    calculate(fields, outcome);
    applyOutcome(fields, outcome);
}

CalcOutcome runCalculate(MainFields& fields) {
    CalcOutcome outcome;
    runCalculate(fields, outcome);
    return outcome;
}

}  // namespace cablecalc

#pragma once
// Every input and result of the main window, as texts and indexes.
// The window snapshots its controls into this, the core works on it, and the
// window writes it back; cablesize keeps one for a whole run.

#include "core/checks/checkinputs.h"

#include <string>
#include <vector>

namespace cablecalc {

struct MainFields {
    // inputs: dist1 the length (m), voltage1 the voltage (V), DU1 the permitted drop (%),
    // pf1 cos phi, gf1 and tf1 the grouping and thermal factors
    std::string projectname, power, dist1, voltage1, DU1, pf1, gf1, tf1;
    // results: DU2 the recommendation's drop (%); t... by current capacity, v... recommended,
    // each a size (cross1) and a number of cables (num1)
    std::string current, DU2, tcross1, tnum1, vcross1, vnum1;
    int Supply = 0;                   // item index, -1 none
    int location = 1;                 // item index, -1 none
    std::vector<std::string> cables;  // items of ListBox1
    int ListBox1 = -1;                // selected cable, -1 none
    CheckFields checks;               // the advisory checks' inputs (Calculation > Checks...)

    MainFields();  // the start state of the window
};

const std::vector<std::string>& supplyItems();    // "AC 3 Phase", "AC Single Phase", "DC"
const std::vector<std::string>& locationItems();  // "In Ground", "In Air"
// The six items the cable list holds at start (the third ends with a blank).
const std::vector<std::string>& initialCableItems();
// The cable list for a supply index; nullptr for an index outside 0 to 2.
const std::vector<std::string>* cableItemsForSupply(int supply);

// Sets the supply index; a different index rebuilds the cable list with nothing selected.
void selectSupply(MainFields& fields, int supply);
// The New command: empties the fourteen edits, keeps the selections.
void clearEdits(MainFields& fields);

}  // namespace cablecalc

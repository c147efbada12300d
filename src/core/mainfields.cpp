/*
 * Keeps the main window's item lists as function-local statics, built on first call and handed out
 * by reference, and the two edits the window's commands make to a MainFields.
 */
#include "core/mainfields.h"

namespace cablecalc {

MainFields::MainFields() : cables(initialCableItems()) {}

const std::vector<std::string>& supplyItems() {
    static const std::vector<std::string> items{"AC 3 Phase", "AC Single Phase", "DC"};
    return items;
}

const std::vector<std::string>& locationItems() {
    static const std::vector<std::string> items{"In Ground", "In Air"};
    return items;
}

const std::vector<std::string>& initialCableItems() {
    static const std::vector<std::string> items{
        "Single Core, Cu, Flat",    "Single Core, Al, Flat", "Single Core, Cu, Trefoil ",
        "Single Core, Al, Trefoil", "3.5 Core, Cu",          "3.5 Core, Al"};
    return items;
}

// Supply 0 gets the six three-phase types, whose third has no trailing blank, unlike the start
// list; 1 and 2 share the two single-core ones.
const std::vector<std::string>* cableItemsForSupply(int supply) {
    static const std::vector<std::string> threePhase{
        "Single Core, Cu, Flat",    "Single Core, Al, Flat", "Single Core, Cu, Trefoil",
        "Single Core, Al, Trefoil", "3.5 Core, Cu",          "3.5 Core, Al"};
    static const std::vector<std::string> twoWire{"Single Core, Cu", "Single Core, Al"};
    if (supply == 0) return &threePhase;
    if (supply == 1 || supply == 2) return &twoWire;
    return nullptr;
}

void selectSupply(MainFields& fields, int supply) {
    // An unchanged index returns before touching the list, so the selected cable stays; an index
    // outside 0 to 2 is stored but leaves the list and selection as they were.
    if (supply == fields.Supply) return;
    fields.Supply = supply;
    if (const auto* items = cableItemsForSupply(supply)) {
        fields.cables = *items;
        fields.ListBox1 = -1;
    }
}

void clearEdits(MainFields& fields) {
    for (std::string* edit :
         {&fields.projectname, &fields.power, &fields.dist1, &fields.voltage1, &fields.DU1, &fields.pf1, &fields.gf1,
          &fields.tf1, &fields.current, &fields.DU2, &fields.tcross1, &fields.tnum1, &fields.vcross1, &fields.vnum1})
        edit->clear();
}

}  // namespace cablecalc

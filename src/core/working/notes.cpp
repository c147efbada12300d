#include "core/numtext.h"
#include "core/working/working.h"

namespace cablecalc {

std::vector<std::string> workingNotes(const Working& w) {
    std::vector<std::string> notes;
    if (w.capacityAdopted && w.recommendedDrop > w.allowedDrop)
        notes.push_back("The drop of the recommendation, " + formatGeneral(w.recommendedDrop) +
                        " V, exceeds the permitted " + formatGeneral(w.allowedDrop) +
                        " V because the current capacity governs: fewer or smaller cables could not carry the "
                        "current, so a larger drop is accepted.");
    if (w.dcPowerFactorOne) {
        std::string note = "Under DC the power factor was taken as 1";
        if (w.enteredCosPhi != 1) note += " (the P.F. field held " + formatGeneral(w.enteredCosPhi) + ")";
        notes.push_back(note + ": only the resistance enters the drop.");
    }
    if (w.derating != 1)
        notes.push_back(std::string("The derating TF x GF = ") + formatGeneral(w.derating) +
                        (w.derating < 1 ? " raised" : " lowered") + " the current from I = " +
                        formatGeneral(w.current) + " A to Id = " + formatGeneral(w.deratedCurrent) +
                        " A; only the choice by current capacity uses Id, the drop uses I.");
    return notes;
}

}  // namespace cablecalc

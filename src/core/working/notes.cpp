/*
 * Builds the working's plain-word notes from a finished Working: each note is added only when its
 * condition holds, so the list may be empty, and the order is fixed. The drop-check part of the
 * first note reads w.checks, so the checks must already be filled in when this runs.
 */
#include "core/numtext.h"
#include "core/wording.h"
#include "core/working/working.h"

namespace cablecalc {

std::vector<std::string> workingNotes(const Working& w) {
    std::vector<std::string> notes;
    // Both conditions are needed: the current-capacity choice was adopted and its drop is above
    // the permitted one. The note then names the size the drop check found passing at the same
    // runs, or says none exists.
    if (w.capacityAdopted && w.recommendedDrop > w.allowedDrop) {
        const std::string runs = runsText(w.recommendedRuns);
        std::string note = "The drop of the recommendation, " + formatGeneral(w.recommendedDrop) +
                           " V, exceeds the permitted " + formatGeneral(w.allowedDrop) +
                           " V: the current capacity governs, so the recommendation is its choice, " + runs + " of " +
                           w.recommendedSize + ", which carries the current but drops more than permitted. ";
        const DropCheck& drop = w.checks.drop;
        if (drop.passingSize)
            note += runs + " of " + *drop.passingSize + " would meet both the current and the drop, at " +
                    formatGeneral(drop.passingDrop) + " V (" + formatGeneral(drop.passingDropPercent) + " %).";
        else
            note += "No size of this cable type meets both the current and the drop at " + runs + ".";
        notes.push_back(note);
    }
    if (w.dcPowerFactorOne) {
        std::string note = "Under DC the power factor was taken as 1";
        // The entered value is quoted only when it differs from 1, so a DC entry of exactly 1
        // gives the shorter note.
        if (w.enteredCosPhi != 1) note += " (the P.F. field held " + formatGeneral(w.enteredCosPhi) + ")";
        notes.push_back(note + ": only the resistance enters the drop.");
    }
    // Because Id = I / derating, a derating below 1 raises the current; for example, I = 50 A with
    // a derating of 0.8 gives Id = 62.5 A.
    if (w.derating != 1)
        notes.push_back(std::string("The derating TF x GF = ") + formatGeneral(w.derating) +
                        (w.derating < 1 ? " raised" : " lowered") + " the current from I = " +
                        formatGeneral(w.current) + " A to Id = " + formatGeneral(w.deratedCurrent) +
                        " A; only the choice by current capacity uses Id, the drop uses I.");
    return notes;
}

}  // namespace cablecalc

#pragma once
// One row of a cable schedule sized as cablesize --batch sizes it: a fresh window with the
// row's fields, one Calculate command, the result fields' texts.

#include "core/calculate.h"
#include "core/mainfields.h"
#include "core/schedule/schedulelayout.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

// How a row came out: which choice governs, and whether it was sized at all.
enum class RowStatus : unsigned char {
    SizedByDrop,         // the voltage-drop choice is the recommendation
    SizedByCapacity,     // the current-capacity choice was adopted, within the permitted drop
    DropAbovePermitted,  // the current-capacity choice governs with a drop above the permitted one
    Rejected,            // a message or an error: nothing sized
};

// The result columns of a row, as --batch writes them.
struct RowResultTexts {
    std::string current, capacityCables, capacitySize, recommendedCables, recommendedSize, drop, governedBy;
    std::string failure;  // the message or error text of a rejected row
};

// Names a schedule's choice cells may use besides the indexes.
std::optional<int> scheduleSupplyIndex(std::string_view text);  // ac3, ac1, dc or an integer
std::optional<int> scheduleLayingIndex(std::string_view text);  // ground, air or an integer
std::optional<int> scheduleCableIndex(std::string_view text);   // an integer

class ScheduleRowSizer {
public:
    explicit ScheduleRowSizer(const ScheduleLayout& layout);

    // Sizes a row (one cell per header column); with `working`, records the working too.
    RowStatus size(std::span<const std::string_view> row, Working* working = nullptr);

    // The fields after the last size(): the row's inputs, and the results on success.
    const MainFields& fields() const { return fields_; }
    const CalcOutcome& outcome() const { return outcome_; }
    // The failure's text after a rejected row: as a message box or the error box shows it.
    const std::string& failure() const { return failure_; }
    // The result columns of the last row, written into `out` (buffers reused).
    void resultTexts(RowStatus status, RowResultTexts& out) const;

private:
    void startFields();
    bool takeChoices(std::span<const std::string_view> row);

    struct Bound {
        std::string MainFields::*field;
        std::size_t cell;
    };
    struct Choice {
        ScheduleColumn column;
        std::optional<std::size_t> cell;
        std::optional<int> index;
    };
    std::vector<Bound> texts_;                          // in the schedule
    std::vector<std::string MainFields::*> missing_;   // not in it: their start texts
    std::vector<Choice> choices_;                       // supply, laying, cable
    const MainFields start_;
    MainFields fields_;
    CalcOutcome outcome_;
    std::string failure_;
};

// The word a status is read as: "sized by voltage drop", "sized by current capacity",
// "drop above the permitted", "rejected".
const char* rowStatusWord(RowStatus status);

}  // namespace cablecalc

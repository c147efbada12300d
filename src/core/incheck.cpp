#include "core/incheck.h"

namespace cablecalc {

bool IsRealText(std::string_view Text) {
    bool answer = true;
    bool pointSeen = false;
    for (const char ch : Text) {
        if (ch == '.') {
            if (pointSeen) return false;
            pointSeen = true;
        } else if (ch < '0' || ch > '9') {
            answer = false;
        }
    }
    return answer;
}

bool InRange(double Value, double High, double Low) {
    if (Value > High) return false;
    if (Value < Low) return false;
    return true;
}

bool IsFilled(std::string_view Text) { return !Text.empty(); }

}  // namespace cablecalc

#pragma once
// A schedule six cables deep, every check asked: a transformer, boards `fanout` to a board over
// five levels of feeders (40 kW on 30 m), then circuits (4 kW on 25 m) shared out over the last
// level's boards up to `rows` rows, the transformer included. `fedFrom` names the column the
// tree hangs on ("origin" makes it no network).

#include <cstddef>
#include <string>
#include <vector>

namespace benchsupport {

inline constexpr int SixLevelBoardLevels = 5;  // feeders five deep, the circuits a sixth cable

inline std::string sixLevelSchedule(std::size_t rows, int fanout, const char* fedFrom = "fed_from") {
    std::string csv = std::string("project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,kind,supplies,") +
                      fedFrom + ",sr_kva,uk_pct,ur_pct,device_a,device_kind,device_ka,insulation,fault_s\n" +
                      "T1,,,400,,,,,,,,transformer,MSB,,1600,6,1,,,,,\n";
    const auto row = [&](const std::string& name, const char* power, const char* distance, const std::string& from,
                         const std::string& supplies, const char* deviceA) {
        csv += name + "," + power + "," + distance + ",400,3,0.85,1,1,0,0,0,," + supplies + "," + from + ",,,," +
               deviceA + ",breaker,25,xlpe,0.2\n";
    };
    std::size_t made = 1;
    std::vector<std::string> level = {"MSB"}, next;
    for (int depth = 0; depth < SixLevelBoardLevels; ++depth, level.swap(next)) {
        next.clear();
        for (const std::string& board : level)
            for (int k = 0; k < fanout; ++k, ++made) {
                next.push_back(board + "." + std::to_string(k));
                row("F" + next.back(), "40", "30", board, next.back(), "100");
            }
    }
    for (std::size_t i = 0; made < rows; ++i, ++made)
        row("L" + std::to_string(i), "4", "25", level[i % level.size()], "", "16");
    return csv;
}

}  // namespace benchsupport

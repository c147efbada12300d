#pragma once
// A plant small enough to add rows to by hand: a transformer, its board MSB, a sub-board DB1
// fed from it, a motor on MSB, lighting and a DC control circuit on DB1.

namespace testsupport {

inline constexpr const char* SmallPlantHeader =
    "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,kind,supplies,fed_from,sr_kva,uk_pct,ur_pct,"
    "load_kind,device_a,device_kind,device_ka\n";
inline constexpr const char* SmallPlantTree =
    "T1,,,400,,,,,,,,transformer,MSB,,500,4,1,,,,\n"
    "DB1 feeder,120,60,400,2,0.85,1,1,0,0,0,,DB1,MSB,,,,,250,breaker,25\n"
    "M1 pump,30,80,400,3,0.85,1,1,0,0,0,,,MSB,,,,,63,breaker,25\n"
    "L1 lighting,2,40,230,3,1,1,1,1,0,0,,,DB1,,,,lighting,16,breaker,10\n";
inline constexpr const char* SmallPlantDc = "C1 control,1,20,110,3,1,1,1,2,0,0,,,DB1,,,,,10,breaker,10\n";

}  // namespace testsupport

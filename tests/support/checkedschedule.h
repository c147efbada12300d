#pragma once
// A schedule with the checks' inputs: nothing asked; withstand and overload both failing; the
// current governing above the permitted drop; a fault time out of range; a rejected row.

namespace testsupport {

inline constexpr const char* CheckedSchedule =
    "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,insulation,fault_ka,fault_s,let_through,"
    "device_a,device_kind\n"
    "Plain,100,0.8,1,1,500,400,3,0,0,0,,,,,,\n"
    "Unprotected,100,0.8,1,1,500,400,3,0,0,0,pvc,64,1,,1411,breaker\n"
    "Long feeder,160,0.85,0.75,0.94,200,400,4,0,0,5,xlpe,10,,,,\n"
    "Slow fault,100,0.8,1,1,500,400,3,0,0,0,,,9,,,fuse\n"
    "Bad factor,100,2,1,1,500,400,3,0,0,0,pvc,64,1,,,\n";

}  // namespace testsupport

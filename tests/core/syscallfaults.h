#pragma once
// Faults a test arms in the system calls the file layer makes: core_tests links with
// --wrap for close, read, write, flock, link, rename, fsync and fallocate, so that every such call
// made by the core goes through syscallfaults.cpp. Unarmed, each call is passed on unchanged.

#include <string>

namespace testsupport::faults {

struct Armed {
    int closeFails = 0;         // the next close() closes, then fails with this error
    bool writeOneByte = false;  // the next write() moves one byte only
    bool writeNothing = false;  // the next write() moves nothing and returns 0
    int readInterrupts = 0;     // the next this many read() calls fail with EINTR
    int readsLeft = -1;         // when 0 or more: read() calls left, then each fails with EIO (ends a loop)
    int renameFails = 0;        // every rename() fails with this error
    int flockFails = 0;         // every flock() fails with this error
    int linkFails = 0;          // every link() fails with this error
    int fsyncCalls = 0;         // counts fsync() calls
    std::string syncs;          // what each fsync() was given, in order: "file " or "folder "
    long writeRoom = -1;        // when 0 or more: write() moves that many bytes in all, then fails with ENOSPC
    int fallocateFails = 0;     // every fallocate() fails with this error
};

Armed& armed();

// Arms faults for one scope and disarms them when it ends.
class Scope {
public:
    Scope() { armed() = Armed(); }
    ~Scope() { armed() = Armed(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace testsupport::faults

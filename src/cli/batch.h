#pragma once
// cablesize --batch: sizes every row of a cable schedule, streaming.

#include <iosfwd>
#include <string>

namespace cablecalc::cli {

// Reads the schedule from `file` ("-": standard input) and writes one result per row to
// `out` as `format` ("csv", "jsonl", "xlsx", or "quantities": the sums per cable type and
// size to install) says, each row sized as a fresh window would size it.
// Shows progress and warnings on standard error, progress only when that is a terminal. Returns 0 when every row
// succeeded, 1 when some row failed, 2 when the schedule cannot be read; with
// `failOnCheck`, 3 when every row was sized but some row's check failed.
int runBatch(const std::string& file, const std::string& format, std::ostream& out, bool failOnCheck = false);

}  // namespace cablecalc::cli

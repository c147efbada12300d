#pragma once
// cablesize is linked statically for a quick start and reads only an ordinary calculation's
// command line. Everything else (schedules, whose workbooks need the shared-only libxlsxwriter,
// --help, the parser's usage errors) is run by cablesize-full, the same program linked
// dynamically, installed at a fixed place relative to cablesize (never looked up in PATH).

namespace cablecalc::cli {

// Runs cablesize-full with these arguments in place of this process. Returns only when it
// cannot be run, with the failure reported on standard error.
int handOver(char** argv);

}  // namespace cablecalc::cli

#pragma once
// cablesize is linked statically for a quick start; libxlsxwriter, which workbooks need, is a
// shared library only. So schedules are sized by cablesize-batch, the same program linked
// dynamically, installed at a fixed place relative to cablesize (never looked up in PATH).

namespace cablecalc::cli {

// Runs cablesize-batch with these arguments in place of this process. Returns only when it
// cannot be run, with the failure reported on standard error.
int handOverBatch(char** argv);

}  // namespace cablecalc::cli

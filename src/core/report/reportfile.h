#pragma once
// Appending the calculation report to a text file, the way Print to File writes it.

#include "core/mainfields.h"

#include <string>

namespace cablecalc {

enum class AppendOutcome {
    Appended,
    Busy,  // another program holds the file's lock: nothing was written
};

// Writes the report in the file layout to the file `name`, taken as typed (relative to
// the working directory): after the report separator when a file of that name exists,
// otherwise as a new file that begins with the report. The whole append holds an
// exclusive lock on the file, so appends by any number of writers at once come out
// whole and separated as one writer would separate them. A new file is written whole
// before it gets its name (where `name` is a symbolic link leading nowhere, the name
// it leads to), so a file under the name always begins with a report, even after a
// writer was killed. Whole or not at all: a report that cannot be composed, or a name
// holding '*' or '?', touches nothing; a write that fails part-way (a full disk, a
// file-size limit) takes back only this writer's bytes, and a new file never gets its
// name. Failures are thrown as cablecalc::Error (IoError for the file's own).
//
// With `wait`, waits as long as another program holds the file's lock; without, answers
// Busy at once instead, having written nothing.
AppendOutcome appendReportToFile(const std::string& name, const MainFields& fields, bool wait = true);

}  // namespace cablecalc

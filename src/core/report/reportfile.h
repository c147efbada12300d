#pragma once
// Appending the calculation report to a text file, the way Print to File writes it.

#include "core/mainfields.h"

#include <string>

namespace cablecalc {

// Writes the report in the file layout to the file `name`, taken as typed (relative to
// the working directory): after the report separator when a file of that name exists,
// otherwise into a new file that begins with the report. The whole append holds an
// exclusive lock on the file, so appends by any number of writers at once come out
// whole and separated as one writer would separate them. Whole or not at all: a report
// that cannot be composed, or a name holding '*' or '?', touches nothing; a write that
// fails part-way (a full disk, a file-size limit) takes back only this writer's bytes
// (a file created here is removed again). Failures are thrown as cablecalc::Error
// (IoError for the file's own).
void appendReportToFile(const std::string& name, const MainFields& fields);

}  // namespace cablecalc

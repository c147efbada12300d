#pragma once
// Writing CSV cells: quoted only where needed.

#include <string>
#include <string_view>

namespace cablecalc {

// Appends a cell, in quotes with its quotes doubled when it holds a comma, a quote or a line break.
void appendCsvCell(std::string& out, std::string_view cell);

}  // namespace cablecalc

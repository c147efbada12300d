#pragma once
// The working's chart, drawn once as SVG for every face: the window and the PDF paint it,
// the HTML page holds it inline. Two panels over the sizes of the cable type: each size's
// drop at the recommended runs against the permitted drop, and its rating against the
// current per run. Bars take the engine's verdicts as recorded in the chart rows.

#include "core/working/working.h"

#include <string>

namespace cablecalc {

// One <svg> element, with its own size in pixels and a view box of the same size.
std::string chartSvg(const Working& working);

// `text` with &, <, > and " written as entities, safe in XML and HTML text and attributes.
std::string xmlEscaped(const std::string& text);

}  // namespace cablecalc

# The core's sources, listed once: the library and its fuzzing twin build from this list.
set(CABLECORE_SOURCES
  calculate.cpp
  checks/checkinputs.cpp
  checks/checks.cpp
  checks/checksheet.cpp
  engine/cabledata.cpp
  engine/selection.cpp
  engine/supply.cpp
  fileio.cpp
  incheck.cpp
  mainfields.cpp
  numtext.cpp
  projectfile.cpp
  report/report.cpp
  report/reportfile.cpp
  schedule/csvreader.cpp
  schedule/csvwriter.cpp
  schedule/schedulelayout.cpp
  textfile.cpp
  working/chartaxes.cpp
  working/notes.cpp
  working/sheet.cpp
  working/sheethtml.cpp
)
list(TRANSFORM CABLECORE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

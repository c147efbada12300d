# The core's sources, listed once: the library and its fuzzing twin build from this list.
set(CABLECORE_SOURCES
  calculate.cpp
  choices.cpp
  checks/checkinputs.cpp
  checks/checks.cpp
  checks/checksheet.cpp
  engine/cabledata.cpp
  engine/selection.cpp
  engine/supply.cpp
  fileio.cpp
  filename.cpp
  incheck.cpp
  mainfields.cpp
  numtext.cpp
  projectfile.cpp
  report/report.cpp
  report/reportfile.cpp
  schedule/csvreader.cpp
  schedule/csvwriter.cpp
  schedule/rowsizer.cpp
  schedule/scheduledocument.cpp
  schedule/scheduleworkbook.cpp
  schedule/schedulelayout.cpp
  terminaltext.cpp
  textfile.cpp
  working/chartaxes.cpp
  working/chartsvg.cpp
  working/notes.cpp
  working/sheet.cpp
  working/sheethtml.cpp
)
list(TRANSFORM CABLECORE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# What the core links: libcsv, and libxlsxwriter for workbooks (found through pkg-config).
if(NOT TARGET PkgConfig::XLSXWRITER)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET GLOBAL xlsxwriter)
endif()
# A program that never writes a workbook (its CABLECALC_WITHOUT_WORKBOOKS set) can be linked
# statically without it.
set(CABLECORE_LIBRARIES csv $<$<NOT:$<BOOL:$<TARGET_PROPERTY:CABLECALC_WITHOUT_WORKBOOKS>>>:PkgConfig::XLSXWRITER>)

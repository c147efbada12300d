# The core's sources, listed once: the library and its fuzzing twin build from this list.
set(CABLECORE_SOURCES
  calculate.cpp
  choices.cpp
  checks/checkinputs.cpp
  checks/checks.cpp
  working/installsize.cpp
  engine/cabledata.cpp
  engine/selection.cpp
  engine/supply.cpp
  fileio.cpp
  filename.cpp
  incheck.cpp
  mainfields.cpp
  network/cableimpedance.cpp
  network/network.cpp
  network/networkrow.cpp
  network/protection.cpp
  network/sourceimpedance.cpp
  network/topology.cpp
  numtext.cpp
  projectfile.cpp
  report/report.cpp
  report/reportfile.cpp
  schedule/csvreader.cpp
  schedule/csvwriter.cpp
  schedule/quantities.cpp
  schedule/networkcolumns.cpp
  schedule/rowsizer.cpp
  schedule/scheduledocument.cpp
  schedule/schedulenetwork.cpp
  schedule/schedulesizing.cpp
  schedule/scheduleworkbook.cpp
  schedule/schedulelayout.cpp
  schedule/titleblock.cpp
  schedule/xlsxlibrary.cpp
  terminaltext.cpp
  textfile.cpp
  working/chartaxes.cpp
  working/checksheet.cpp
  working/chartsvg.cpp
  working/networksheet.cpp
  working/notes.cpp
  working/recordworking.cpp
  working/sheet.cpp
  working/sheethtml.cpp
  wording.cpp
)
list(TRANSFORM CABLECORE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# What the core links: libcsv, and the loader for libxlsxwriter, whose headers (found through
# pkg-config) it is built against and which it loads when the first workbook is written.
if(NOT TARGET xlsxwriter_headers)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XLSXWRITER REQUIRED xlsxwriter)
  add_library(xlsxwriter_headers INTERFACE)
  target_include_directories(xlsxwriter_headers INTERFACE ${XLSXWRITER_INCLUDE_DIRS})
endif()
set(CABLECORE_LIBRARIES csv xlsxwriter_headers ${CMAKE_DL_LIBS})

# cablesize --batch, run as a child process like the single-mode tests.
find_package(nlohmann_json 3 REQUIRED)
add_executable(batch_tests ${CMAKE_CURRENT_LIST_DIR}/batch_test.cpp)
target_link_libraries(batch_tests PRIVATE clirunner GTest::gtest_main nlohmann_json::nlohmann_json)
add_dependencies(batch_tests cablesize)
gtest_discover_tests(batch_tests DISCOVERY_MODE PRE_TEST)

# The workbook read back with Debian's openpyxl, cell by cell against the CSV output.
find_program(DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
add_test(NAME batch_xlsx_readback
         COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/xlsx_check.py $<TARGET_FILE:cablesize>
                 ${PROJECT_SOURCE_DIR}/bench/make_schedule.py ${CMAKE_CURRENT_BINARY_DIR}
                 ${PROJECT_SOURCE_DIR}/packaging/samples/plant.csv)

# Carried cells the sheet's XML cannot hold as they are, read back the same way.
add_test(NAME batch_xlsx_text
         COMMAND ${DEBIAN_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/xlsx_text_check.py $<TARGET_FILE:cablesize>
                 ${CMAKE_CURRENT_BINARY_DIR})

# A schedule with fed_from: the plant sample shipped with the program, and rows the network refuses.
add_executable(network_batch_tests ${CMAKE_CURRENT_LIST_DIR}/network_batch_test.cpp)
target_link_libraries(network_batch_tests PRIVATE clirunner GTest::gtest_main nlohmann_json::nlohmann_json)
target_compile_definitions(network_batch_tests PRIVATE PLANT_CSV="${PROJECT_SOURCE_DIR}/packaging/samples/plant.csv")
add_dependencies(network_batch_tests cablesize)
gtest_discover_tests(network_batch_tests DISCOVERY_MODE PRE_TEST)

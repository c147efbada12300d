# cablesize --batch, run as a child process like the single-mode tests.
find_package(nlohmann_json 3 REQUIRED)
add_executable(batch_tests ${CMAKE_CURRENT_LIST_DIR}/batch_test.cpp)
target_link_libraries(batch_tests PRIVATE clirunner GTest::gtest_main nlohmann_json::nlohmann_json)
add_dependencies(batch_tests cablesize)
gtest_discover_tests(batch_tests DISCOVERY_MODE PRE_TEST)

# Writes the ctest file that runs the tests one suite per process: each process starts the
# sanitized test binary once and runs every test of its suite, so that a run spends its time
# testing rather than starting processes. A failing test still shows by its full name in the
# suite's output ("[  FAILED  ] Suite.Test").
#
# Run after every build of the test binary: cmake -D TEST_EXECUTABLE=... -D TEST_DIRECTORY=...
# -D CTEST_FILE=... -P test_groups.cmake
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n${errors}")
endif()

set(content "# Written by cmake/test_groups.cmake after each build of the test binary.\n")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column ("Suite." or "Prefix/Suite."); their tests follow,
  # indented.
  if(line MATCHES "^([^ .]+)\\.")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT suites)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests")
endif()
foreach(suite IN LISTS suites)
  string(APPEND content
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT 300 WORKING_DIRECTORY [==[${TEST_DIRECTORY}]==])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")

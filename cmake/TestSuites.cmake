# Registers one CTest entry per test suite of a GoogleTest program, so that
# `ctest -j` spreads the suites of one program over the cores while a program
# that starts slowly (a Qt application) is started once per suite, not once per
# test. Run after each link of the program:
#   cmake -D PROGRAM=<test program> -D NAME=<prefix> -D OUTPUT=<file>
#         -D SOURCE_DIR=<source tree> -D BINARY_DIR=<build tree> -P TestSuites.cmake
# It lists the program's tests and writes OUTPUT, a CTest script with one
# add_test per suite ("<prefix>.<suite>", run with --gtest_filter=<suite>.*)
# and the environment every test reads. A program that cannot list its tests
# stops the build.
foreach(var PROGRAM NAME OUTPUT SOURCE_DIR BINARY_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "TestSuites.cmake needs -D ${var}=...")
  endif()
endforeach()

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
endif()

# Suite lines start in the first column and end their name with "."
# ("MinDnf.", "Course/Example.", "Typed/0.  # TypeParam = ..."); test lines are indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(environment "QT_QPA_PLATFORM=offscreen;QUORVEL_SOURCE_DIR=${SOURCE_DIR};QUORVEL_BINARY_DIR=${BINARY_DIR}")
set(script "# Written by TestSuites.cmake from ${PROGRAM} --gtest_list_tests.\n")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${NAME}.${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${NAME}.${suite}]==] PROPERTIES ENVIRONMENT [==[${environment}]==])\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} lists no test suites")
endif()
file(WRITE "${OUTPUT}" "${script}")

# Run by ctest (from the include file ks_add_gtest writes): one ctest entry
# per test suite of one GoogleTest program, named <program>.<Suite>, which
# runs the suite's tests in one process (--gtest_filter=<Suite>.*).
#
# A process per test spent most of a test run starting processes: the
# median test takes a fifth of a second, nearly all of it loading the
# program and its libraries. A suite per process keeps the suites apart
# from each other and `ctest -R <Suite>` working, at a fifth of the starts.
#
# Set by the caller: KS_SUITES_EXE (the program), KS_SUITES_LIST (the cached
# suite list), KS_SUITES_WD (working folder), KS_SUITES_ENV (environment),
# KS_SUITES_LABELS, KS_SUITES_NAME (the program's target name).

if(NOT EXISTS "${KS_SUITES_EXE}")
  add_test("${KS_SUITES_NAME}.NOT_BUILT" "${KS_SUITES_NAME}.NOT_BUILT")
  return()
endif()

# The list is kept beside the program and made again when the program is
# newer than it.
if(NOT EXISTS "${KS_SUITES_LIST}" OR "${KS_SUITES_EXE}" IS_NEWER_THAN "${KS_SUITES_LIST}")
  execute_process(COMMAND "${KS_SUITES_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${KS_SUITES_WD}" TIMEOUT 120
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    # A program that cannot list its tests fails as one entry that says why.
    file(REMOVE "${KS_SUITES_LIST}")
    add_test("${KS_SUITES_NAME}.LIST_FAILED" "${KS_SUITES_EXE}" --gtest_list_tests)
    set_tests_properties("${KS_SUITES_NAME}.LIST_FAILED" PROPERTIES
      WORKING_DIRECTORY "${KS_SUITES_WD}" ENVIRONMENT "${KS_SUITES_ENV}")
    return()
  endif()
  # Suite lines start in the first column and end with a dot (a typed or
  # parameterised suite adds "  # TypeParam = ..."); test lines are indented.
  set(suites "")
  string(REPLACE "\n" ";" lines "${out}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  file(WRITE "${KS_SUITES_LIST}" "set(KS_SUITES [==[${suites}]==])\n")
endif()

include("${KS_SUITES_LIST}")
foreach(suite IN LISTS KS_SUITES)
  set(test "${KS_SUITES_NAME}.${suite}")
  add_test("${test}" "${KS_SUITES_EXE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${test}" PROPERTIES WORKING_DIRECTORY "${KS_SUITES_WD}"
    ENVIRONMENT "${KS_SUITES_ENV}")
  if(KS_SUITES_LABELS)
    set_tests_properties("${test}" PROPERTIES LABELS "${KS_SUITES_LABELS}")
  endif()
endforeach()

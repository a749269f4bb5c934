# Helpers shared by every folder's CMakeLists.txt.
#
# Layer rule: a library sees only its own headers and those of the libraries
# it links. Each library gets a private include root under the build folder
# that holds one symbolic link, <root>/<folder> -> the source folder, so that
# "#include "platform/win/paths.h"" resolves only for targets linked (directly
# or through PUBLIC dependencies) with the library of platform/win. An include
# that points up the layer table therefore fails to compile.

set(KS_INCLUDE_STAGE ${CMAKE_BINARY_DIR}/include-stage)

# ks_add_library(<name> FOLDER <path from source root>
#                SOURCES <files...> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
function(ks_add_library name)
  cmake_parse_arguments(A "" "FOLDER" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_FOLDER)
    message(FATAL_ERROR "ks_add_library(${name}): FOLDER is required")
  endif()
  set(stage ${KS_INCLUDE_STAGE}/${name})
  get_filename_component(link_parent ${stage}/${A_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${A_FOLDER} ${stage}/${A_FOLDER} SYMBOLIC)
  add_library(${name} STATIC ${A_SOURCES})
  # tests/layers checks that every library has a layer probe.
  set_property(GLOBAL APPEND PROPERTY KS_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${stage}>)
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_DEPS})
  endif()
endfunction()

# ks_add_gtest(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable; each TEST becomes its own ctest entry so that
# ctest -j spreads them over the cores.
function(ks_add_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  include(GoogleTest)
  # An empty LABELS value would swallow the ENVIRONMENT keyword after it.
  set(env "QT_QPA_PLATFORM=offscreen;KS_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(A_LABELS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${A_LABELS}" ENVIRONMENT "${env}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()

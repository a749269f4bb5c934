# Helpers shared by every folder's CMakeLists.txt.
#
# Layer rule: a library sees only its own headers and those of the libraries
# it links. Each library gets a private include root under the build folder
# that holds a symbolic link for each of its own headers, at the header's
# path from the source root (<root>/platform/win/paths.h ->
# platform/win/paths.h), so that "#include "platform/win/paths.h"" resolves
# only for targets linked (directly or through PUBLIC dependencies) with the
# library that owns paths.cpp. Libraries that share a folder therefore see
# none of each other's headers unless one links the other, and an include
# that points up the layer table fails to compile.
#
# A library's headers follow from its sources: foo.cpp brings foo.h and
# foo_p.h, where they exist. Headers without a source of their own (types,
# interfaces, inline helpers) are listed after HEADERS. A folder's tests/
# subfolder is no library's: test targets get it through ks_test_headers.

set(KS_INCLUDE_STAGE ${CMAKE_BINARY_DIR}/include-stage)

# Points <link> at <target>, touching nothing when it already does (so that
# configuring again rebuilds nothing).
function(ks_stage_link target link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} old)
    if(old STREQUAL target)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# The include root of the folders' tests/ subfolders (test helpers such as
# host/tests/hosttesting.h), for test programs, fuzz targets and benchmarks.
set(KS_TEST_STAGE ${KS_INCLUDE_STAGE}/ks_test_headers)
add_library(ks_test_headers INTERFACE)
target_include_directories(ks_test_headers INTERFACE $<BUILD_INTERFACE:${KS_TEST_STAGE}>)

# ks_add_library(<name> FOLDER <path from source root>
#                SOURCES <files...> [HEADERS <files...>]
#                [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# HEADERS: the library's headers that none of its sources brings. Sources
# added later with target_sources bring their headers too: the include
# roots are made once every target is known (ks_stage_headers).
function(ks_add_library name)
  cmake_parse_arguments(A "" "FOLDER" "SOURCES;HEADERS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_FOLDER)
    message(FATAL_ERROR "ks_add_library(${name}): FOLDER is required")
  endif()
  set(stage ${KS_INCLUDE_STAGE}/${name})
  # A build folder made before the per-header roots holds one link to the
  # whole folder here: links made through it would land in the sources.
  if(IS_SYMLINK ${stage}/${A_FOLDER})
    file(REMOVE ${stage}/${A_FOLDER})
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/${A_FOLDER}/tests)
    ks_stage_link(${CMAKE_SOURCE_DIR}/${A_FOLDER}/tests ${KS_TEST_STAGE}/${A_FOLDER}/tests)
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  ks_own_headers(${name} PUBLIC HEADERS ${A_HEADERS})
  # tests/layers checks that every library has a layer probe.
  set_property(GLOBAL APPEND PROPERTY KS_LIBRARIES ${name})
  set_property(GLOBAL APPEND PROPERTY KS_LIBRARY_FOLDERS ${A_FOLDER})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_DEPS})
  endif()
endfunction()

# ks_own_headers(<target> PUBLIC|PRIVATE [HEADERS <files...>])
# Gives <target> an include root of its own headers (those its sources
# bring and the listed ones), for its users too (PUBLIC) or for itself
# (PRIVATE: a program's or fixture's headers).
function(ks_own_headers target scope)
  cmake_parse_arguments(A "" "" "HEADERS" ${ARGN})
  set(headers "")
  foreach(h IN LISTS A_HEADERS)
    get_filename_component(abs ${h} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${abs})
      message(FATAL_ERROR "${target}: HEADERS names ${h}, which does not exist")
    endif()
    list(APPEND headers ${abs})
  endforeach()
  set_property(TARGET ${target} PROPERTY KS_HEADERS ${headers})
  set_property(GLOBAL APPEND PROPERTY KS_STAGED_TARGETS ${target})
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${KS_INCLUDE_STAGE}/${target}>)
endfunction()

# Called once at the end of the top-level CMakeLists.txt, before the unity
# batches replace the sources: makes each include root of ks_own_headers,
# one link per header at its path from the source root, and removes the
# links of headers a target no longer has. A header that two libraries
# own, or one in a library's folder that no library owns (full build only:
# the core build leaves libraries out), is a configure error.
function(ks_stage_headers)
  get_property(targets GLOBAL PROPERTY KS_STAGED_TARGETS)
  set(owned "")
  foreach(t IN LISTS targets)
    get_target_property(headers ${t} KS_HEADERS)
    if(NOT headers)
      set(headers "")
    endif()
    get_target_property(srcs ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(s IN LISTS srcs)
      if(s MATCHES "\\$<" OR NOT s MATCHES "\\.cpp$")
        continue()
      endif()
      get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${dir})
      string(REGEX REPLACE "\\.cpp$" "" base ${abs})
      foreach(h ${base}.h ${base}_p.h)
        if(EXISTS ${h})
          list(APPEND headers ${h})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES headers)
    set(stage ${KS_INCLUDE_STAGE}/${t})
    set(wanted "")
    foreach(abs IN LISTS headers)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
      if(rel MATCHES "^\\.\\./")
        message(FATAL_ERROR "${t}: ${abs} is outside the source tree")
      endif()
      ks_stage_link(${abs} ${stage}/${rel})
      list(APPEND wanted ${stage}/${rel})
    endforeach()
    file(MAKE_DIRECTORY ${stage})
    file(GLOB_RECURSE present LIST_DIRECTORIES false ${stage}/*)
    foreach(link IN LISTS present)
      if(NOT link IN_LIST wanted)
        file(REMOVE ${link})
      endif()
    endforeach()
    # A library's header is that library's alone; a program may take a
    # library's source, and so its header, as its own (ksrun does).
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      foreach(abs IN LISTS headers)
        if(abs IN_LIST owned)
          file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
          message(FATAL_ERROR "${rel} is a header of ${t} and of another library")
        endif()
      endforeach()
      list(APPEND owned ${headers})
    endif()
  endforeach()
  if(KS_CORE_ONLY)
    return()
  endif()
  get_property(folders GLOBAL PROPERTY KS_LIBRARY_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  set(stray "")
  foreach(f IN LISTS folders)
    file(GLOB here ${CMAKE_SOURCE_DIR}/${f}/*.h)
    foreach(h IN LISTS here)
      if(NOT h IN_LIST owned)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${h})
        string(APPEND stray "\n  ${rel}")
      endif()
    endforeach()
  endforeach()
  if(stray)
    message(FATAL_ERROR "Headers that belong to no library (list each after HEADERS in the "
                        "ks_add_library of the library it is part of):${stray}")
  endif()
endfunction()

# Test sources are compiled without optimisation (-O0, about 40 % less
# compile time per test file) and carry line tables only (-g1): a failure or
# sanitizer report still names files and lines, and the full debug
# information, about a third of a test file's compile time, is left to the
# libraries under test. The code under test keeps the build type's flags, so
# what a test times or stresses runs optimised; the test's own code is glue.
set(KS_TEST_COMPILE_FLAGS -O0 -g1)

# ks_add_test_objects(<name> SOURCES <files...> LIBS <targets...>)
# Test sources that more than one test program uses, compiled once.
function(ks_add_test_objects name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${KS_TEST_COMPILE_FLAGS})
  target_link_libraries(${name} PUBLIC ${A_LIBS} ks_test_headers GTest::gtest GTest::gmock)
endfunction()

# ks_add_gtest(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable; each of its test suites becomes a ctest entry
# <name>.<Suite> that runs the suite in one process (cmake/gtestsuites.cmake
# lists the suites when ctest starts), so that ctest -j spreads the suites
# over the cores and a test run is not mostly process starts.
set(KS_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtestsuites.cmake)
function(ks_add_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${KS_TEST_COMPILE_FLAGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} ks_test_headers GTest::gtest GTest::gtest_main
                                        GTest::gmock)
  set(env "QT_QPA_PLATFORM=offscreen;KS_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(KS_SUITES_NAME [==[${name}]==])
set(KS_SUITES_EXE [==[$<TARGET_FILE:${name}>]==])
set(KS_SUITES_LIST [==[$<TARGET_FILE:${name}>.suites.cmake]==])
set(KS_SUITES_WD [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(KS_SUITES_ENV [==[${env}]==])
set(KS_SUITES_LABELS [==[${A_LABELS}]==])
include([==[${KS_GTEST_SUITES_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# --- Precompiled headers ------------------------------------------------------
# The standard library, Qt and GoogleTest headers are parsed once per kind of
# target instead of once per source file. Each kind has a host target that
# compiles the header; every target of that kind reuses it
# (PRECOMPILE_HEADERS_REUSE_FROM), which works because all targets of a build
# share their compile flags. Only headers from outside the project go in:
# the generated header then names no path of this checkout, so ccache can
# share the result between checkouts (base_dir).
#
# A precompiled header makes its headers visible to every file, so a missing
# #include can go unnoticed: configure with -DKS_PCH=OFF to check.
option(KS_PCH "Precompiled headers for the standard library, Qt and GoogleTest" ON)

set(KS_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <exception> <functional> <map> <memory> <mutex> <optional> <stdexcept> <string>
  <string_view> <unordered_map> <utility> <vector>)
set(KS_PCH_QTCORE
  <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QObject> <QString> <QStringList> <QStringView> <QVariant>)
set(KS_PCH_QTGUI
  <QApplication> <QColor> <QCursor> <QFont> <QFontMetrics> <QGuiApplication> <QImage>
  <QPainter> <QPixmap> <QTimer> <QWidget>)
set(KS_PCH_TEST
  <gtest/gtest.h> <QTemporaryDir> <filesystem> <fstream> <sstream>)

# True in out when target links (directly or through the project's libraries)
# any of the given targets.
function(ks_links_any target out)
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  while(todo AND NOT found)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(libs "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND libs ${iface})
    endif()
    foreach(l IN LISTS libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      if(l IN_LIST ARGN)
        set(found TRUE)
      endif()
      if(TARGET ${l})
        get_target_property(imported ${l} IMPORTED)
        if(NOT imported)
          list(APPEND todo ${l})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The host target of one kind: an object library of one empty file that
# compiles the precompiled header with the flags its users get.
function(ks_pch_host name gui test)
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Compiles the precompiled header ${name}.\n")
  endif()
  add_library(${name} OBJECT ${src})
  set(headers ${KS_PCH_STD} ${KS_PCH_QTCORE})
  target_link_libraries(${name} PRIVATE Qt6::Core)
  if(gui)
    list(APPEND headers ${KS_PCH_QTGUI})
    target_link_libraries(${name} PRIVATE Qt6::Gui Qt6::Widgets)
  endif()
  if(test)
    list(APPEND headers ${KS_PCH_TEST})
    target_link_libraries(${name} PRIVATE GTest::gtest)
    target_compile_options(${name} PRIVATE ${KS_TEST_COMPILE_FLAGS})
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Called once at the end of the top-level CMakeLists.txt: gives every C++
# target of the project the precompiled header of its kind.
function(ks_use_precompiled_headers)
  if(NOT KS_PCH)
    return()
  endif()
  set(dirs ${CMAKE_SOURCE_DIR})
  set(targets "")
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(sub DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    get_property(here DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND dirs ${sub})
    list(APPEND targets ${here})
  endwhile()
  set(hosts "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|MODULE_LIBRARY|SHARED_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(nopch ${t} DISABLE_PRECOMPILE_HEADERS)
    if(own OR reuse OR nopch)
      continue()
    endif()
    # The headers come with Qt's include folders: a target without QtCore
    # gets none, one with QtGui but no widgets only the core kind.
    ks_links_any(${t} core Qt6::Core)
    if(NOT core)
      continue()
    endif()
    ks_links_any(${t} gui Qt6::Widgets)
    ks_links_any(${t} test GTest::gtest GTest::gtest_main GTest::GTest GTest::Main)
    set(host ks_pch)
    if(gui)
      string(APPEND host _gui)
    endif()
    if(test)
      string(APPEND host _test)
    endif()
    if(NOT host IN_LIST hosts)
      ks_pch_host(${host} ${gui} ${test})
      list(APPEND hosts ${host})
    endif()
    set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${host})
  endforeach()
endfunction()

# --- Unity builds -------------------------------------------------------------
# A target marked with ks_unity(<target>) compiles its C++ sources in batches:
# one generated file per batch includes several of them, so the headers they
# share, and the precompiled header (a fixed cost of about three CPU-seconds
# for each compiler run here, however small the file), are read once per
# batch. Each file's batch follows from its name alone (a hash), so adding or
# removing a file changes one batch and leaves the other objects in ccache;
# the batch count grows in powers of two with the number of files (from half
# KS_UNITY_BATCH to KS_UNITY_BATCH files a batch on average). The batch
# files include their sources by a path relative to the batch file, never an
# absolute one, so that ccache (base_dir) shares them between checkouts as it
# does the other objects.
#
# The files of one batch are one translation unit: two of them defining the
# same name in an anonymous namespace (or as static), or a macro one defines
# that changes the next, fail to compile ("redefinition of ..."). Rename one
# of the two, or keep a file out of the batches:
#   ks_unity(<target> ALONE file.cpp ...)
# (or the SKIP_UNITY_BUILD_INCLUSION source property). Files with compile
# options or definitions of their own stay out as well. Configure with
# -DKS_UNITY=OFF for one object per source again (with -DKS_PCH=OFF too, to
# see whether each file includes what it uses).
option(KS_UNITY "Compile the marked targets' sources in batches" ON)
set(KS_UNITY_BATCH 12 CACHE STRING "At most this many sources a unity batch, on average")

function(ks_unity target)
  cmake_parse_arguments(A "" "" "ALONE" ${ARGN})
  if(A_ALONE)
    set_source_files_properties(${A_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY KS_UNITY_TARGETS ${target})
endfunction()

# Called once at the end of the top-level CMakeLists.txt (after every
# target_sources): replaces the marked targets' sources by their batches.
function(ks_make_unity_batches)
  get_property(targets GLOBAL PROPERTY KS_UNITY_TARGETS)
  if(NOT KS_UNITY OR NOT targets)
    return()
  endif()
  foreach(t IN LISTS targets)
    get_target_property(srcs ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    set(udir ${CMAKE_BINARY_DIR}/unity/${t})
    set(kept "")
    set(batched "")
    foreach(s IN LISTS srcs)
      get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${dir})
      set(alone FALSE)
      if(NOT abs MATCHES "\\.cpp$")
        set(alone TRUE)
      else()
        foreach(p SKIP_UNITY_BUILD_INCLUSION GENERATED COMPILE_OPTIONS COMPILE_DEFINITIONS
                  COMPILE_FLAGS INCLUDE_DIRECTORIES)
          get_source_file_property(v ${abs} DIRECTORY ${dir} ${p})
          if(v)
            set(alone TRUE)
          endif()
        endforeach()
      endif()
      if(alone)
        list(APPEND kept ${abs})
      else()
        list(APPEND batched ${abs})
      endif()
    endforeach()
    # The smallest power of two of batches that keeps them at KS_UNITY_BATCH
    # files or fewer on average.
    list(LENGTH batched n)
    set(count 1)
    math(EXPR room "${count} * ${KS_UNITY_BATCH}")
    while(room LESS n)
      math(EXPR count "${count} * 2")
      math(EXPR room "${count} * ${KS_UNITY_BATCH}")
    endwhile()
    foreach(i RANGE ${count})
      set(batch_${i} "")
    endforeach()
    foreach(f IN LISTS batched)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
      string(MD5 h "${rel}")
      string(SUBSTRING ${h} 0 6 h)
      math(EXPR i "0x${h} % ${count}")
      list(APPEND batch_${i} ${f})
    endforeach()
    set(generated "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      list(LENGTH batch_${i} size)
      if(size EQUAL 0)
        continue()
      elseif(size EQUAL 1)
        list(APPEND kept ${batch_${i}})
        continue()
      endif()
      set(file ${udir}/${t}_${i}.cpp)
      set(text "// Unity batch ${i} of ${t} (cmake/Kestrune.cmake, ks_unity).\n")
      foreach(f IN LISTS batch_${i})
        file(RELATIVE_PATH rel ${udir} ${f})
        string(APPEND text "#include \"${rel}\"\n")
      endforeach()
      # Rewritten only when it changes, so that configuring again rebuilds nothing.
      set(old "")
      if(EXISTS ${file})
        file(READ ${file} old)
      endif()
      if(NOT old STREQUAL text)
        file(WRITE ${file} "${text}")
      endif()
      list(APPEND generated ${file})
    endforeach()
    # The batched files leave the target's list (a source property would
    # reach every target of the folder that compiles the same file).
    set_property(TARGET ${t} PROPERTY SOURCES ${kept} ${generated})
  endforeach()
endfunction()

# Files the programs load from their folder at run time: copies FILES into
# build/bin/DEST whenever one of them changes, as the target NAME, which
# everything builds.
function(ks_program_files name dest comment)
  set(dir ${CMAKE_BINARY_DIR}/bin/${dest})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ARGN} ${dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${ARGN}
    COMMENT "${comment}")
  add_custom_target(${name} ALL DEPENDS ${stamp})
endfunction()

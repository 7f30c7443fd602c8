# Build helpers shared by every folder of the tree.
include_guard(GLOBAL)

set(JORVAK_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(JORVAK_ROOT ${JORVAK_ROOT} ABSOLUTE)
get_filename_component(jorvak_testdata_default ${JORVAK_ROOT}/../shared/testdata ABSOLUTE)
# A checkout that does not sit beside ../shared names the folder itself.
set(JORVAK_TESTDATA ${jorvak_testdata_default} CACHE PATH "Test data made by other programs")

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(JORVAK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# The thread checker watches every thread of the tree's code, the tests'
# own included: code built without it hides the order its atomics make,
# and the checker would take the accesses they order for races.
if(JORVAK_TSAN)
  if(JORVAK_SANITIZE OR JORVAK_FUZZ)
    message(FATAL_ERROR "JORVAK_TSAN goes in a build tree of its own, without JORVAK_SANITIZE and JORVAK_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # Every run of the tree's programs, tests and build steps alike, leaves
  # out what Qt does unseen; any other report fails the run.
  set(JORVAK_TSAN_ENV TSAN_OPTIONS=suppressions=${JORVAK_ROOT}/tools/thread-check.supp)
endif()
if(JORVAK_FUZZ)
  # Coverage for the libraries too, so that the fuzzers can steer into them.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Qt is needed by the program and by the folders that draw; the geometry
# kernel and the DWG engine build without it.
find_package(Qt6 COMPONENTS Core Gui Widgets PrintSupport Svg QUIET)
if(Qt6_FOUND)
  set(CMAKE_AUTOMOC ON)
  set(CMAKE_AUTORCC ON)
endif()

# Adds every folder below the given roots that holds a CMakeLists.txt,
# shallow folders first.
file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "")

# A copy of Lang/ beside the executable of `target`, brought up to date on
# every build: the program (and the probe) read their language files from
# their own folder.
function(jorvak_lang_beside target)
  file(GLOB lang_files CONFIGURE_DEPENDS ${JORVAK_ROOT}/Lang/*.txt)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_lang.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/Lang
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${lang_files} ${CMAKE_CURRENT_BINARY_DIR}/Lang/
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${lang_files}
    COMMENT "Copying language files beside ${target}")
  add_custom_target(${target}_lang DEPENDS ${stamp})
  add_dependencies(${target} ${target}_lang)
endfunction()

function(jorvak_add_folders)
  foreach(root IN LISTS ARGN)
    if(NOT EXISTS ${JORVAK_ROOT}/${root})
      continue()
    endif()
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${JORVAK_ROOT} ${JORVAK_ROOT}/${root}/CMakeLists.txt)
    list(SORT lists)
    foreach(l IN LISTS lists)
      get_filename_component(dir ${l} DIRECTORY)
      add_subdirectory(${JORVAK_ROOT}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    endforeach()
  endforeach()
endfunction()

# jorvak_library(NAME SOURCES a.cpp ... DEPS lib ... [QT])
# One static library per folder; headers are included by their path from the
# top of the tree ("geometry/base/tolerances.h").
function(jorvak_library name)
  cmake_parse_arguments(A "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  if(JORVAK_LIBRARY_UNITY)
    jorvak_batch_sources(${name} ${JORVAK_LIBRARY_UNITY_BATCH} ${A_SOURCES})
  endif()
  jorvak_moc_only_where_needed(${name} ${A_SOURCES})
  jorvak_use_pch_later(${name} library)
  target_include_directories(${name} PUBLIC ${JORVAK_ROOT} ${CMAKE_BINARY_DIR}/generated)
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_QT)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
endfunction()

# jorvak_test(NAME SOURCES a_test.cpp ... DEPS lib ... [LABELS reader ...] [SHARDS n] [CHECKED]
#             [OPTIMISED] [COSTS file])
# The label "reader" marks tests of file readers and "sanitize" tests of other
# standard-library code that must free what it allocates and stay in bounds:
# the sanitizer build of CI runs exactly those. "threads" marks the tests of
# code that runs on more than one thread, which the thread checker's build
# (JORVAK_TSAN, tools/thread-check) runs. COSTS names a file of measured
# milliseconds per test (tools/test-costs writes it) by which the SHARDS are
# dealt out, so that they take about the same time (tests/cost_shards.h).
function(jorvak_test name)
  if(NOT JORVAK_TESTS AND NOT JORVAK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "CHECKED;OPTIMISED" "TIMEOUT;SHARDS;COSTS" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  set(main "")
  if(A_COSTS)
    set(main ${JORVAK_ROOT}/tests/cost_shards_main.cpp)
  endif()
  add_executable(${name} ${A_SOURCES} ${main})
  target_include_directories(${name} PRIVATE ${JORVAK_ROOT} ${JORVAK_ROOT}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  jorvak_moc_only_where_needed(${name} ${A_SOURCES})
  # A CHECKED test is compiled with the checks, an OPTIMISED one as the
  # program is, so neither can share the tests' precompiled header.
  if(NOT A_CHECKED)
    jorvak_plain_test_code(${name})
  endif()
  if(NOT A_CHECKED AND NOT A_OPTIMISED)
    jorvak_unoptimised_test_code(${name})
    jorvak_use_pch_later(${name} test)
  endif()
  jorvak_unity_test(${name} ${A_SOURCES})
  jorvak_test_alone(${name} ${A_SOURCES})
  # Checking the syntax needs no optimisation: that check of an OPTIMISED
  # test shares the header all the same.
  if(NOT A_CHECKED AND TARGET ${name}_alone)
    if(A_OPTIMISED)
      jorvak_unoptimised_test_code(${name}_alone)
    endif()
    jorvak_use_pch_later(${name}_alone test ${name})
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  # One CTest test per program (or per shard of a large one): each case in a
  # process of its own would start Qt and the fixtures thousands of times.
  # A failing case is still named in the output (--output-on-failure).
  if(NOT A_SHARDS)
    set(A_SHARDS 1)
  endif()
  set(costs_env "")
  set(shard_cost "")
  if(A_COSTS AND EXISTS ${A_COSTS})
    set(costs_env JORVAK_TEST_COSTS=${A_COSTS})
    jorvak_shard_cost(shard_cost ${A_COSTS} ${A_SHARDS})
  endif()
  math(EXPR last "${A_SHARDS} - 1")
  foreach(shard RANGE 0 ${last})
    set(test_name ${name})
    if(A_SHARDS GREATER 1)
      set(test_name ${name}_${shard})
    endif()
    add_test(NAME ${test_name} COMMAND ${CMAKE_COMMAND} -E env ${JORVAK_TSAN_ENV}
      QT_QPA_PLATFORM=offscreen JORVAK_TESTDATA=${JORVAK_TESTDATA} JORVAK_SOURCE=${JORVAK_ROOT}
      GTEST_TOTAL_SHARDS=${A_SHARDS} GTEST_SHARD_INDEX=${shard} ${costs_env}
      $<TARGET_FILE:${name}> --gtest_brief=1)
    set_tests_properties(${test_name} PROPERTIES TIMEOUT ${A_TIMEOUT})
    if(shard_cost)
      set_tests_properties(${test_name} PROPERTIES COST ${shard_cost})
    endif()
    if(A_LABELS)
      set_tests_properties(${test_name} PROPERTIES LABELS "${A_LABELS}")
    endif()
  endforeach()
  if("reader" IN_LIST A_LABELS OR "sanitize" IN_LIST A_LABELS)
    set_property(GLOBAL APPEND PROPERTY JORVAK_READER_TARGETS ${name})
  endif()
  if("threads" IN_LIST A_LABELS)
    set_property(GLOBAL APPEND PROPERTY JORVAK_THREAD_TARGETS ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY JORVAK_TEST_TARGETS ${name})
endfunction()

# The seconds one shard of a test program takes by its costs file, for
# ctest's COST (the longest tests start first, so that two cores finish
# together).
function(jorvak_shard_cost out file shards)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines REGEX "^[^# \t]+[ \t]+[0-9]+$")
  set(total 0)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[0-9]+$" ms "${line}")
    math(EXPR total "${total} + ${ms}")
  endforeach()
  math(EXPR seconds "${total} / ${shards} / 1000 + 1")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# A test source is mostly the headers it includes (gtest, Qt, the tree):
# compiled in batches of a program's files, those are read once per batch
# instead of once per file, which takes about two thirds off the compile
# time of the tests. The files of a batch share one translation unit, so
# their file-local names must differ: a class, variable or function of the
# same name and parameters in two files stops the compile with a
# redefinition error. A macro defined differently in two files would only
# warn, so the configure step refuses it (tools/unity-clashes lists the
# names a new file shares with the others of its program). A file that
# cannot join gets the source property SKIP_UNITY_BUILD_INCLUSION.
# Off by default, where a change to one test file would recompile its whole
# batch; tools/setup turns it on for the full builds of CI.
option(JORVAK_TEST_UNITY "Compile the test programs in batches of files" OFF)
# A batch of 32 holds the whole of every test program today: larger units
# cost less than twelve-file ones (about a quarter less processor time),
# and with dozens of programs two cores still have work side by side.
set(JORVAK_TEST_UNITY_BATCH 32 CACHE STRING "Test files per batch")

function(jorvak_unity_test target)
  if(NOT JORVAK_TEST_UNITY)
    return()
  endif()
  jorvak_batch_sources(${target} ${JORVAK_TEST_UNITY_BATCH} ${ARGN})
endfunction()

# The sanitizer tree of CI compiles each library in batches of its files
# too: there most of a library file's compile time went on the headers, and
# the first build compiles every file on its own. The files of a library
# share one translation unit in a batch, so their file-local names must
# differ as those of test files do (tools/unity-clashes --libraries).
option(JORVAK_LIBRARY_UNITY "Compile the libraries in batches of files" OFF)
set(JORVAK_LIBRARY_UNITY_BATCH 16 CACHE STRING "Library files per batch")

# Batches of `size` files of `target`; refuses a macro that two of its
# files define differently.
function(jorvak_batch_sources target size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                             UNITY_BUILD_BATCH_SIZE ${size})
  set(names "")
  foreach(src IN LISTS ARGN)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    file(STRINGS ${src} defines REGEX "^[ \t]*#[ \t]*define[ \t]+[A-Za-z_][A-Za-z_0-9]*")
    foreach(line IN LISTS defines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*define[ \t]+([A-Za-z_][A-Za-z_0-9]*)")
        continue()
      endif()
      set(macro ${CMAKE_MATCH_1})
      string(STRIP "${line}" line)
      if(macro IN_LIST names)
        if(NOT "${line}" STREQUAL "${text_${macro}}" AND NOT src STREQUAL "${file_${macro}}")
          message(FATAL_ERROR "${target}: the macro ${macro} is defined differently in ${file_${macro}} and "
                              "${src}, which are compiled together; rename one of them")
        endif()
      else()
        list(APPEND names ${macro})
        set(text_${macro} "${line}")
        set(file_${macro} ${src})
      endif()
    endforeach()
  endforeach()
endfunction()

# Clang reads a precompiled header lazily: the standard headers (and gtest
# for the tests) once for all saves a quarter of a library source and a
# fifth to two fifths of a test source. The sources that see Qt's widgets
# get the Qt headers most of them include in theirs too: those took about
# half the compile time of a typical test source and a quarter of a
# library's (Qt's whole widget module in it cost more than it saved). GCC's
# is a memory image of 110-180 MB whose loading cost about what its parsing
# saved (measured on the test sources), so the GCC build goes without.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(JORVAK_PCH ON)
endif()

# The sanitizers and the fuzzers' coverage watch the program's code, which
# the tests call; the tests' own code goes without them (it is linked with
# the sanitizer runtime all the same), which halves the compile time of a
# test program's large translation unit. A test that looks at how the
# checks are set up is declared CHECKED and compiled with them.
function(jorvak_plain_test_code target)
  if(JORVAK_SANITIZE OR JORVAK_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

# jorvak_test_support(NAME SOURCES a.cpp ... DEPS lib ...)
# Code that tests of several programs measure with and that does most of
# their work (distances to walls, reach rasters): a library compiled
# optimised, as the program is, while the tests' own code is not, and
# without the sanitizers, as the tests' code.
function(jorvak_test_support name)
  if(NOT JORVAK_TESTS AND NOT JORVAK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_include_directories(${name} PUBLIC ${JORVAK_ROOT})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  jorvak_plain_test_code(${name})
endfunction()

# Nor is the tests' own code optimised: that took a quarter of the compile
# time of the test programs, and the tests spend their time in the
# program's code, which is optimised as always. A test whose own code does
# much of the work (reference answers worked out by brute force, checks of
# every raster point) is declared OPTIMISED: unoptimised, such a program ran
# several times as long as its compile saved.
function(jorvak_unoptimised_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# jorvak_use_pch_later(TARGET library|test [OWNER])
# TARGET reuses one of the shared precompiled headers of its kind: the one
# with Qt's widget headers where OWNER (TARGET itself by default) links Qt's
# widgets, directly or through the libraries it links, the plain one
# otherwise. Which one is known only once every library is declared, so
# jorvak_finish gives them out.
function(jorvak_use_pch_later target kind)
  set(owner ${target})
  if(ARGN)
    set(owner ${ARGN})
  endif()
  set_property(GLOBAL APPEND PROPERTY JORVAK_PCH_USERS "${target}|${kind}|${owner}")
endfunction()

# Whether `target` links Qt6::Widgets, directly or through the tree's
# libraries; each target is looked at once (libraries that link each other
# are then seen as they stand so far).
function(jorvak_links_qt_widgets target out)
  get_property(known GLOBAL PROPERTY JORVAK_QT_WIDGETS_${target} SET)
  if(NOT known)
    set_property(GLOBAL PROPERTY JORVAK_QT_WIDGETS_${target} OFF)
    set(found OFF)
    get_target_property(libs ${target} LINK_LIBRARIES)
    foreach(lib IN LISTS libs)
      if(lib STREQUAL "Qt6::Widgets")
        set(found ON)
      elseif(TARGET ${lib})
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
          jorvak_links_qt_widgets(${lib} found)
        endif()
      endif()
      if(found)
        break()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY JORVAK_QT_WIDGETS_${target} ${found})
  endif()
  get_property(found GLOBAL PROPERTY JORVAK_QT_WIDGETS_${target})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(jorvak_give_out_pchs)
  if(NOT JORVAK_PCH)
    return()
  endif()
  get_property(users GLOBAL PROPERTY JORVAK_PCH_USERS)
  foreach(user IN LISTS users)
    string(REPLACE "|" ";" fields ${user})
    list(GET fields 0 target)
    list(GET fields 1 kind)
    list(GET fields 2 owner)
    jorvak_links_qt_widgets(${owner} qt)
    if(qt)
      jorvak_use_pch(${target} jorvak_${kind}_qt_pch)
    else()
      jorvak_use_pch(${target} jorvak_${kind}_pch)
    endif()
  endforeach()
endfunction()

# The target reuses the named shared precompiled header, made on first use.
# Clang refuses a header built with other flags, so every user compiles
# with -fPIC (the Qt ones have it already); definitions the user has beyond
# the header's (those of other Qt modules) are allowed.
function(jorvak_use_pch target pch)
  if(NOT TARGET ${pch})
    set(headers <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <fstream> <functional>
        <map> <memory> <numbers> <optional> <span> <sstream> <string> <string_view> <unordered_map>
        <vector>)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${pch}.cpp CONTENT "")
    add_library(${pch} OBJECT ${CMAKE_BINARY_DIR}/${pch}.cpp)
    if(pch MATCHES "^jorvak_test")
      list(APPEND headers <random> <gtest/gtest.h>)
      find_package(GTest REQUIRED)
      target_link_libraries(${pch} PRIVATE GTest::gtest)
      jorvak_plain_test_code(${pch})
      jorvak_unoptimised_test_code(${pch})
    endif()
    if(pch MATCHES "_qt_pch$")
      list(APPEND headers <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QImage> <QKeyEvent>
           <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QObject> <QPainter> <QPlainTextEdit> <QPushButton>
           <QString> <QTimer> <QToolButton> <QWidget>)
      target_link_libraries(${pch} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
    endif()
    # Without header times in it the header is the same on every build, and
    # ccache can keep both it and the sources compiled against it.
    target_compile_options(${pch} PRIVATE -fPIC "SHELL:-Xclang -fno-pch-timestamp")
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(${pch} PRIVATE ${headers})
  endif()
  target_compile_options(${target} PRIVATE -fPIC)
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# Runs moc for a target only where its sources or the headers beside them
# declare Qt objects: an automoc step costs a scan and a compile per target.
function(jorvak_moc_only_where_needed target)
  if(NOT CMAKE_AUTOMOC)
    return()
  endif()
  set(files ${ARGN})
  foreach(src IN LISTS ARGN)
    get_filename_component(dir ${src} DIRECTORY)
    if(NOT dir)
      set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB headers ${dir}/*.h)
    list(APPEND files ${headers})
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(f IN LISTS files)
    if(NOT IS_ABSOLUTE ${f})
      set(f ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endif()
    file(STRINGS ${f} qt_objects LIMIT_COUNT 1 REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(qt_objects)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# jorvak_fuzz(NAME SOURCES f.cpp DEPS lib ... RUNS n SEEDS dir ...)
# A libFuzzer target. CI runs it from a fixed seed for RUNS inputs (about
# 15 s) over its corpus, fuzz/corpus/NAME, and the SEEDS folders;
# tools/fuzz-long runs it at random for longer.
function(jorvak_fuzz name)
  if(NOT JORVAK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "RUNS" "SOURCES;DEPS;SEEDS" ${ARGN})
  if(NOT A_RUNS)
    message(FATAL_ERROR "jorvak_fuzz(${name}): RUNS missing")
  endif()
  add_executable(${name} ${A_SOURCES})
  jorvak_moc_only_where_needed(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${JORVAK_ROOT})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY JORVAK_READER_TARGETS ${name})
  # Space-separated: tools/setup and tools/fuzz-long split folders on blanks.
  string(JOIN " " seeds ${JORVAK_ROOT}/fuzz/corpus/${name} ${A_SEEDS})
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${name}|${CMAKE_CURRENT_BINARY_DIR}/${name}|${A_RUNS}|${seeds}\n")
endfunction()

# jorvak_bench(NAME SOURCES b.cpp DEPS lib ...)
function(jorvak_bench name)
  if(NOT JORVAK_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  jorvak_moc_only_where_needed(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${JORVAK_ROOT})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Called once at the end of the top-level file.
function(jorvak_finish)
  jorvak_give_out_pchs()
  get_property(readers GLOBAL PROPERTY JORVAK_READER_TARGETS)
  add_custom_target(reader_checks)
  if(readers)
    add_dependencies(reader_checks ${readers})
  endif()
  # What the thread checker's run needs: the tests of the threaded code and
  # the probe, which opens big files on the program's own roads.
  get_property(threaded GLOBAL PROPERTY JORVAK_THREAD_TARGETS)
  add_custom_target(thread_checks)
  if(threaded)
    add_dependencies(thread_checks ${threaded})
  endif()
  if(TARGET jorvak-probe)
    add_dependencies(thread_checks jorvak-probe)
  endif()
  get_property(alone GLOBAL PROPERTY JORVAK_TEST_ALONE_TARGETS)
  add_custom_target(test_files_alone)
  if(alone)
    add_dependencies(test_files_alone ${alone})
  endif()
endfunction()

# <test>_alone checks each source of a test program compiled on its own, as a
# developer's build (JORVAK_TEST_UNITY off) compiles it: in a batch, a file
# may use a name that an earlier file of the batch defines and still
# compile. Only the syntax is checked (no code is made), about two thirds of
# a real compile of a test file; the files see what their program's sources
# see (include folders, definitions, the libraries' headers, and the shared
# precompiled header where the build has them). The target test_files_alone
# checks every program; no plain build makes it, CI does in its clang tree.
# Where the files are batched, the first file of a program opens its batch
# and sees nothing but itself there: the batch's compile checks it, and
# test_files_alone leaves it out.
function(jorvak_test_alone test)
  set(alone ${test}_alone)
  set(sources ${ARGN})
  if(JORVAK_TEST_UNITY)
    list(REMOVE_AT sources 0)
  endif()
  if(NOT sources)
    return()
  endif()
  add_library(${alone} OBJECT EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(${alone} PRIVATE $<TARGET_PROPERTY:${test},LINK_LIBRARIES>)
  target_include_directories(${alone} PRIVATE $<TARGET_PROPERTY:${test},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${alone} PRIVATE $<TARGET_PROPERTY:${test},COMPILE_DEFINITIONS>)
  target_compile_options(${alone} PRIVATE $<TARGET_PROPERTY:${test},COMPILE_OPTIONS> -fsyntax-only)
  # No object is written, so there is nothing for ccache to keep.
  set_target_properties(${alone} PROPERTIES AUTOMOC OFF CXX_COMPILER_LAUNCHER "")
  set_property(GLOBAL APPEND PROPERTY JORVAK_TEST_ALONE_TARGETS ${alone})
endfunction()

# jorvak_glob_library(NAME [QT] DEPS lib ...)
# The library of the current folder from all its .cpp files; folders that
# several people fill at once use this so that nobody edits a source list.
# Dependencies on folders that do not exist yet are left out.
function(jorvak_glob_library name)
  cmake_parse_arguments(A "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(qt "")
  if(A_QT)
    set(qt QT)
  endif()
  jorvak_existing_deps(deps ${A_DEPS})
  jorvak_library(${name} SOURCES ${sources} DEPS ${deps} ${qt})
endfunction()

# jorvak_glob_test(NAME DEPS lib ... [LABELS reader] [SHARDS n] [CHECKED] [OPTIMISED])
# One test program from all *_test.cpp files of the current folder.
function(jorvak_glob_test name)
  cmake_parse_arguments(A "CHECKED;OPTIMISED" "SHARDS" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  jorvak_existing_deps(deps ${A_DEPS})
  set(kinds "")
  foreach(kind CHECKED OPTIMISED)
    if(A_${kind})
      list(APPEND kinds ${kind})
    endif()
  endforeach()
  jorvak_test(${name} SOURCES ${sources} DEPS ${deps} LABELS ${A_LABELS} SHARDS ${A_SHARDS} ${kinds})
endfunction()

# Keeps the jv_* names whose folder exists (jv_import_dwg_model ->
# import/dwg/model) and every other name as it is.
function(jorvak_existing_deps out)
  set(kept "")
  foreach(d IN LISTS ARGN)
    if(d MATCHES "^jv_(.*)$")
      string(REPLACE "_" "/" path ${CMAKE_MATCH_1})
      if(NOT EXISTS ${JORVAK_ROOT}/${path}/CMakeLists.txt)
        continue()
      endif()
    endif()
    list(APPEND kept ${d})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

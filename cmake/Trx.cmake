# One function per kind of target. Sources are listed by hand; dependencies are named where used.

set(TRX_WARNINGS -Wall -Wextra)
# A test's own sources are compiled without optimisation: what they test is the libraries, built as
# the program is, and the test sources' many assertions take twice the time to optimise.
set(TRX_TEST_OPTIONS -O0)

option(TRX_PCH "Precompiled headers for Qt, the standard library and GoogleTest" ON)
# libstdc++ 12 turns these three off around its character copies, where GCC 12 warns wrongly; a
# precompiled header loses such pragmas before GCC 13, so they are turned off here as they are there.
if(TRX_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TRX_WARNINGS -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
# ccache hits a compile that reads a precompiled header only when told that the header's macros
# and its fresh file times do not matter (the header itself is hashed).
if(TRX_PCH AND CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()

# Links refuse undefined symbols; but under clang's sanitizers, whose runtime only the programs
# carry, a shared library leaves the runtime's symbols to the program that loads it.
set(TRX_NO_UNDEFINED -Wl,--no-undefined)
if((TRX_SANITIZE OR TRX_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(TRX_NO_UNDEFINED)
endif()

# LeakSanitizer's options of the tests' runs in sanitizer builds.
set(TRX_LSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # clang 14's leak check misreads glibc's dynamic thread-local blocks and stops with a fatal error;
  # it runs without looking into thread-locals (what only they hold is suppressed in the file).
  string(APPEND TRX_LSAN_OPTIONS ":use_tls=0")
endif()

# Fuzz targets are libFuzzer programs only with -DTRX_FUZZ=ON under clang; otherwise they are built
# with a driver that replays the files it is given.
if(TRX_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(TRX_LIBFUZZER ON)
else()
  set(TRX_LIBFUZZER OFF)
endif()

# Precompiled headers. GCC takes a precompiled header only with the compile flags it was made
# with, so there is one for each kind of target and every target of that kind reuses it: the
# libraries on Qt Core, the libraries on Qt Widgets, the tests and the widget tests. No header of
# QtTest: it reads macros that name each test's own folder.
# The libraries below the widgets get the standard library only: Qt's headers bring its keywords
# (slots, signals, emit) as macros into sources that use such names.
set(TRX_PCH_CORE <algorithm> <cmath> <cstdint> <cstring> <functional> <map> <memory> <string>
  <vector>)
set(TRX_PCH_WIDGETS ${TRX_PCH_CORE} <QByteArray> <QString> <QAction> <QApplication> <QGridLayout> <QHBoxLayout> <QImage>
  <QKeyEvent> <QLabel> <QLineEdit> <QLocale> <QMenu> <QPainter> <QPixmap> <QPointer>
  <QPushButton> <QTextBlock> <QTextCursor> <QTextDocument> <QTimer> <QVBoxLayout> <QWidget>)
set(TRX_PCH_TEST ${TRX_PCH_CORE} <filesystem> <gtest/gtest.h> <TestUtils.h>)
set(TRX_PCH_WIDGETTEST ${TRX_PCH_WIDGETS} <filesystem> <gtest/gtest.h> <TestUtils.h>)

# _trx_pch_host(<name> HEADERS ... LIBS ... [OPTIONS ...]): an object library that only makes the precompiled
# header for the targets that reuse it.
function(_trx_pch_host name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  if(TARGET ${name})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Compiled only for the precompiled header.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_compile_options(${name} PRIVATE ${TRX_WARNINGS} ${ARG_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# Whether the target sees the headers of the library: it links it, or a library it links passes
# it on.
function(_trx_sees target lib out)
  set(seen)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(result FALSE)
  while(queue)
    list(POP_FRONT queue dep)
    if(dep IN_LIST seen OR dep MATCHES "NOTFOUND$" OR dep MATCHES "^\\$<")
      continue()
    endif()
    list(APPEND seen ${dep})
    if(dep STREQUAL lib)
      set(result TRUE)
      break()
    endif()
    if(NOT TARGET ${dep})
      continue()
    endif()
    get_target_property(real ${dep} ALIASED_TARGET)
    if(real)
      list(APPEND queue ${real})
      continue()
    endif()
    get_target_property(interface ${dep} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND queue ${interface})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_trx_library_pch target)
  if(NOT TRX_PCH)
    return()
  endif()
  _trx_sees(${target} Qt6::Widgets widgets)
  _trx_sees(${target} Qt6::Core core)
  # A source with flags of its own (instruction sets) cannot read the shared header.
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
    get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(options)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  if(widgets)
    _trx_pch_host(trx_pch_widgets HEADERS ${TRX_PCH_WIDGETS} LIBS Qt6::Widgets)
    target_precompile_headers(${target} REUSE_FROM trx_pch_widgets)
  elseif(core)
    _trx_pch_host(trx_pch_core HEADERS ${TRX_PCH_CORE} LIBS Qt6::Core)
    target_precompile_headers(${target} REUSE_FROM trx_pch_core)
  endif()
endfunction()

function(_trx_reuse_pch target pch)
  if(NOT TRX_PCH)
    return()
  endif()
  if(pch STREQUAL "trx_pch_widgettest")
    _trx_pch_host(trx_pch_widgettest HEADERS ${TRX_PCH_WIDGETTEST}
      LIBS trx_testutils GTest::gtest GTest::gmock Qt6::Widgets OPTIONS ${TRX_TEST_OPTIONS})
  else()
    _trx_pch_host(trx_pch_test HEADERS ${TRX_PCH_TEST} LIBS trx_testutils GTest::gtest GTest::gmock
      OPTIONS ${TRX_TEST_OPTIONS})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# trx_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
function(trx_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TRX_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _trx_library_pch ${name})")
endfunction()

# trx_add_program(<name> SOURCES ... [LIBS ...])
function(trx_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TRX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE ${TRX_NO_UNDEFINED})
endfunction()

# trx_add_test(<name> [WIDGETS] SOURCES ... [LIBS ...])
# WIDGETS: the test runs under a QApplication on the offscreen platform.
# Each test runs in a sandbox of its own: TRX_ROOT points into the build tree, so no test touches
# the user's real folders. Tests run under the Czech locale of a valuer's desktop, the C library's
# included (its printf writes a decimal comma there).
function(trx_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TRX_WARNINGS} ${TRX_TEST_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} trx_testutils GTest::gtest GTest::gmock)
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE trx_widgettestsetup Qt6::Widgets Qt6::Test)
    set(pch trx_pch_widgettest)
  else()
    set(pch trx_pch_test)
  endif()
  # On the test's own sources, not the target: the test programs share one precompiled header,
  # which wants the same compile line for all.
  set_property(SOURCE ${ARG_SOURCES} APPEND PROPERTY
    COMPILE_DEFINITIONS TRX_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _trx_reuse_pch ${name} ${pch})")
  set_property(TARGET ${name} PROPERTY TRX_TEST ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TRX_ROOT=${CMAKE_BINARY_DIR}/sandbox/${name};TRX_GRAB_DIR=${CMAKE_BINARY_DIR}/grabs;QT_QPA_PLATFORM=offscreen;LC_ALL=cs_CZ.UTF-8"
    TIMEOUT 300)
  if(TRX_SANITIZE OR TRX_FUZZ)
    # Leaks of the system's font libraries, which live as long as the process's QApplication.
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LSAN_OPTIONS=${TRX_LSAN_OPTIONS}")
  endif()
endfunction()

# trx_test_in_both_locales(<name>): besides its run under the Czech locale, the test runs once
# more, as <name>_C, under "C", in a sandbox of its own; both must pass.
function(trx_test_in_both_locales name)
  add_test(NAME ${name}_C COMMAND ${name})
  get_test_property(${name} ENVIRONMENT environment)
  get_test_property(${name} TIMEOUT timeout)
  set_tests_properties(${name}_C PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout}
    ENVIRONMENT_MODIFICATION "LC_ALL=set:C;TRX_ROOT=set:${CMAKE_BINARY_DIR}/sandbox/${name}_C")
endfunction()

# A test that makes appraisals registers the real lexicon server in its sandbox: the path of the
# server library reaches it as TRX_LEXIKON_SERVER.
function(trx_test_uses_lexicon name)
  add_dependencies(${name} ComVXLexikon)
  target_compile_definitions(${name} PRIVATE TRX_LEXIKON_SERVER="$<TARGET_FILE:ComVXLexikon>")
endfunction()

# trx_check_tier(<target> FORBID <lib>...): the configuration fails when the target links one of
# the libraries, directly or through any of its dependencies. Checked once every target exists.
function(trx_check_tier target)
  cmake_parse_arguments(ARG "" "" "FORBID" ${ARGN})
  # A deferred call reads its arguments when it runs, so they are spelled out now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _trx_check_tier ${target} ${ARG_FORBID})")
endfunction()

function(_trx_check_tier target)
  set(forbidden ${ARGN})
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue dep)
    if(dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    if(dep IN_LIST forbidden)
      message(FATAL_ERROR "${target} must not depend on ${dep}")
    endif()
    if(NOT TARGET ${dep})
      continue()
    endif()
    get_target_property(real ${dep} ALIASED_TARGET)
    if(real)
      list(APPEND queue ${real})
      continue()
    endif()
    get_target_property(libs ${dep} LINK_LIBRARIES)
    get_target_property(interface ${dep} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib AND NOT lib MATCHES "NOTFOUND$" AND NOT lib MATCHES "^\\$<")
        list(APPEND queue ${lib})
      endif()
    endforeach()
  endwhile()
endfunction()

# trx_floor(<name> <library>...): the next floor up, with the libraries that stand on it. Floors are
# declared once, lowest first (TRX/CMakeLists.txt). When the configuration ends, every library of
# the project must stand on a floor and may link only libraries on floors below its own; only the
# targets of app/ link the shell's windows; no source outside tests includes through "../". Tests,
# fuzz targets, benchmarks and build-time generators are not on any floor.
function(trx_floor name)
  get_property(floors GLOBAL PROPERTY TRX_FLOORS)
  list(LENGTH floors index)
  set_property(GLOBAL APPEND PROPERTY TRX_FLOORS ${name})
  foreach(lib IN LISTS ARGN)
    get_property(known GLOBAL PROPERTY TRX_FLOOR_OF_${lib} SET)
    if(known)
      message(FATAL_ERROR "${lib} is declared on two floors")
    endif()
    set_property(GLOBAL PROPERTY TRX_FLOOR_OF_${lib} ${index})
    set_property(GLOBAL PROPERTY TRX_FLOOR_NAME_${lib} ${name})
  endforeach()
  get_property(deferred GLOBAL PROPERTY TRX_FLOORS_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY TRX_FLOORS_DEFERRED ON)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _trx_check_floors)
  endif()
endfunction()

function(_trx_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _trx_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_trx_check_floors)
  _trx_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(errors)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    get_target_property(is_test ${target} TRX_TEST)
    if(is_test OR type MATCHES "^(UTILITY|MODULE_LIBRARY|OBJECT_LIBRARY)$" OR rel MATCHES "(^|/)(tests|fuzz|bench|tablegen|gen)(/|$)")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    set(direct)
    foreach(lib IN LISTS libs interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib AND TARGET ${lib})
        list(APPEND direct ${lib})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES direct)
    if("trx_shell_ui" IN_LIST direct AND NOT rel MATCHES "^app(/|$)")
      list(APPEND errors "${target} (${rel}) links trx_shell_ui: only app/ links the shell's windows")
    endif()
    if(type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_property(floor GLOBAL PROPERTY TRX_FLOOR_OF_${target})
    if("${floor}" STREQUAL "")
      list(APPEND errors "${target} (${rel}) stands on no floor: add it to trx_floor in TRX/CMakeLists.txt")
      continue()
    endif()
    get_property(floor_name GLOBAL PROPERTY TRX_FLOOR_NAME_${target})
    foreach(lib IN LISTS direct)
      get_property(other GLOBAL PROPERTY TRX_FLOOR_OF_${lib})
      if(NOT "${other}" STREQUAL "" AND NOT "${other}" LESS "${floor}")
        get_property(other_name GLOBAL PROPERTY TRX_FLOOR_NAME_${lib})
        list(APPEND errors "${target} (floor ${floor_name}) links ${lib} (floor ${other_name}), which is not below it")
      endif()
    endforeach()
  endforeach()

  file(GLOB_RECURSE sources RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/TRX/*.h ${PROJECT_SOURCE_DIR}/TRX/*.cpp
    ${PROJECT_SOURCE_DIR}/VXL/*.h ${PROJECT_SOURCE_DIR}/VXL/*.cpp
    ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/platform/*.cpp
    ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp
    ${PROJECT_SOURCE_DIR}/launcher/*.h ${PROJECT_SOURCE_DIR}/launcher/*.cpp
    ${PROJECT_SOURCE_DIR}/loader/*.h ${PROJECT_SOURCE_DIR}/loader/*.cpp
    ${PROJECT_SOURCE_DIR}/ComVXLexikon/*.h ${PROJECT_SOURCE_DIR}/ComVXLexikon/*.cpp)
  foreach(source IN LISTS sources)
    if(source MATCHES "(^|/)tests/")
      continue()
    endif()
    file(STRINGS ${PROJECT_SOURCE_DIR}/${source} up REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
    if(up)
      list(APPEND errors "${source} includes through \"../\": link the target that owns the header")
    endif()
  endforeach()

  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "The floors do not hold:\n  ${text}")
  endif()
endfunction()

# trx_add_graphics(<target>): the program's icons ("Graphics" of data/) beside the target's binary,
# where the methodology catalogue loads them from the program folder. One copy step per binary folder:
# several targets copying into one folder at once race over the same files.
function(trx_add_graphics target)
  string(MD5 key "${CMAKE_CURRENT_BINARY_DIR}")
  set(copy_target trx_graphics_${key})
  if(NOT TARGET ${copy_target})
    file(GLOB_RECURSE graphics CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/Graphics/*)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/Graphics.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data/Graphics
              ${CMAKE_CURRENT_BINARY_DIR}/Graphics
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${graphics}
      VERBATIM)
    add_custom_target(${copy_target} DEPENDS ${stamp})
  endif()
  add_dependencies(${target} ${copy_target})
endfunction()

# trx_decree_tables(<target> NAMESPACE <ns> OUTPUT <base name> [INSTALL] FILES <data file>...): turns
# decree annex data files into constant tables at build time (<base name>.h and .cpp in the
# target's build folder, compiled into the target). A malformed data file fails the build with its
# file and line. With INSTALL the files are the program's table files, which the build puts into
# decree/ beside the program and the install step installs there (TRX_DECREE_TABLE_FILES).
function(trx_decree_tables target)
  cmake_parse_arguments(ARG "INSTALL" "NAMESPACE;OUTPUT" "FILES" ${ARGN})
  if(ARG_INSTALL)
    set_property(GLOBAL APPEND PROPERTY TRX_DECREE_TABLE_FILES ${ARG_FILES})
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT})
  add_custom_command(
    OUTPUT ${base}.h ${base}.cpp
    COMMAND decree_tables_gen --namespace ${ARG_NAMESPACE} --output ${base} ${ARG_FILES}
    DEPENDS decree_tables_gen ${ARG_FILES}
    COMMENT "Generating decree tables ${ARG_OUTPUT}"
    VERBATIM)
  target_sources(${target} PRIVATE ${base}.h ${base}.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# trx_add_calc_pictures(<target>): the calculator's body pictures (drawn at build time into
# calc_pictures/ of the build tree) as Graphics/Calculator beside the target's binary, one copy step
# per binary folder as for the icons.
function(trx_add_calc_pictures target)
  string(MD5 key "${CMAKE_CURRENT_BINARY_DIR}")
  set(copy_target trx_calc_pictures_${key})
  if(NOT TARGET ${copy_target})
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/CalcPictures.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/calc_pictures
              ${CMAKE_CURRENT_BINARY_DIR}/Graphics/Calculator
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${CMAKE_BINARY_DIR}/calc_pictures/HRANOL.BMP
      VERBATIM)
    add_custom_target(${copy_target} DEPENDS ${stamp})
    add_dependencies(${copy_target} calc_pictures)
  endif()
  add_dependencies(${target} ${copy_target})
endfunction()

# trx_add_foto_graphics(<target>): the photo editor's marks and glyphs (drawn at build time into
# foto_graphics/ of the build tree) into Graphics beside the target's binary, one copy step per
# binary folder as for the icons.
function(trx_add_foto_graphics target)
  string(MD5 key "${CMAKE_CURRENT_BINARY_DIR}")
  set(copy_target trx_foto_graphics_${key})
  if(NOT TARGET ${copy_target})
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/FotoGraphics.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/foto_graphics
              ${CMAKE_CURRENT_BINARY_DIR}/Graphics
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${CMAKE_BINARY_DIR}/foto_graphics/Sipka01LB.bmp
      VERBATIM)
    add_custom_target(${copy_target} DEPENDS ${stamp})
    add_dependencies(${copy_target} foto_graphics)
  endif()
  add_dependencies(${target} ${copy_target})
endfunction()

# trx_add_fuzz_target(<name> SOURCES ... [LIBS ...]): a fuzz target, with libFuzzer or the replay driver.
function(trx_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TRX_WARNINGS})
  if(TRX_LIBFUZZER)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    if(NOT TARGET trx_fuzz_replay_main)
      add_library(trx_fuzz_replay_main OBJECT ${PROJECT_SOURCE_DIR}/VXL/core/fuzz/ReplayMain.cpp)
      target_compile_options(trx_fuzz_replay_main PRIVATE ${TRX_WARNINGS})
    endif()
    target_link_libraries(${name} PRIVATE trx_fuzz_replay_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# trx_fuzz_replay(<target> SEEDS <file>...): a test that runs the fuzz target once on each seed and,
# under the replay driver, on damaged copies of each: a short run that any build repeats.
function(trx_fuzz_replay target)
  cmake_parse_arguments(ARG "" "" "SEEDS" ${ARGN})
  set(args ${ARG_SEEDS})
  if(NOT TRX_LIBFUZZER)
    list(PREPEND args -mutations=40)
  endif()
  add_test(NAME ${target}_replay COMMAND ${target} ${args})
  # A target that keeps files keeps them in a sandbox of its own.
  set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=cs_CZ.UTF-8;TRX_ROOT=${CMAKE_BINARY_DIR}/sandbox/${target}_replay")
  if(TRX_SANITIZE OR TRX_FUZZ)
    list(APPEND environment "LSAN_OPTIONS=${TRX_LSAN_OPTIONS}")
  endif()
  set_tests_properties(${target}_replay PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  # The seeds, copied at build time, are the target's starting corpus for scripts/fuzz.sh.
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-seeds/${target})
  add_custom_command(OUTPUT ${corpus}/.copied
    COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus}
    COMMAND ${CMAKE_COMMAND} -E copy ${ARG_SEEDS} ${corpus}
    COMMAND ${CMAKE_COMMAND} -E touch ${corpus}/.copied
    DEPENDS ${ARG_SEEDS}
    VERBATIM)
  add_custom_target(${target}_seeds ALL DEPENDS ${corpus}/.copied)
endfunction()

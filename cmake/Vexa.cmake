# Helpers shared by every subsystem's CMakeLists.txt.

# A result marked [[nodiscard]] (a picture's format change) must be checked: ignoring one does not build.
set(VEXA_WARNINGS -Wall -Wextra -Werror=unused-result)

# lld links the sanitized test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VEXA_HAVE_LLD)
if(VEXA_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
# g++ 12 reports false -Wrestrict inside std::string at -O2 and above (GCC bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VEXA_WARNINGS -Wno-restrict)
endif()
# g++ leaves float-cast-overflow out of "undefined": a double too large for
# the integer it is cast to would pass unseen. It also folds a cast of
# floor() or ceil() into one unchecked instruction unless they stay calls.
set(VEXA_SAN_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
# Runtimes before GCC 14 and clang 17 guess dynamic TLS bounds from an old
# glibc layout, which can crash the leak check at exit.
if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
   OR (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 17))
  set(VEXA_SAN_GUESSES_DTLS ON)
else()
  set(VEXA_SAN_GUESSES_DTLS OFF)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VEXA_SAN_FLAGS -fno-builtin-floor -fno-builtin-ceil -fno-builtin-floorf -fno-builtin-ceilf)
endif()
if(VEXA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VEXA_FUZZ needs clang (scripts/fuzz.sh sets it up)")
  endif()
  # Coverage feedback for libFuzzer in every object; only the fuzz target links its driver.
  list(APPEND VEXA_SAN_FLAGS -fsanitize=fuzzer-no-link)
endif()

# Debug and sanitizer builds put the libraries in one shared object; release
# builds and the fuzz target link them statically.
if(CMAKE_BUILD_TYPE MATCHES "^(Sanitize|Debug)$" AND NOT VEXA_FUZZ)
  set(vexa_shared_default ON)
else()
  set(vexa_shared_default OFF)
endif()
option(VEXA_SHARED_CORE "Link the libraries into one shared object" ${vexa_shared_default})
if(VEXA_SHARED_CORE)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  # Each function in a section of its own: a program linked with
  # --gc-sections (the converter) keeps only what it reaches, so the window
  # code of a library it shares with the window program stays out.
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

function(vexa_target_defaults target)
  target_compile_options(${target} PRIVATE ${VEXA_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  if(VEXA_SANITIZE)
    target_compile_options(${target} PRIVATE ${VEXA_SAN_FLAGS})
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    # The runtime's own empty default options come before any shared
    # library's, so each program carries them (cmake/sanitizer_options.cpp
    # says which and why).
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND VEXA_SAN_GUESSES_DTLS)
      # Compiled once, outside every unity unit, and linked into each program.
      if(NOT TARGET vexa_sanitizer_options)
        add_library(vexa_sanitizer_options OBJECT ${PROJECT_SOURCE_DIR}/cmake/sanitizer_options.cpp)
        set_target_properties(vexa_sanitizer_options PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD OFF)
      endif()
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:vexa_sanitizer_options>)
    endif()
  endif()
endfunction()

option(VEXA_UNITY_LIBS "Compile each library's files together (see vexa_library)" ON)
set(VEXA_UNITY_BATCH 32 CACHE STRING "Library files per unity unit")

# vexa_library(NAME src...) adds the static library vexa_NAME and registers it,
# so that the program and the tests link every library as one group
# (the core object's methods live in many subsystems, so the libraries refer
# to each other).
#
# A library's files compile together, VEXA_UNITY_BATCH to a unit: the
# standard and subsystem headers are parsed, and their inline functions
# generated, once per unit instead of once per file. Names in a file's
# anonymous namespace therefore need to be unique within the library; a
# dialog's tables too (kImportTopics, kStageHelp, not kTopics or kHelp).
function(vexa_library name)
  add_library(vexa_${name} STATIC ${ARGN})
  vexa_target_defaults(vexa_${name})
  set_property(GLOBAL APPEND PROPERTY VEXA_LIBRARIES vexa_${name})
  set_target_properties(vexa_${name} PROPERTIES UNITY_BUILD ${VEXA_UNITY_LIBS}
                        UNITY_BUILD_BATCH_SIZE ${VEXA_UNITY_BATCH})
  if(VEXA_UNITY_LIBS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # As for the tests: g++ takes a unit's included files for headers.
    target_compile_options(vexa_${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Adds every folder under DIR that holds a CMakeLists.txt, at any depth.
# Those files never call add_subdirectory themselves.
function(vexa_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    set(path ${PROJECT_SOURCE_DIR}/${dir}/${child})
    if(IS_DIRECTORY ${path})
      if(EXISTS ${path}/CMakeLists.txt)
        add_subdirectory(${path} ${PROJECT_BINARY_DIR}/${dir}/${child})
      endif()
      vexa_add_subdirectories(${dir}/${child})
    endif()
  endforeach()
endfunction()

# vexa_all links every registered library: as one rescanned group of static
# libraries, or, with VEXA_SHARED_CORE, through one shared library holding them
# all, so that each of the many test programs stays small and links fast.
function(vexa_finish_libraries)
  get_property(libs GLOBAL PROPERTY VEXA_LIBRARIES)
  add_library(vexa_all INTERFACE)
  if(libs AND VEXA_SHARED_CORE)
    string(REPLACE ";" "," libs_csv "${libs}")
    file(WRITE ${PROJECT_BINARY_DIR}/vexa_core_empty.cpp "")
    add_library(vexa_core SHARED ${PROJECT_BINARY_DIR}/vexa_core_empty.cpp)
    vexa_target_defaults(vexa_core)
    target_link_libraries(vexa_core PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${libs_csv}>" vexa_fltk vexa_system_libs)
    target_link_libraries(vexa_all INTERFACE vexa_core vexa_fltk)
  elseif(libs)
    string(REPLACE ";" "," libs_csv "${libs}")
    target_link_libraries(vexa_all INTERFACE "$<LINK_GROUP:RESCAN,${libs_csv}>")
  endif()
  target_link_libraries(vexa_all INTERFACE vexa_system_libs)
endfunction()

# vexa_link_windowless(TARGET): in builds that link the libraries statically,
# TARGET links every library's archive as one group, drops what it does not
# reach (--gc-sections), and gets the non-window system libraries only: no
# toolkit, X11 or window GL. A call it gains that reaches the window side
# then fails its link. Shared-core and sanitizer builds link vexa_all.
function(vexa_link_windowless target)
  if(VEXA_SHARED_CORE OR VEXA_SANITIZE)
    target_link_libraries(${target} PRIVATE vexa_all)
    return()
  endif()
  target_link_options(${target} PRIVATE LINKER:--gc-sections)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}> -DOBJDUMP=${CMAKE_OBJDUMP}
            -P ${PROJECT_SOURCE_DIR}/cmake/WindowFreeLink.cmake
    VERBATIM)
  # The archives are all known once the top folder is read: a program
  # defined among the libraries links them then.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL vexa_link_archives [[${target}]])")
endfunction()

function(vexa_link_archives target)
  get_property(libs GLOBAL PROPERTY VEXA_LIBRARIES)
  set(archives)
  foreach(lib IN LISTS libs)
    list(APPEND archives $<TARGET_FILE:${lib}>)
  endforeach()
  add_dependencies(${target} ${libs})
  target_link_libraries(${target} PRIVATE -Wl,--start-group ${archives} -Wl,--end-group
    vexa_gl rt vexa_system_libs)
endfunction()

# Compile settings of test code (suites and their support library).
function(vexa_test_code target)
  vexa_target_defaults(${target})
  target_compile_definitions(${target} PRIVATE
    VEXA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Test code is compiled unoptimised: it only drives the optimised libraries,
  # and GoogleTest's assertions take twice as long to compile at -O1 under the
  # sanitizers, which still check it at -O0.
  target_compile_options(${target} PRIVATE -O0)
  # UBSan's checks of every pointer use (null, alignment, object size,
  # pointer arithmetic, dynamic types) take a third of a suite unit's
  # compile time and would only find faults of the test code itself: the
  # libraries under test keep all of them. Arithmetic checks stay here too.
  if(VEXA_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fno-sanitize=null,alignment,object-size,pointer-overflow,vptr,nonnull-attribute,returns-nonnull-attribute)
    # Each memory check of test code a call into the runtime instead of
    # inline code: the same checks, less code to compile. The libraries'
    # loops keep theirs inline.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE --param=asan-instrumentation-with-call-threshold=0)
    endif()
  endif()
endfunction()

# Where the suites note the tests that found a sample corpus file.
set(VEXA_CORPUS_RECORDS ${PROJECT_BINARY_DIR}/corpus_records)

option(VEXA_UNITY_TESTS "Compile each test suite's files together, twelve to a unit" ON)

# vexa_test(NAME src... [SHARDS n] [APART label[/n]=filter...]) adds a
# GoogleTest suite run by CTest. The suite's binary runs as one CTest entry
# named NAME: one process for all its tests, since starting a sanitizer binary
# costs more than most tests do. Its output names each test, so a failure
# points to its test. SHARDS n spreads the suite over n entries NAME.1 ...
# NAME.n (GoogleTest's sharding), so that one long suite does not keep the end
# of a run waiting on a few cores. Each APART label=filter runs the tests the
# GoogleTest filter matches as entries of their own (NAME.label, or
# NAME.label.1 ... with /n), started before the others: the slow sweeps. The
# suite's other entries leave them out. WINDOW_MANAGER runs each entry on an
# X server of its own with a window manager (tests/tools/with_window_manager.sh),
# as a user's desktop frames, places and focuses windows; no other suite's
# pointer or focus reaches it there. Without openbox it runs as it is.
function(vexa_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW_MANAGER" "SHARDS" "APART")
  add_executable(test_${name} ${arg_UNPARSED_ARGUMENTS})
  vexa_test_code(test_${name})
  target_link_libraries(test_${name} PRIVATE vexa_test_support vexa_all GTest::gtest GTest::gmock GTest::gtest_main)
  # A suite's files compile together, twelve to a unit: most of a test file's
  # compile time is GoogleTest and the core's headers, and the code generated
  # for GoogleTest's templates, paid once per unit.
  # Helpers in a file's anonymous namespace therefore need names of their own
  # within the suite; shared ones go to tests/support/.
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ${VEXA_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 12)
  # g++ takes the included files of a unit for headers and warns about every
  # fixture in an anonymous namespace.
  if(VEXA_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(test_${name} PRIVATE -Wno-subobject-linkage)
  endif()

  # The sanitizer settings travel with the tests, so a bare `ctest` behaves as CI does.
  # A test that finds a sample corpus file notes itself in the run's records,
  # for corpus.absent to run again without the corpus (tests/support/corpus.h).
  set(env
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "VEXA_CORPUS_RECORD=${VEXA_CORPUS_RECORDS}")
  # Suites that share a system-wide resource (the help link's named shared
  # memory) set VEXA_TEST_LOCK, so ctest never runs two of their entries at once.
  set(props TIMEOUT 900 FIXTURES_REQUIRED corpus_records)
  set(runner)
  if(arg_WINDOW_MANAGER)
    set(runner bash ${PROJECT_SOURCE_DIR}/tests/tools/with_window_manager.sh --or-plain)
    # The screen the test command's own server has.
    list(APPEND env "VEXA_CHECK_SCREEN=1280x1024")
  endif()
  if(VEXA_TEST_LOCK)
    list(APPEND props RESOURCE_LOCK ${VEXA_TEST_LOCK})
  endif()

  set(apart)
  foreach(item IN LISTS arg_APART)
    if(NOT item MATCHES "^([A-Za-z0-9_]+)(/([0-9]+))?=([^-]+)$")
      message(FATAL_ERROR "vexa_test(${name}): APART takes label[/n]=filter, not '${item}'")
    endif()
    set(filter ${CMAKE_MATCH_4})
    _vexa_test_entries(${name}.${CMAKE_MATCH_1} "${CMAKE_MATCH_3}" 1000 --gtest_filter=${filter})
    list(APPEND apart ${filter})
  endforeach()
  set(rest)
  if(apart)
    string(JOIN ":" apart ${apart})
    set(rest --gtest_filter=-${apart})
  endif()
  set(cost 0)
  if(arg_SHARDS)
    set(cost 100)
  endif()
  _vexa_test_entries(${name} "${arg_SHARDS}" ${cost} ${rest})
endfunction()

# Each test entry links to the help program under a tag of its own (the
# run's VEXA_HELP_LINK_TAG and the entry's number): the link takes six
# copies of the program, and entries run side by side would otherwise meet
# in one link, the seventh stopping at its "Maximum of 6 clients" box.
function(vexa_own_help_link)
  foreach(test IN LISTS ARGN)
    get_property(count GLOBAL PROPERTY VEXA_HELP_LINK_ENTRIES)
    if(NOT count)
      set(count 0)
    endif()
    math(EXPR count "${count} + 1")
    set_property(GLOBAL PROPERTY VEXA_HELP_LINK_ENTRIES ${count})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "VEXA_HELP_LINK_TAG=string_append:e${count}")
  endforeach()
endfunction()

# Entry NAME running the suite with ARGN, or NAME.1 ... NAME.SHARDS each
# running one GoogleTest shard of it. ctest starts entries of higher COST first.
macro(_vexa_test_entries entry shards cost)
  if("${shards}" STREQUAL "" OR "${shards}" LESS 2)
    add_test(NAME ${entry} COMMAND ${runner} $<TARGET_FILE:test_${name}> ${ARGN})
    set_tests_properties(${entry} PROPERTIES ${props} COST ${cost} ENVIRONMENT "${env}")
    vexa_own_help_link(${entry})
  else()
    foreach(shard RANGE 1 ${shards})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${entry}.${shard} COMMAND ${runner} $<TARGET_FILE:test_${name}> ${ARGN})
      set_tests_properties(${entry}.${shard} PROPERTIES ${props} COST ${cost} ENVIRONMENT
                           "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
      vexa_own_help_link(${entry}.${shard})
    endforeach()
  endif()
endmacro()

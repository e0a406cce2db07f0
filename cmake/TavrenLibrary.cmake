# tavren_library(<name> [DEPS <targets>...])
# One static library per folder, made of every source in that folder (units may be split over
# several sources that share a prefix). Include paths are rooted at the project and at platform/,
# so code writes "rtl/Classes.h", "gdi/Bitmaps.h", "core/Formats.h".
function(tavren_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tavren_test(<name> [SANITIZE] [SHARDS <n>] [COST <seconds>] [DEPS <targets>...])
# One GoogleTest binary per library, from every source in the folder; run by CTest. SANITIZE puts
# it under `make test-sanitize` as well. Every build compiles the tests' own sources at -O0 (the
# libraries they test keep their build's level): the tests spend their time in the code under test
# and in the programs they start, and the optimizer's passes over the long test bodies, made of
# GoogleTest's macros, took half the compile of the test build and most of the sanitized one's.
# SHARDS runs the binary as <n> CTest tests (<name>_1 to <name>_<n>), each a share of its tests
# (GoogleTest's sharding: every test runs in exactly one), so that a long binary runs on as many
# cores as CTest is given. COST is about how many seconds the binary runs on a two-core machine:
# CTest starts the dearest tests first, so that a long one does not start last and run alone.
function(tavren_test name)
  cmake_parse_arguments(ARG "SANITIZE" "SHARDS;COST" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_options(${name} PRIVATE -O0)
  set(environment "TAVREN_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
  if(ARG_SHARDS)
    set(tests "")
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      add_test(NAME ${name}_${number} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name}_${number} PROPERTIES ENVIRONMENT
                           "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
      list(APPEND tests ${name}_${number})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    set(tests ${name})
  endif()
  if(ARG_COST)
    list(LENGTH tests count)
    math(EXPR cost "${ARG_COST} / ${count}")
    set_tests_properties(${tests} PROPERTIES COST ${cost})
  endif()
  if(ARG_SANITIZE)
    set_tests_properties(${tests} PROPERTIES LABELS sanitize)
    add_dependencies(sanitize_tests ${name})
  endif()
endfunction()

# tavren_unity_apart(<target> <group> <sources>...)
# In unity builds (TAVREN_UNITY), batches the named sources of <target> as a group of their own, apart
# from the target's other sources: for sources whose headers cannot meet another group's in one
# file (the Wb controls, the toolkit's editors, the inspector and the platform's common controls
# name some enumerators alike: cbsNone, vaTop, sdLeft). Relative paths are taken from the calling
# folder.
function(tavren_unity_apart target group)
  get_target_property(mode ${target} UNITY_BUILD_MODE)
  if(NOT mode STREQUAL "GROUP")
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
    get_target_property(sources ${target} SOURCES)
    set_source_files_properties(${sources} PROPERTIES UNITY_GROUP ${target})
  endif()
  set(apart "")
  foreach(source ${ARGN})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND apart ${source})
  endforeach()
  set_source_files_properties(${apart} PROPERTIES UNITY_GROUP ${target}_${group})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt (tests/, bench/, tools/).
function(tavren_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${entries})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# tavren_bench(<name> [DEPS <targets>...]): a benchmark program printing its figures.
function(tavren_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Threads::Threads)
  add_dependencies(benchmarks ${name})
endfunction()

# tavren_tool(<name> SOURCES <sources>... [INCLUDES <folders>...] [LIBS <targets>...]
#              [RESOURCES <lists>...])
# A build-time program of tools/ (the "build_tools" target builds them all). A build configured
# with TAVREN_TOOLS_FROM=<another build folder of this tree> builds none: it runs that build's
# programs instead (the sanitizer build runs the test build's, so no program is built twice and
# none runs instrumented).
function(tavren_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;LIBS;RESOURCES" ${ARGN})
  if(TAVREN_TOOLS_FROM)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(program ${TAVREN_TOOLS_FROM}/${folder}/${name})
    if(NOT EXISTS ${program})
      message(FATAL_ERROR "${program} is not built: build the target build_tools in ${TAVREN_TOOLS_FROM} first")
    endif()
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${program})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_RESOURCES)
    tavren_resources(${name} ${ARG_RESOURCES})
  endif()
  add_dependencies(build_tools ${name})
endfunction()

# tavren_resources(<target> <list>... [DEPENDS <files or targets>...])
# Packs the resources named in the lists (format in tools/rescomp/ResourceList.h) into <target>.
# tools/rescomp runs at build time and writes a source holding the program's resource table;
# it reports every file it read, so editing a resource repacks it. Relative paths in a list are
# looked up next to the list, then in the matching build folder (for files other build steps
# generate: name those steps' outputs or targets under DEPENDS so they run first).
# Call it once per program: the table is one symbol, and a second one would clash at link time.
function(tavren_resources target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(lists "")
  set(search "")
  foreach(list ${ARG_UNPARSED_ARGUMENTS})
    get_filename_component(list ${list} ABSOLUTE)
    list(APPEND lists ${list})
    get_filename_component(dir ${list} DIRECTORY)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    list(APPEND search --search ${PROJECT_BINARY_DIR}/${rel})
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND rescomp --output ${out} --depfile ${out}.d ${search} ${lists}
    DEPENDS rescomp ${lists} ${ARG_DEPENDS}
    DEPFILE ${out}.d
    COMMENT "Packing the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

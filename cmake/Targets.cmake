# Adds files to a target. Those of one folder are compiled as one unit: most of the time goes into the same
# templates for every file, so this is several times faster. Their file-local names must therefore differ.
function(mirel_add_files target)
    target_sources(${target} PRIVATE ${ARGN})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    foreach(file IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH file)
        cmake_path(GET file PARENT_PATH folder)
        cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        string(MAKE_C_IDENTIFIER ${folder} group)
        set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
    endforeach()
endfunction()

# The folders of src/ at the bottom, each of which includes only those before it (docs/architecture.md).
set(MIREL_RULES_FOLDERS base platform foundation loading model core)

# Adds a folder's files to its library: those of the bottom folders to the rules', the others to the game's.
function(mirel_sources)
    cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src
        OUTPUT_VARIABLE folder)
    string(REGEX REPLACE "/.*" "" top "${folder}")
    if(top IN_LIST MIREL_RULES_FOLDERS)
        mirel_add_files(mirel-rules ${ARGN})
    else()
        mirel_add_files(mirel-game ${ARGN})
    endif()
endfunction()

# Runs the test program of an area as that many tests, each a share of its cases, so that they run side by side.
# Call it before the area's first `mirel_tests`.
function(mirel_test_shards area count)
    set_property(GLOBAL PROPERTY MIREL_SHARDS_${area} ${count})
endfunction()

# Notes the costs (`NAME:COST`) by which ctest starts tests highest first when it has no times of an earlier run,
# as on a fresh checkout (`tests/Costs.cmake`, which `scripts/test-costs` writes); `mirel_add_costed_test` gives
# them to the tests it adds.
function(mirel_test_costs)
    foreach(entry ${ARGN})
        string(REPLACE ":" ";" entry ${entry})
        list(GET entry 0 name)
        list(GET entry 1 cost)
        set_property(GLOBAL PROPERTY MIREL_COST_${name} ${cost})
    endforeach()
endfunction()

# `add_test`, with the test's cost if it has one.
function(mirel_add_costed_test name)
    add_test(NAME ${name} ${ARGN})
    get_property(cost GLOBAL PROPERTY MIREL_COST_${name})
    if(cost)
        set_tests_properties(${name} PROPERTIES COST ${cost})
    endif()
endfunction()

# Adds files to the test program `<area>-tests`, which the first call for an area creates.
function(mirel_tests area)
    mirel_test_program(${area} mirel-test-support ${ARGN})
endfunction()

# Like `mirel_tests`, for a program that tests the rules and links nothing above them.
function(mirel_rules_tests area)
    mirel_test_program(${area} mirel-rules-test-support ${ARGN})
endfunction()

# Adds files to the test program `<area>-tests`, which the first call creates over the `support` library.
function(mirel_test_program area support)
    if(NOT TARGET ${area}-tests)
        add_executable(${area}-tests)
        target_link_libraries(${area}-tests PRIVATE ${support})
        target_precompile_headers(${area}-tests REUSE_FROM mirel-test-base)
        set_target_properties(${area}-tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        get_property(shards GLOBAL PROPERTY MIREL_SHARDS_${area})
        if(shards)
            math(EXPR last "${shards} - 1")
            foreach(shard RANGE ${last})
                math(EXPR number "${shard} + 1")
                mirel_add_costed_test(${area}-${number} COMMAND ${area}-tests --gtest_brief=1)
                set_tests_properties(${area}-${number} PROPERTIES
                    ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
            endforeach()
        else()
            mirel_add_costed_test(${area} COMMAND ${area}-tests --gtest_brief=1)
        endif()
    endif()
    mirel_add_files(${area}-tests ${ARGN})
endfunction()

# Precompiles the standard headers that nearly every file uses, and any others given.
function(mirel_precompile target)
    target_precompile_headers(${target} PRIVATE <algorithm> <array> <chrono> <cmath> <cstdint> <deque> <functional>
        <map> <memory> <optional> <set> <span> <stdexcept> <string> <string_view> <unordered_map> <unordered_set>
        <variant> <vector> <fmt/format.h> ${ARGN})
endfunction()

# Like `mirel_tests`, for tests that play the whole game through `drive::Session`.
function(mirel_game_tests area)
    mirel_tests(${area} ${ARGN})
    target_link_libraries(${area}-tests PRIVATE mirel-drive-lib)
    add_dependencies(${area}-tests baked-content)
endfunction()

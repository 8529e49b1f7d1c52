# Adds a folder's files to the game library.
function(mirel_sources)
    target_sources(mirel-game PRIVATE ${ARGN})
endfunction()

# Adds files to the test program `<area>-tests`, which the first call for an area creates.
function(mirel_tests area)
    if(NOT TARGET ${area}-tests)
        add_executable(${area}-tests)
        target_link_libraries(${area}-tests PRIVATE mirel-test-support)
        target_precompile_headers(${area}-tests REUSE_FROM mirel-test-support)
        set_target_properties(${area}-tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        add_test(NAME ${area} COMMAND ${area}-tests --gtest_brief=1)
    endif()
    target_sources(${area}-tests PRIVATE ${ARGN})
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

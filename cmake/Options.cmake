set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Designated initialisers leave fields out on purpose. g++ 12 sees overlaps in std::string's operator+ that
# are not there, and takes a folder's files, compiled as one unit, for headers.
# Fused multiply-add would make the rules' arithmetic differ between devices.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-restrict -Wno-subobject-linkage
                    -ffp-contract=off -ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections -Wl,--as-needed)

# Each test program linked the whole game: under the sanitizers some forty copies of it took 12 GB of disk.
# A build for checking links the rules and the game as shared libraries, once; a build for playing keeps them
# static, its programs whole.
option(MIREL_SHARED_LIBRARIES "Link the rules and the game as shared libraries" OFF)
if(MIREL_SHARED_LIBRARIES)
    set(MIREL_LIBRARY_KIND SHARED)
    # One setting for all, so that the test programs can share the precompiled headers of their libraries.
    add_compile_options(-fPIC)
else()
    set(MIREL_LIBRARY_KIND STATIC)
endif()

# The kernel maps each page of code first run with its neighbours, so what is laid out together matters. Mold
# lays the compiler's cold parts of functions (`.text.unlikely`) and code run only at the start (`.text.startup`)
# among the rest unless told to keep them apart. A build for playing links with GNU ld, which keeps them apart,
# and packs the program's relative relocations (`DT_RELR`): some 36,000 of them took 850 KB that the loader read
# at every start, where they now take 6 KB. Mold 1.10 packs them without the version that the C library asks of
# a program that has them.
find_program(MOLD mold)
if(MOLD)
    add_link_options($<$<NOT:$<CONFIG:Release>>:-fuse-ld=mold> $<$<NOT:$<CONFIG:Release>>:-Wl,-z,keep-text-section-prefix>)
endif()
add_link_options($<$<CONFIG:Release>:-fuse-ld=bfd> $<$<CONFIG:Release>:-Wl,-z,pack-relative-relocs>)

# These settings let checkouts in different folders share one cache, precompiled headers included.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# Thin archives point at their objects, so a one-file change does not copy the whole game.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

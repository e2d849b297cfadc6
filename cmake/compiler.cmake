option(KAVREL_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(KAVREL_STRICT_LINK "Refuse libraries that leave a symbol undefined" ON)

# The precompiled headers and the code that the release links generate live in the user's cache folder. Outside the
# work tree they have the same path for every tree, which lets the trees share them.
if(DEFINED ENV{XDG_CACHE_HOME})
    set(KAVREL_CACHE $ENV{XDG_CACHE_HOME}/kavrel)
else()
    set(KAVREL_CACHE $ENV{HOME}/.cache/kavrel)
endif()

# All code is compiled with one set of flags, because the precompiled header must match them.
set(CMAKE_CXX_FLAGS_DEBUG "")
set(CMAKE_CXX_FLAGS_RELEASE "")
set(KAVREL_FLAGS -std=c++20 -fPIC -DQT_NO_KEYWORDS -DGTEST_HAS_PTHREAD=1)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    # What users run is optimised at -O3. A call into another library loads the function's address from the global
    # offset table, filled when the library is loaded, rather than jumping through a stub of the procedure linkage
    # table. Neither asks more of the processor than any x86-64 has.
    set(KAVREL_OPTIMISE -O3)
    list(APPEND KAVREL_FLAGS ${KAVREL_OPTIMISE} -DNDEBUG -DQT_NO_DEBUG -fno-semantic-interposition -fno-plt)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        include(${CMAKE_CURRENT_LIST_DIR}/link_time_code.cmake)
    endif()
else()
    list(APPEND KAVREL_FLAGS -O0 -g1)
endif()
if(KAVREL_SANITIZE)
    list(APPEND KAVREL_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

add_compile_options(${KAVREL_FLAGS} -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-Wno-missing-braces -fdebug-compilation-dir=.)
endif()

# Screens register themselves when their library loads, so no library may be dropped as unused.
add_link_options(-fuse-ld=mold LINKER:--no-as-needed)
# A library calls its own functions directly rather than through its table of imported ones, since no program or
# library of ours replaces a function of another. Function pointers taken in two libraries of an inline function
# defined in a header differ; no code compares them.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions>)
if(KAVREL_STRICT_LINK AND NOT KAVREL_SANITIZE)
    add_link_options(LINKER:--no-undefined)
endif()
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# With paths relative to the tree's root, every work tree shares one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_MAXSIZE=20G
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

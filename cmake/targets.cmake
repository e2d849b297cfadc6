# The kinds of target. Each takes its sources from its folder, less the folders that are targets themselves.
#   DEPENDS    modules (`core`) and test libraries (`test_company`); what they depend on comes along
#   LIBRARIES  outside libraries (`Qt6::Widgets`, `PkgConfig::pq`)

include(GoogleTest)

# Sets `sources`, `tests` and `resources` to the files of the current folder.
function(_kavrel_own_files)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *)
    set(nested ${files})
    list(FILTER nested INCLUDE REGEX "/CMakeLists.txt$")
    foreach(nested_list IN LISTS nested)
        cmake_path(GET nested_list PARENT_PATH folder)
        list(FILTER files EXCLUDE REGEX "^${folder}/")
    endforeach()

    set(tests ${files})
    list(FILTER tests INCLUDE REGEX "(^|/)tests/.*\\.cpp$")
    list(FILTER files EXCLUDE REGEX "(^|/)tests/")
    set(sources ${files})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    set(resources ${files})
    list(FILTER resources EXCLUDE REGEX "(\\.(cpp|h|md|orig)|~|CMakeLists.txt)$")
    return(PROPAGATE sources tests resources)
endfunction()

# Compiles data files in as `:/<path under src, tools or tests>`.
function(_kavrel_add_resources target)
    if(NOT ARGN)
        return()
    endif()
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX MATCH "/.*" prefix ${folder})
    set(entries "")
    foreach(file IN LISTS ARGN)
        string(APPEND entries "<file alias=\"${file}\">${CMAKE_CURRENT_SOURCE_DIR}/${file}</file>\n")
    endforeach()
    set(list ${CMAKE_CURRENT_BINARY_DIR}/resources.qrc)
    file(CONFIGURE OUTPUT ${list} CONTENT "<RCC><qresource prefix=\"${prefix}\">\n${entries}</qresource></RCC>\n")
    # Format 1 holds no file times and the fixed seed fixes the order, so equal content gives an equal library.
    add_custom_command(OUTPUT resources.cpp DEPENDS ${list} ${ARGN} COMMENT "Packing the data files of ${folder}"
        COMMAND env QT_HASH_SEED=0 $<TARGET_FILE:Qt6::rcc> --format-version 1 --compress-algo zlib
                --name ${target} -o resources.cpp ${list}
        # rcc names each file by its absolute path in a comment; without it every work tree shares the object.
        COMMAND sed -i "s|^\\( *// \\)${CMAKE_SOURCE_DIR}/|\\1|" resources.cpp VERBATIM)
    target_sources(${target} PRIVATE resources.cpp)
endfunction()

function(_kavrel_link target precompiled depends libraries)
    list(TRANSFORM depends PREPEND kavrel_)
    target_link_libraries(${target} PUBLIC ${depends} ${libraries} Qt6::Core)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${precompiled})
endfunction()

# An executable takes malloc and free from mimalloc, which it names before the C library.
function(_kavrel_allocate_with_mimalloc target)
    if(NOT KAVREL_SANITIZE)
        target_link_libraries(${target} PRIVATE mimalloc)
    endif()
endfunction()

function(_kavrel_add_tests name files depends)
    if(NOT files)
        return()
    endif()
    add_executable(${name}_tests ${files})
    _kavrel_allocate_with_mimalloc(${name}_tests)
    _kavrel_link(${name}_tests "${KAVREL_TEST_PCH}" "${depends};test_main" "")
    target_compile_options(${name}_tests PRIVATE -Wno-sign-compare)
    gtest_discover_tests(${name}_tests TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         NO_PRETTY_VALUES PROPERTIES TIMEOUT 600)
endfunction()

# A library under src/, `kavrel_<name>`, and from its tests/ folders the program `<name>_tests`.
function(kavrel_module name)
    cmake_parse_arguments(arg "" "" "DEPENDS;LIBRARIES;TEST_DEPENDS" ${ARGN})
    _kavrel_own_files()
    file(CONFIGURE OUTPUT module.cpp CONTENT "")
    add_library(kavrel_${name} SHARED ${sources} ${CMAKE_CURRENT_BINARY_DIR}/module.cpp)
    _kavrel_link(kavrel_${name} "${KAVREL_PCH}" "${arg_DEPENDS}" "${arg_LIBRARIES}")
    _kavrel_add_resources(kavrel_${name} ${resources})
    set(test_depends ${name} ${arg_TEST_DEPENDS})
    _kavrel_add_tests(${name} "${tests}" "${test_depends}")

    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    string(JOIN " " line ${name} ${folder} ${arg_DEPENDS})
    set_property(GLOBAL APPEND_STRING PROPERTY KAVREL_MODULES "${line}\n")
endfunction()

# A program under apps/ or tools/, as build/<preset>/bin/<name>.
function(kavrel_program name)
    cmake_parse_arguments(arg "" "" "DEPENDS;LIBRARIES" ${ARGN})
    _kavrel_own_files()
    add_executable(${name} ${sources})
    _kavrel_allocate_with_mimalloc(${name})
    _kavrel_link(${name} "${KAVREL_PCH}" "${arg_DEPENDS}" "${arg_LIBRARIES}")
    _kavrel_add_resources(${name} ${resources})
endfunction()

# A library of test support under tests/support/, `kavrel_<name>`.
function(kavrel_test_library name)
    cmake_parse_arguments(arg "" "" "DEPENDS;LIBRARIES" ${ARGN})
    _kavrel_own_files()
    add_library(kavrel_${name} STATIC ${sources})
    _kavrel_link(kavrel_${name} "${KAVREL_TEST_PCH}" "${arg_DEPENDS}" "${arg_LIBRARIES};GTest::gmock")
endfunction()

# A folder of tests that cross modules, as the program `<name>_tests`.
function(kavrel_scenarios name)
    cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
    _kavrel_own_files()
    _kavrel_add_tests(${name} "${sources}" "${arg_DEPENDS}")
endfunction()

# Adds the tests that no module includes a header of a module that it does not depend on, and that no code outside
# tests presses another form's buttons or writes a document header but through the document save.
function(kavrel_finish_targets)
    get_property(modules GLOBAL PROPERTY KAVREL_MODULES)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/modules.txt CONTENT "${modules}")
    add_test(NAME layering COMMAND ${CMAKE_SOURCE_DIR}/cmake/check_layering ${CMAKE_BINARY_DIR}/modules.txt
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/src)
    add_test(NAME document_writers COMMAND ${CMAKE_SOURCE_DIR}/cmake/check_document_writers
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/src)
endfunction()

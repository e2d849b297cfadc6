# The precompiled headers live in the user's cache folder (`KAVREL_CACHE`), keyed by compiler, flags and content.
# Outside the work tree they have the same path for every tree, which lets ccache share objects.

# Precompiles the concatenation of the given headers and sets `result` to the flags that use it.
function(kavrel_precompile result)
    set(content "")
    foreach(header IN LISTS ARGN)
        file(READ ${header} text)
        string(APPEND content "${text}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    endforeach()

    set(flags ${KAVREL_FLAGS})
    get_target_property(qt_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    foreach(include IN LISTS qt_includes)
        list(APPEND flags -isystem ${include})
    endforeach()

    # A package update changes the headers under the same names, hence the libraries' times in the key.
    get_target_property(qt_library Qt6::Core LOCATION)
    file(TIMESTAMP ${qt_library} qt_time)
    file(TIMESTAMP /usr/include/stdio.h libc_time)
    file(TIMESTAMP /usr/include/linux/errno.h kernel_time)
    string(SHA1 key "${CMAKE_CXX_COMPILER_VERSION};${qt_time};${libc_time};${kernel_time};${flags};${content}")
    set(header ${KAVREL_CACHE}/pch-${key}/pch.h)

    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(output ${header}.pch)
        list(APPEND flags -Xclang -fno-pch-timestamp -fpch-instantiate-templates)
        set(${result} "SHELL:-include-pch ${output}" PARENT_SCOPE)
    else()
        set(output ${header}.gch)
        set(${result} "SHELL:-include ${header}" PARENT_SCOPE)
    endif()

    file(LOCK ${KAVREL_CACHE}/pch-${key} DIRECTORY GUARD FUNCTION)
    if(NOT EXISTS ${output})
        message(STATUS "Precompiling ${header}")
        file(WRITE ${header} "${content}")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${flags} -x c++-header ${header} -o ${output}
                        WORKING_DIRECTORY ${KAVREL_CACHE} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${output})
endfunction()

kavrel_precompile(KAVREL_PCH ${CMAKE_CURRENT_LIST_DIR}/precompiled.h)
kavrel_precompile(KAVREL_TEST_PCH ${CMAKE_CURRENT_LIST_DIR}/precompiled.h ${CMAKE_CURRENT_LIST_DIR}/precompiled_tests.h)

# Each library and program of the release build is optimised as a whole when it is linked (ThinLTO): the compiler
# writes LLVM bitcode, and mold hands it to LLVM's plugin, which inlines across the files of the library and then
# generates its code, at the compiler's level of optimisation. The plugin keeps what it generated in the user's cache
# folder, keyed by the bitcode and what it imported, so that a link generates again only the files that changed or
# whose inlined callees changed, and a second work tree links from what the first one made.
file(REAL_PATH ${CMAKE_CXX_COMPILER} compiler)
cmake_path(GET compiler PARENT_PATH compiler_folder)
cmake_path(APPEND compiler_folder .. lib LLVMgold.so OUTPUT_VARIABLE plugin)
cmake_path(NORMAL_PATH plugin)
if(NOT EXISTS ${plugin})
    message(FATAL_ERROR "The release build needs ${plugin}, the linker plugin of the compiler's LLVM.")
endif()

list(APPEND KAVREL_FLAGS -flto=thin)
add_link_options(${KAVREL_OPTIMISE} -flto=thin LINKER:--plugin-opt=cache-dir=${KAVREL_CACHE}/thinlto
                 LINKER:--plugin-opt=cache-policy=cache_size_bytes=2g)

# A static library needs an index of the symbols that its bitcode defines. The llvm-ar on the path may belong to an
# older LLVM, which cannot read this compiler's bitcode, so GNU ar writes the index through the same plugin.
find_program(KAVREL_GNU_AR NAMES ar REQUIRED)
set(CMAKE_CXX_ARCHIVE_CREATE "${KAVREL_GNU_AR} --plugin ${plugin} qc <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "${KAVREL_GNU_AR} --plugin ${plugin} q <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "${KAVREL_GNU_AR} --plugin ${plugin} s <TARGET>")

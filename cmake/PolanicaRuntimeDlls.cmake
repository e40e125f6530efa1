# Installs the DLLs that the given Windows programs, libraries and plug-ins
# load, and the DLLs those load in turn, read from their import tables with
# MinGW's objdump. Run at install time (install(SCRIPT)) with:
#   POLANICA_DLL_USERS      the PE files whose imports are followed
#   POLANICA_DLL_DIRS       folders searched for the DLLs (case-insensitively,
#                           as Windows does; file(GET_RUNTIME_DEPENDENCIES)
#                           lower-cases names and misses Qt6Core.dll on Linux)
#   POLANICA_SYSTEM_DLLS    a folder of Windows' own DLLs (Wine's), left out
#   POLANICA_OBJDUMP        x86_64-w64-mingw32-objdump
# A DLL that is neither found nor one of Windows' own stops the install.
# Sets POLANICA_SHIPPED_DLLS to the DLLs installed.

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

set(_index "")
foreach(dir IN LISTS POLANICA_DLL_DIRS)
    file(GLOB _dlls LIST_DIRECTORIES false "${dir}/*.dll")
    foreach(dll IN LISTS _dlls)
        get_filename_component(name "${dll}" NAME)
        string(TOLOWER "${name}" lower)
        if(NOT DEFINED _path_${lower})
            set(_path_${lower} "${dll}")
        endif()
    endforeach()
endforeach()

set(_queue ${POLANICA_DLL_USERS})
set(_seen "")
set(_install "")
while(_queue)
    list(POP_FRONT _queue file)
    execute_process(COMMAND "${POLANICA_OBJDUMP}" -p "${file}"
        OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        message(FATAL_ERROR "Cannot read the imports of ${file}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    foreach(line IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: *" "" name "${line}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" lower)
        if(lower IN_LIST _seen)
            continue()
        endif()
        list(APPEND _seen "${lower}")
        if(DEFINED _path_${lower})
            list(APPEND _install "${_path_${lower}}")
            list(APPEND _queue "${_path_${lower}}")
        elseif(lower MATCHES "^(api|ext)-ms-" OR EXISTS "${POLANICA_SYSTEM_DLLS}/${lower}")
            # Windows' own.
        else()
            message(FATAL_ERROR "${name}, needed by ${file}, is neither built, in the SDK, nor part of Windows")
        endif()
    endforeach()
endwhile()

list(REMOVE_DUPLICATES _install)
file(INSTALL ${_install} DESTINATION "${CMAKE_INSTALL_PREFIX}")
# What shipped, for the licence texts (PolanicaLicenses.cmake).
set(POLANICA_SHIPPED_DLLS ${_install})

cmake_policy(POP)

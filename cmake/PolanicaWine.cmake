# Cross-built for Windows on Linux: programs run at build time (the icon
# maker) and every test run under Wine, through a script generated here.
if(NOT (CMAKE_CROSSCOMPILING AND WIN32 AND CMAKE_HOST_UNIX))
    return()
endif()

set(POLANICA_WINDOWS_SDK "" CACHE PATH "The Windows SDK of scripts/windows-sdk.sh")
if(NOT IS_DIRECTORY "${POLANICA_WINDOWS_SDK}/bin")
    message(FATAL_ERROR "POLANICA_WINDOWS_SDK must name the SDK folder that scripts/windows-sdk.sh prints")
endif()
find_program(POLANICA_WINE wine REQUIRED)

# The program's folders first, so that the tests load the build's app.dll.
execute_process(COMMAND x86_64-w64-mingw32-gcc-posix -print-libgcc-file-name
    OUTPUT_VARIABLE _polanica_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_polanica_gcc_runtime "${_polanica_libgcc}" DIRECTORY)
set(POLANICA_WINEPATH
    "${POLANICA_BIN_DIR};${POLANICA_DATA_DIR};${POLANICA_WINDOWS_SDK}/bin;${_polanica_gcc_runtime};/usr/x86_64-w64-mingw32/lib")
# Thrown away with the build folder.
set(POLANICA_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
set(POLANICA_WINE_RUN "${CMAKE_BINARY_DIR}/wine-run")
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.in" "${CMAKE_BINARY_DIR}/wine-run"
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run")
# The build ends the Wine session of its programs when they are done
# (polanica_end_wine_session); the tests end theirs in their last step
# (the fixture wine_session of tests/CMakeLists.txt).
set(POLANICA_END_WINE_SESSION "${CMAKE_BINARY_DIR}/wine-run" --end-session)

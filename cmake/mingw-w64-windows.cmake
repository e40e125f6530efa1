# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, POSIX-threads
# variant (std::thread and std::mutex need it with GCC 12).
#
# The Qt of the Windows SDK (scripts/windows-sdk.sh) chain-loads this file
# from its lib/cmake/Qt6/qt.toolchain.cmake; the SDK's own libraries are built
# with it directly, POLANICA_WINDOWS_SDK naming the prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

# Through Qt's toolchain file the SDK is the prefix that holds it.
if(NOT POLANICA_WINDOWS_SDK AND CMAKE_TOOLCHAIN_FILE MATCHES "^(.*)/lib/cmake/Qt6/qt\\.toolchain\\.cmake$")
    set(POLANICA_WINDOWS_SDK "${CMAKE_MATCH_1}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POLANICA_WINDOWS_SDK)

# Never the host's headers, libraries or packages; the host's programs (moc,
# pkg-config, wine) are wanted.
set(CMAKE_FIND_ROOT_PATH ${POLANICA_WINDOWS_SDK} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

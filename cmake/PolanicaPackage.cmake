# The Windows installer: `cmake --build --preset windows --target package`
# makes polanica-<version>-setup.exe with CPack's NSIS generator.
#
# The installed folder holds what the build's bin/ holds (polanica.exe,
# data/app.dll, data/assets/) plus every DLL and Qt plug-in the program
# loads, so that it runs on a Windows without Qt or MinGW.
if(NOT (WIN32 AND MINGW AND CMAKE_HOST_UNIX))
    return()
endif()

install(TARGETS polanica RUNTIME DESTINATION .)
install(TARGETS app RUNTIME DESTINATION data LIBRARY DESTINATION data)
install(DIRECTORY "${POLANICA_ASSETS_DIR}/" DESTINATION data/assets)

# Qt finds plug-ins in folders beside the program. The platform plug-in and
# the native style; SVG for the icons drawn from the bundled files.
set(POLANICA_QT_PLUGINS
    platforms/qwindows.dll
    styles/qwindowsvistastyle.dll
    imageformats/qsvg.dll
    iconengines/qsvgicon.dll)
set(_polanica_plugin_files "")
foreach(plugin IN LISTS POLANICA_QT_PLUGINS)
    get_filename_component(folder "${plugin}" DIRECTORY)
    set(file "${POLANICA_WINDOWS_SDK}/plugins/${plugin}")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "The Windows SDK has no Qt plug-in ${plugin}")
    endif()
    install(FILES "${file}" DESTINATION "${folder}")
    list(APPEND _polanica_plugin_files "${file}")
endforeach()

# The DLLs all of these load, and the DLLs those load (PolanicaRuntimeDlls.cmake).
execute_process(COMMAND x86_64-w64-mingw32-gcc-posix -print-libgcc-file-name
    OUTPUT_VARIABLE _polanica_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_polanica_gcc_runtime "${_polanica_libgcc}" DIRECTORY)
find_program(POLANICA_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_path(POLANICA_WINE_SYSTEM_DLLS kernel32.dll
    PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows /usr/lib64/wine/x86_64-windows
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(CODE "
set(POLANICA_DLL_USERS \"$<TARGET_FILE:polanica>;$<TARGET_FILE:app>;${_polanica_plugin_files}\")
set(POLANICA_DLL_DIRS \"${POLANICA_WINDOWS_SDK}/bin;${_polanica_gcc_runtime};/usr/x86_64-w64-mingw32/lib\")
set(POLANICA_SYSTEM_DLLS \"${POLANICA_WINE_SYSTEM_DLLS}\")
set(POLANICA_OBJDUMP \"${POLANICA_MINGW_OBJDUMP}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/PolanicaRuntimeDlls.cmake\")
")

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME "Polanica")
set(CPACK_PACKAGE_VENDOR "Soramine")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "polanica-${PROJECT_VERSION}-setup")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Polanica")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Soramine.Polanica")
set(CPACK_NSIS_PACKAGE_NAME "ポラニカアプリ")
set(CPACK_NSIS_DISPLAY_NAME "ポラニカアプリ")
set(CPACK_NSIS_MUI_ICON "${POLANICA_ICON_DIR}/polanica.ico")
set(CPACK_NSIS_MUI_UNIICON "${POLANICA_ICON_DIR}/polanica.ico")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# Our own script: per-user, Japanese, data left alone (cmake/nsis/).
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")
set(CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")
include(CPack)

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
# The program and its library signed as they are installed, when a
# certificate is given (scripts/sign-windows.sh; the installer signs the
# uninstaller and itself the same way).
set(POLANICA_SIGN_SCRIPT "${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh")
install(CODE "
execute_process(COMMAND \"${POLANICA_SIGN_SCRIPT}\" \"\${CMAKE_INSTALL_PREFIX}/polanica.exe\" \"\${CMAKE_INSTALL_PREFIX}/data/app.dll\"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR \"Signing polanica.exe and data/app.dll failed\")
endif()
")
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
# Then the licence texts of all that ships (PolanicaLicenses.cmake).
set(POLANICA_FONT_LICENSE "${PROJECT_SOURCE_DIR}/third_party/debian/fonts-noto-mono.copyright")
if(NOT EXISTS "${POLANICA_FONT_LICENSE}")
    message(FATAL_ERROR "${POLANICA_FONT_LICENSE} is missing: run scripts/fetch-assets.sh")
endif()
install(CODE "
set(POLANICA_DLL_USERS \"$<TARGET_FILE:polanica>;$<TARGET_FILE:app>;${_polanica_plugin_files}\")
set(POLANICA_DLL_DIRS \"${POLANICA_WINDOWS_SDK}/bin;${_polanica_gcc_runtime};/usr/x86_64-w64-mingw32/lib\")
set(POLANICA_SYSTEM_DLLS \"${POLANICA_WINE_SYSTEM_DLLS}\")
set(POLANICA_OBJDUMP \"${POLANICA_MINGW_OBJDUMP}\")
include(\"${CMAKE_CURRENT_LIST_DIR}/PolanicaRuntimeDlls.cmake\")
set(POLANICA_QT_PLUGIN_FILES \"${_polanica_plugin_files}\")
set(POLANICA_WINDOWS_SDK \"${POLANICA_WINDOWS_SDK}\")
file(GLOB POLANICA_FONT_FILES \"${POLANICA_ASSETS_DIR}/fonts/*.ttf\")
set(POLANICA_FONT_LICENSE \"${POLANICA_FONT_LICENSE}\")
set(POLANICA_ICON_LICENSE \"${POLANICA_ASSETS_DIR}/icons/LICENSE\")
set(POLANICA_FONT_NOTICE \"${PROJECT_SOURCE_DIR}/scripts/font-notice.py\")
include(\"${CMAKE_CURRENT_LIST_DIR}/PolanicaLicenses.cmake\")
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
set(CPACK_POLANICA_WIZARD_DIR "${POLANICA_ICON_DIR}")
set(CPACK_POLANICA_SIGN_SCRIPT "${POLANICA_SIGN_SCRIPT}")
# Our own script: per-user, Japanese, data left alone (cmake/nsis/).
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")
set(CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")
include(CPack)

# Puts the licence texts of every third-party component the Windows program
# ships into licenses/ of the installed folder, following what is shipped:
# each DLL the runtime collection installed (PolanicaRuntimeDlls.cmake, which
# sets POLANICA_SHIPPED_DLLS), the Qt plug-ins, what app.dll is built from and
# the bundled assets. The texts are never written here:
#   - libraries of the Windows SDK: its share/licenses/<library>/ (Debian's
#     copyright file of the library's source package and upstream's licence;
#     scripts/windows-sdk.sh);
#   - DLLs of this machine's MinGW-w64 packages (the GCC runtime, winpthreads,
#     zlib): the copyright file of the Debian package that holds the DLL;
#   - the fonts: the notices in the font files themselves and the SIL Open
#     Font License as a Debian font package of the family carries it;
#   - a text in /usr/share/common-licenses that a copyright file refers to
#     (GPL, LGPL, Apache...): copied beside them.
# A shipped DLL without a known licence stops the install. Also writes
# licenses/THIRD-PARTY-NOTICES.txt, all texts in one file, which the
# installer shows before installing. Run at install time with:
#   POLANICA_SHIPPED_DLLS    the DLLs installed beside the program (sources)
#   POLANICA_QT_PLUGIN_FILES the Qt plug-ins installed
#   POLANICA_WINDOWS_SDK     the SDK
#   POLANICA_FONT_FILES      the font files shipped
#   POLANICA_FONT_LICENSE    the Debian copyright file carrying the OFL
#   POLANICA_ICON_LICENSE    the licence of the bundled icons
#   POLANICA_FONT_NOTICE     scripts/font-notice.py

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

set(_out "${CMAKE_INSTALL_PREFIX}/licenses")
file(REMOVE_RECURSE "${_out}")
file(MAKE_DIRECTORY "${_out}")

# Component of each shipped file: SDK libraries by file name.
set(_sdk_rules
    "^qt6svg|^qsvg" qt-svg
    "^qt6|^qwindows" qt
    "^libcairo" cairo
    "^libpixman" pixman
    "^libharfbuzz" harfbuzz
    "^libfreetype" freetype
    "^libpng" libpng
    "^sqlite3" sqlite
    "^libsodium" libsodium
    "^libxlsxwriter" libxlsxwriter
    "^libcrypto|^libssl" openssl
    "^libpq" libpq)

set(_components "")
# component -> the shipped files it covers, for the index
macro(_polanica_cover component file)
    list(APPEND _components "${component}")
    list(APPEND _covers_${component} "${file}")
endmacro()

find_program(_dpkg dpkg-query)
foreach(dll IN LISTS POLANICA_SHIPPED_DLLS POLANICA_QT_PLUGIN_FILES)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" lower)
    set(component "")
    if(dll MATCHES "^${POLANICA_WINDOWS_SDK}/")
        set(rules ${_sdk_rules})
        while(rules)
            list(POP_FRONT rules pattern candidate)
            if(lower MATCHES "${pattern}")
                set(component "${candidate}")
                break()
            endif()
        endwhile()
        if(component AND NOT IS_DIRECTORY "${POLANICA_WINDOWS_SDK}/share/licenses/${component}")
            message(FATAL_ERROR "The Windows SDK has no licence texts for ${component} (${name}): run scripts/windows-sdk.sh")
        endif()
    else()
        # A DLL of one of this machine's Debian packages.
        file(REAL_PATH "${dll}" real)
        execute_process(COMMAND dpkg-query -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND owner MATCHES "^([^:,]+)[:,]")
            set(component "${CMAKE_MATCH_1}")
            set(_debian_${component} TRUE)
        endif()
    endif()
    if(NOT component)
        message(FATAL_ERROR "No licence is known for ${name} (${dll}), which ships with the program")
    endif()
    _polanica_cover("${component}" "${name}")
endforeach()
# Compiled into app.dll from its headers.
_polanica_cover(nlohmann-json "data/app.dll")
foreach(font IN LISTS POLANICA_FONT_FILES)
    get_filename_component(name "${font}" NAME)
    _polanica_cover(noto-sans-jp "data/assets/fonts/${name}")
endforeach()
_polanica_cover(material-design-icons "data/assets/icons/*.svg")
list(REMOVE_DUPLICATES _components)
list(SORT _components)

# The texts of each component, and the common licences they refer to.
set(_common "")
foreach(component IN LISTS _components)
    set(dir "${_out}/${component}")
    file(MAKE_DIRECTORY "${dir}")
    if(component STREQUAL "noto-sans-jp")
        list(GET POLANICA_FONT_FILES 0 font)
        execute_process(COMMAND python3 "${POLANICA_FONT_NOTICE}" "${font}"
            OUTPUT_VARIABLE notice RESULT_VARIABLE failed)
        file(READ "${POLANICA_FONT_LICENSE}" debian)
        # Debian's standalone OFL-1.1 paragraph, its lines indented by one
        # space, " ." for an empty line.
        string(REGEX MATCH "\nLicense: OFL-1\\.1\n( [^\n]*\n)+" ofl "${debian}")
        if(failed OR NOT ofl)
            message(FATAL_ERROR "No SIL Open Font License text for the fonts (${POLANICA_FONT_LICENSE}, ${font})")
        endif()
        string(REGEX REPLACE "^\nLicense: OFL-1\\.1\n" "" ofl "${ofl}")
        string(REGEX REPLACE "(^|\n) \\.\n" "\\1\n" ofl "${ofl}")
        string(REGEX REPLACE "(^|\n) \\.\n" "\\1\n" ofl "${ofl}")
        string(REGEX REPLACE "(^|\n) " "\\1" ofl "${ofl}")
        file(WRITE "${dir}/OFL.txt" "${notice}\n${ofl}")
    elseif(component STREQUAL "material-design-icons")
        file(COPY "${POLANICA_ICON_LICENSE}" DESTINATION "${dir}")
    elseif(_debian_${component})
        file(COPY_FILE "/usr/share/doc/${component}/copyright" "${dir}/debian-copyright")
    else()
        file(GLOB texts LIST_DIRECTORIES false "${POLANICA_WINDOWS_SDK}/share/licenses/${component}/*")
        file(COPY ${texts} DESTINATION "${dir}")
    endif()
    file(GLOB texts LIST_DIRECTORIES false "${dir}/*")
    foreach(text IN LISTS texts)
        file(STRINGS "${text}" refs REGEX "/usr/share/common-licenses/[A-Za-z0-9.+-]+")
        foreach(ref IN LISTS refs)
            string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9+-]+(\\.[0-9]+)*" names "${ref}")
            foreach(path IN LISTS names)
                if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
                    list(APPEND _common "${path}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES _common)
list(SORT _common)
foreach(path IN LISTS _common)
    # Some are links to another version's text (GPL to GPL-3): the text itself.
    get_filename_component(name "${path}" NAME)
    file(REAL_PATH "${path}" real)
    file(MAKE_DIRECTORY "${_out}/common-licenses")
    file(COPY_FILE "${real}" "${_out}/common-licenses/${name}")
endforeach()

# All of it in one text: an index, then every file.
set(rule "================================================================================")
set(notices "ポラニカアプリに含まれるソフトウェアとフォントのライセンス\n")
string(APPEND notices "Licences of the software and fonts that ship with this program\n\n")
string(APPEND notices "インストール先の licenses フォルダーにも、部品ごとに全文があります。\n")
string(APPEND notices "The installed folder licenses\\ holds them too, a folder for each component.\n\n")
foreach(component IN LISTS _components)
    list(REMOVE_DUPLICATES _covers_${component})
    list(JOIN _covers_${component} ", " covered)
    string(APPEND notices "  ${component}: ${covered}\n")
endforeach()
foreach(component IN LISTS _components ITEMS common-licenses)
    file(GLOB texts LIST_DIRECTORIES false "${_out}/${component}/*")
    list(SORT texts)
    foreach(text IN LISTS texts)
        file(READ "${text}" body)
        file(RELATIVE_PATH shown "${_out}" "${text}")
        string(APPEND notices "\n${rule}\n${shown}\n${rule}\n\n${body}")
    endforeach()
endforeach()
# Windows line breaks, and a byte order mark: Notepad and the installer's
# licence page read it as UTF-8.
string(REPLACE "\r\n" "\n" notices "${notices}")
string(REPLACE "\n" "\r\n" notices "${notices}")
string(ASCII 239 187 191 bom)
file(WRITE "${_out}/THIRD-PARTY-NOTICES.txt" "${bom}${notices}")
message(STATUS "Licences of ${_components} in ${_out}")

cmake_policy(POP)

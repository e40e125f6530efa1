# Third-party assets come from the pinned npm packages in third_party/ and are
# copied into the build's data folder; they are never part of the repository.
set(POLANICA_FONT_PACKAGE "${POLANICA_NODE_MODULES}/@expo-google-fonts/noto-sans-jp")
set(POLANICA_ICON_PACKAGE "${POLANICA_NODE_MODULES}/@material-design-icons/svg")

set(_polanica_font_pairs
    "400Regular/NotoSansJP_400Regular.ttf|NotoSansJP-Regular.ttf"
    "700Bold/NotoSansJP_700Bold.ttf|NotoSansJP-Bold.ttf")

set(POLANICA_FONT_OUTPUTS "")
foreach(pair IN LISTS _polanica_font_pairs)
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 src)
    list(GET parts 1 dst)
    if(NOT EXISTS "${POLANICA_FONT_PACKAGE}/${src}")
        message(FATAL_ERROR "Font ${src} is missing: run scripts/fetch-assets.sh first")
    endif()
    set(out "${POLANICA_ASSETS_DIR}/fonts/${dst}")
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${POLANICA_FONT_PACKAGE}/${src}" "${out}"
        DEPENDS "${POLANICA_FONT_PACKAGE}/${src}"
        COMMENT "Copying ${dst}"
        VERBATIM)
    list(APPEND POLANICA_FONT_OUTPUTS "${out}")
endforeach()

add_custom_target(polanica_assets ALL DEPENDS ${POLANICA_FONT_OUTPUTS})

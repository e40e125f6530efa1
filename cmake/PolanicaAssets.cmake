# Third-party assets come from the pinned npm packages in third_party/ and are
# copied into the build's data folder; they are never part of the repository.
set(POLANICA_FONT_PACKAGE "${POLANICA_NODE_MODULES}/@expo-google-fonts/noto-sans-jp")
set(POLANICA_ICON_PACKAGE "${POLANICA_NODE_MODULES}/@material-design-icons/svg")
set(POLANICA_EMOJI_FONT_PACKAGE "${POLANICA_NODE_MODULES}/@expo-google-fonts/noto-emoji")

# "<file in a package>|<file in the asset folder>". The monochrome emoji font
# the customer PDF falls back to where Noto Sans JP has no glyph stands in a
# folder of its own (the interface's font folder is handed to fontconfig
# whole), with its licence beside it.
set(_polanica_font_pairs
    "${POLANICA_FONT_PACKAGE}/400Regular/NotoSansJP_400Regular.ttf|fonts/NotoSansJP-Regular.ttf"
    "${POLANICA_FONT_PACKAGE}/700Bold/NotoSansJP_700Bold.ttf|fonts/NotoSansJP-Bold.ttf"
    "${POLANICA_EMOJI_FONT_PACKAGE}/400Regular/NotoEmoji_400Regular.ttf|emoji/NotoEmoji-Regular.ttf"
    "${POLANICA_EMOJI_FONT_PACKAGE}/700Bold/NotoEmoji_700Bold.ttf|emoji/NotoEmoji-Bold.ttf"
    "${POLANICA_EMOJI_FONT_PACKAGE}/LICENSE_FONT|emoji/OFL.txt")

set(POLANICA_FONT_OUTPUTS "")
foreach(pair IN LISTS _polanica_font_pairs)
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 src)
    list(GET parts 1 dst)
    if(NOT EXISTS "${src}")
        message(FATAL_ERROR "Font file ${src} is missing: run scripts/fetch-assets.sh first")
    endif()
    set(out "${POLANICA_ASSETS_DIR}/${dst}")
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${src}" "${out}"
        DEPENDS "${src}"
        COMMENT "Copying ${dst}"
        VERBATIM)
    list(APPEND POLANICA_FONT_OUTPUTS "${out}")
endforeach()

# Icons the interface draws: "<style>/<name>.svg|<asset name>". Outlined
# variants get the suffix "_outlined"; AppIcons names them the same way.
set(_polanica_icon_pairs
    "filled/arrow_back.svg|arrow_back.svg"
    "filled/expand_more.svg|expand_more.svg"
    "filled/arrow_drop_down.svg|arrow_drop_down.svg"
    "filled/check.svg|check.svg"
    "filled/close.svg|close.svg"
    "outlined/home.svg|home_outlined.svg"
    "filled/folder_open.svg|folder_open.svg"
    "filled/save.svg|save.svg"
    "filled/attach_file.svg|attach_file.svg"
    "filled/add_photo_alternate.svg|add_photo_alternate.svg"
    "filled/add.svg|add.svg"
    "filled/edit.svg|edit.svg"
    "filled/play_arrow.svg|play_arrow.svg"
    "outlined/delete.svg|delete_outlined.svg"
    "filled/refresh.svg|refresh.svg"
    "filled/open_in_new.svg|open_in_new.svg"
    "filled/description.svg|description.svg"
    "outlined/backup.svg|backup_outlined.svg"
    "filled/restore.svg|restore.svg")

set(POLANICA_ICON_OUTPUTS "")
foreach(pair IN LISTS _polanica_icon_pairs)
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 src)
    list(GET parts 1 dst)
    if(NOT EXISTS "${POLANICA_ICON_PACKAGE}/${src}")
        message(FATAL_ERROR "Icon ${src} is missing: run scripts/fetch-assets.sh first")
    endif()
    set(out "${POLANICA_ASSETS_DIR}/icons/${dst}")
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${POLANICA_ICON_PACKAGE}/${src}" "${out}"
        DEPENDS "${POLANICA_ICON_PACKAGE}/${src}"
        COMMENT "Copying icon ${dst}"
        VERBATIM)
    list(APPEND POLANICA_ICON_OUTPUTS "${out}")
endforeach()

# The icons' licence travels with them.
set(_polanica_icon_licence "${POLANICA_ASSETS_DIR}/icons/LICENSE")
add_custom_command(OUTPUT "${_polanica_icon_licence}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${POLANICA_ICON_PACKAGE}/LICENSE" "${_polanica_icon_licence}"
    DEPENDS "${POLANICA_ICON_PACKAGE}/LICENSE"
    COMMENT "Copying the icon licence"
    VERBATIM)
list(APPEND POLANICA_ICON_OUTPUTS "${_polanica_icon_licence}")

add_custom_target(polanica_assets ALL DEPENDS ${POLANICA_FONT_OUTPUTS} ${POLANICA_ICON_OUTPUTS})

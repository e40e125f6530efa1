# Compile flags shared by every target of the project.
add_library(polanica_flags INTERFACE)
add_library(Polanica::flags ALIAS polanica_flags)

target_compile_definitions(polanica_flags INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_NO_KEYWORDS
    QT_USE_QSTRINGBUILDER
    NLOHMANN_JSON_NAMESPACE_NO_VERSION=1)

if(MSVC)
    target_compile_options(polanica_flags INTERFACE /W4 /utf-8 /permissive- /Zc:__cplusplus)
    if(POLANICA_WERROR)
        target_compile_options(polanica_flags INTERFACE /WX)
    endif()
else()
    target_compile_options(polanica_flags INTERFACE
        -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
        -Woverloaded-virtual -Wimplicit-fallthrough
        # Options structs are filled with designated initializers that name
        # only what differs from the members' defaults.
        -Wno-missing-field-initializers)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(polanica_flags INTERFACE -Wshadow=local)
    endif()
    if(POLANICA_WERROR)
        target_compile_options(polanica_flags INTERFACE -Werror)
    endif()
endif()

# Sanitizer and fuzzing builds (the asan preset turns both on).
#
# POLANICA_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer on every
# target of the project; the first report ends the program.
# POLANICA_FUZZ: the libFuzzer targets in fuzz/; needs clang. The project's code
# is instrumented for coverage so that the fuzzers can find their way into it.
option(POLANICA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(POLANICA_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(POLANICA_SANITIZE)
    if(MSVC)
        message(FATAL_ERROR "POLANICA_SANITIZE is for gcc and clang")
    endif()
    set(_polanica_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer -O1)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        # Line tables are all a report needs and keep the objects small.
        list(APPEND _polanica_sanitizers -gline-tables-only)
    endif()
    add_compile_options(${_polanica_sanitizers})
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(POLANICA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "POLANICA_FUZZ needs clang (libFuzzer): configure with the asan preset")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Builds host/cross (the Win32 layer and the resource script) with MinGW-w64
# and checks the resources that end up in the program.
#
# cmake -DSOURCE_DIR=<host/cross> -DBINARY_DIR=<build folder> -DICON_DIR=<folder of polanica.ico> -P win32_cross_build.cmake
foreach(variable SOURCE_DIR BINARY_DIR ICON_DIR)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Failed (${result}): ${ARGN}\n${output}")
    endif()
    set(run_output "${output}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/mingw-w64-x86_64.cmake -DPOLANICA_ICON_DIR=${ICON_DIR})
run(${CMAKE_COMMAND} --build ${BINARY_DIR})

# Read the resources back out of the linked program.
set(program "${BINARY_DIR}/native_host_check.exe")
run(x86_64-w64-mingw32-windres --input=${program} --input-format=coff --output-format=rc)
set(resources "${run_output}")

foreach(expected
        "101 14 /* RT_GROUP_ICON */"
        "Has 7 elements"
        "FILEVERSION 0, 2, 3, 5"
        "VALUE \"ProductVersion\", \"0.2.3+5\""
        "requestedExecutionLevel level=\"\"asInvoker\"\""
        "PerMonitorV2"
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
    string(FIND "${resources}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "Resource text not found in the program: ${expected}\n${resources}")
    endif()
endforeach()
message(STATUS "native_host_check.exe built with its icon, manifest and version block")

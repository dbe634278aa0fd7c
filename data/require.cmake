# Stops the build, naming the file, when a generator did not leave one of the files it makes.
# Usage: cmake -P require.cmake FILE...
foreach(i RANGE 3 ${CMAKE_ARGC})
    if(i LESS CMAKE_ARGC)
        set(file "${CMAKE_ARGV${i}}")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "Generated file missing: ${file}")
        endif()
    endif()
endforeach()

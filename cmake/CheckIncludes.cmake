# Fails when a header is included against the house's layers: a lower layer including a higher one, one
# subsystem including another, or the data models including the rest of the server layer. The top
# CMakeLists.txt runs it at every configuration; the test Layers.IncludesPointDown runs it as
# cmake -DSOURCE_DIR=<checkout> -P CheckIncludes.cmake.
#
# Each rule: the folder whose sources are read, then the headers they must not include.
set(brv_include_rules
    "platform:^(server|shell|looks|member|events|app)/"
    "server:^(shell|looks|member|events|app)/"
    "server/data:^server/(engine|actions|status)/"
    "shell:^(looks|member|events|app)/"
    "looks:^(member|events|app)/"
    "member:^(looks|events|app)/"
    "events:^(looks|member|app)/")

function(brv_include_faults source_dir out)
    set(faults)
    foreach(rule ${brv_include_rules})
        string(REPLACE ":" ";" parts "${rule}")
        list(GET parts 0 folder)
        list(GET parts 1 forbidden)
        file(GLOB_RECURSE sources ${source_dir}/${folder}/*.h ${source_dir}/${folder}/*.cpp)
        foreach(source ${sources})
            file(STRINGS ${source} includes REGEX "^#include \"")
            foreach(line ${includes})
                string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
                if(header MATCHES "${forbidden}")
                    file(RELATIVE_PATH shown ${source_dir} ${source})
                    list(APPEND faults "${shown} includes ${header}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    set(${out} ${faults} PARENT_SCOPE)
endfunction()

function(brv_check_includes source_dir)
    brv_include_faults(${source_dir} faults)
    if(faults)
        string(REPLACE ";" "\n  " listed "${faults}")
        message(FATAL_ERROR "Includes that point up or across:\n  ${listed}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    brv_check_includes(${SOURCE_DIR})
endif()

# cmake -DSOURCE_DIR=<checkout> -P CheckIncludes.cmake: fails when a header of a layer above is included
# below it: the shell's kit, the server layer or the platform including a subsystem or the composition, or
# a subsystem including the composition.
set(rules
    "shell:^(looks|member|events|shell/composition)/"
    "server:^(shell|looks|member|events)/"
    "platform:^(server|shell|looks|member|events)/"
    "looks:^shell/composition/"
    "member:^shell/composition/"
    "events:^shell/composition/")
set(faults)
foreach(rule ${rules})
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 forbidden)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    if(folder STREQUAL "shell")
        list(FILTER sources EXCLUDE REGEX "^${SOURCE_DIR}/shell/composition/")
    endif()
    foreach(source ${sources})
        file(STRINGS ${source} includes REGEX "^#include \"")
        foreach(line ${includes})
            string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
            if(header MATCHES "${forbidden}")
                file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
                list(APPEND faults "${shown} includes ${header}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults)
    string(REPLACE ";" "\n  " listed "${faults}")
    message(FATAL_ERROR "Includes that point up:\n  ${listed}")
endif()

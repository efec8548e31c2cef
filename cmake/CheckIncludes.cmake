# Fails when a header is included against the house's layers: a lower layer including a higher one, one
# subsystem including another, or the data models including the rest of the server layer. The top
# CMakeLists.txt runs it at every configuration; the test Layers.IncludesPointDown runs it as
# cmake -DSOURCE_DIR=<checkout> -P CheckIncludes.cmake.

# IN_LIST, when run as a script.
cmake_policy(SET CMP0057 NEW)

# Each rule: the folder whose sources are read, then the headers they must not include.
set(brv_include_rules
    "platform:^(server|shell|looks|member|events|app|tools)/"
    "platform/core:^platform/(net|graphics|ui|services|host)/"
    "platform/net:^platform/(graphics|ui|services|host)/"
    "platform/graphics:^platform/(net|ui|services|host)/"
    "platform/ui:^platform/(net|services|host)/"
    "platform/services:^platform/host/"
    "server:^(shell|looks|member|events|app|tools)/"
    "server/data:^server/(engine|actions|status)/"
    "server/engine:^server/(data|actions|status)/"
    "server/status:^server/actions/"
    "shell:^(looks|member|events|app|tools)/"
    "looks:^(member|events|app|tools)/"
    "member:^(looks|events|app|tools)/"
    "events:^(looks|member|app|tools)/"
    "tools:^(server|shell|looks|member|events|app|platform/(ui|services|host))/"
    "tools/stand-in:^tools/(pictures|pinyin-table)/"
    "tools/pictures:^tools/(stand-in|pinyin-table)/")

# The capability folders of platform/services/, each with the others it may include. Every service lives in
# one of these folders; a folder nested in another is a capability of its own.
set(brv_capability_rules
    "recorder:"
    "trust:"
    "display:"
    "images:"
    "location:"
    "map:images location"
    "movie:"
    "barcode:"
    "web/page:"
    "web:web/page"
    "web/engine:web/page trust display"
    "social:web recorder"
    "analytics:recorder"
    "securestore:"
    "calendar:"
    "browser:recorder"
    "push:")

# The included headers of a source file, as written.
function(brv_included_headers source out)
    file(STRINGS ${source} includes REGEX "^#include \"")
    list(TRANSFORM includes REPLACE "^#include \"([^\"]*)\".*" "\\1")
    set(${out} ${includes} PARENT_SCOPE)
endfunction()

function(brv_include_faults source_dir out)
    set(faults)
    foreach(rule ${brv_include_rules})
        string(REPLACE ":" ";" parts "${rule}")
        list(GET parts 0 folder)
        list(GET parts 1 forbidden)
        file(GLOB_RECURSE sources ${source_dir}/${folder}/*.h ${source_dir}/${folder}/*.cpp)
        foreach(source ${sources})
            brv_included_headers(${source} headers)
            foreach(header ${headers})
                if(header MATCHES "${forbidden}")
                    file(RELATIVE_PATH shown ${source_dir} ${source})
                    list(APPEND faults "${shown} includes ${header}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    brv_capability_faults(${source_dir} more)
    set(${out} ${faults} ${more} PARENT_SCOPE)
endfunction()

# A service outside a capability folder, a capability folder without a rule, and an include of another
# capability that the rule does not name.
function(brv_capability_faults source_dir out)
    set(services ${source_dir}/platform/services)
    set(faults)
    set(capabilities)
    foreach(rule ${brv_capability_rules})
        string(REGEX REPLACE ":.*" "" capability "${rule}")
        list(APPEND capabilities ${capability})
    endforeach()
    file(GLOB_RECURSE sources ${services}/*.h ${services}/*.cpp)
    foreach(source ${sources})
        file(RELATIVE_PATH shown ${source_dir} ${source})
        string(REGEX REPLACE "^platform/services/(.*)/[^/]*$" "\\1" folder "${shown}")
        set(home)
        foreach(capability ${capabilities})
            if(folder STREQUAL capability OR folder MATCHES "^${capability}/")
                string(LENGTH "${capability}" length)
                string(LENGTH "${home}" longest)
                if(length GREATER longest)
                    set(home ${capability})
                endif()
            endif()
        endforeach()
        if(NOT home)
            list(APPEND faults "${shown} lies in no capability folder of cmake/CheckIncludes.cmake")
            continue()
        endif()
        list(FIND capabilities ${home} index)
        list(GET brv_capability_rules ${index} rule)
        string(REGEX REPLACE "^[^:]*:" "" allowed "${rule}")
        string(REPLACE " " ";" allowed "${allowed}")
        brv_included_headers(${source} headers)
        foreach(header ${headers})
            if(header MATCHES "^platform/services/(.*)/[^/]*$")
                set(included ${CMAKE_MATCH_1})
                if(NOT included STREQUAL home AND NOT included IN_LIST allowed)
                    list(JOIN allowed ", " named)
                    list(APPEND faults "${shown} includes ${header} (${home} may include: ${named})")
                endif()
            endif()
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

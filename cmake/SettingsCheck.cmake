# Checks a build setting once, at configure time. A value that passes reaches the program
# and every generated file byte for byte (each writer escapes it for its own format); one
# that does not stops configuring with the setting and the character or the part it cannot
# take. The checks are cmake/host/settings_check.cpp, built for the machine that builds.
#
#   velmora_setting_problem(<out> <setting> <value>)   <out> is empty when the value is fine
#   velmora_check_setting(<setting> <value>)            stops configuring on a problem
#   velmora_normal_url(<out> <url>)                     the home page as the files carry it
#   cmake -DVELMORA_SETTINGS_CHECK=<program> -DSETTING=VELMORA_AUTHOR_NAME -DVALUE=... -P SettingsCheck.cmake
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/HostTools.cmake)

function(velmora_setting_problem out setting value)
    if(NOT VELMORA_SETTINGS_CHECK)
        velmora_host_tool(VELMORA_SETTINGS_CHECK velmora_settings_check)
    endif()
    execute_process(COMMAND ${VELMORA_SETTINGS_CHECK} ${setting} "${value}"
        OUTPUT_VARIABLE problem ERROR_VARIABLE problem RESULT_VARIABLE status)
    if(status EQUAL 0)
        set(problem "")
    elseif(NOT status EQUAL 1)
        message(FATAL_ERROR "The check of ${setting} did not run (${status}): ${problem}")
    endif()
    set(${out} "${problem}" PARENT_SCOPE)
endfunction()

function(velmora_check_setting setting value)
    velmora_setting_problem(problem "${setting}" "${value}")
    if(problem)
        message(FATAL_ERROR "${problem}")
    endif()
endfunction()

# The home page as it is written into every file: scheme and host in lower case, which is
# how they compare anyway and the only form that every reader of those files accepts.
function(velmora_normal_url out url)
    set(normal "${url}")
    if(url MATCHES "^([A-Za-z]+://)([^@/?#]*@)?(\\[[^]]*\\]|[^/?#:]*)(.*)$")
        string(TOLOWER "${CMAKE_MATCH_1}" scheme)
        string(TOLOWER "${CMAKE_MATCH_3}" host)
        set(normal "${scheme}${CMAKE_MATCH_2}${host}${CMAKE_MATCH_4}")
    endif()
    set(${out} "${normal}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    velmora_check_setting("${SETTING}" "${VALUE}")
endif()

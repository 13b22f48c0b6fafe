# Checks a build setting once, at configure time, with cmake/host/settings_check.cpp built
# for the machine that builds. A value that passes reaches the program and every generated
# file byte for byte (each writer escapes it for its own format); one that does not stops
# configuring with the setting and the character or the part it cannot take.
#
#   velmora_check_setting(<setting>)   checks the variable <setting> and sets it, in the
#                                      caller's scope, to the form the files carry
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/HostTools.cmake)

function(velmora_check_setting setting)
    velmora_host_tool(check velmora_settings_check)
    execute_process(COMMAND ${check} ${setting} "${${setting}}"
        OUTPUT_VARIABLE written ERROR_VARIABLE problem RESULT_VARIABLE status)
    if(status EQUAL 1)
        message(FATAL_ERROR "${problem}")
    elseif(NOT status EQUAL 0)
        message(FATAL_ERROR "The check of ${setting} did not run (${status}): ${problem}")
    endif()
    set(${setting} "${written}" PARENT_SCOPE)
endfunction()

# The home page goes to the shell's default handler: only a web address may go there.
function(velmora_check_home_url url)
    if(NOT url MATCHES "^https?://[^/ \t\"'<>]+[^ \t\"'<>]*$")
        message(FATAL_ERROR "VELMORA_HOME_URL must be an http:// or https:// URL without blanks or quotes, not '${url}'")
    endif()
endfunction()

# cmake -DURL=... -P CheckHomeUrl.cmake checks one address.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    velmora_check_home_url("${URL}")
endif()

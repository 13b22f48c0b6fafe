# The program's few build-time settings. Nothing typed by a user ever reaches them.
set(VELMORA_HOME_URL "https://example.org/velmora/" CACHE STRING "Home page opened by the picture of the main window")
set(VELMORA_AUTHOR_NAME "Paolo" CACHE STRING "Author's given name, shown in the information window")
set(VELMORA_AUTHOR_CALL "IZ0VEL" CACHE STRING "Author's call sign")
set(VELMORA_APP_ID "org.example.Velmora")  # desktop entry, icon and metainfo name
set(VELMORA_AUTHOR_EMAIL "iz0vel@example.org" CACHE STRING "Author's e-mail address")

include(${CMAKE_CURRENT_LIST_DIR}/CheckHomeUrl.cmake)
velmora_check_home_url("${VELMORA_HOME_URL}")
foreach(setting VELMORA_AUTHOR_NAME VELMORA_AUTHOR_CALL VELMORA_AUTHOR_EMAIL)
    if(${setting} MATCHES "[\"\\\\\n]")
        message(FATAL_ERROR "${setting} may not hold quotes, backslashes or line breaks")
    endif()
endforeach()

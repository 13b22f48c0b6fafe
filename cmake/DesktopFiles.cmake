# The files a desktop and Windows read about the program, generated from the project's
# version and summary and from the checked settings, each escaped for its own format.
#
#   velmora_desktop_files(<dir> <ico>)
# writes <dir>/velmora.rc (whose icon is the file <ico>), <dir>/<app id>.desktop and
# <dir>/<app id>.metainfo.xml and sets
# VELMORA_RC, VELMORA_DESKTOP_ENTRY and VELMORA_METAINFO to them in the caller's scope.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/Settings.cmake)

function(velmora_desktop_files dir ico)
    if(NOT VELMORA_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
        message(FATAL_ERROR "VELMORA_RELEASE_DATE must be the release's date as YYYY-MM-DD")
    endif()
    get_filename_component(top "${CMAKE_CURRENT_FUNCTION_LIST_DIR}" DIRECTORY)
    set(resources "${top}/resources")
    set(VELMORA_ICO "${ico}")
    file(READ "${top}/packaging/description.txt" description)
    string(STRIP "${description}" description)
    velmora_escape_xml(VELMORA_DESCRIPTION_XML "${description}")
    configure_file(${resources}/velmora.rc.in ${dir}/velmora.rc @ONLY)
    configure_file(${resources}/${VELMORA_APP_ID}.desktop.in ${dir}/${VELMORA_APP_ID}.desktop @ONLY)
    configure_file(${resources}/${VELMORA_APP_ID}.metainfo.xml.in ${dir}/${VELMORA_APP_ID}.metainfo.xml @ONLY)
    set(VELMORA_RC ${dir}/velmora.rc PARENT_SCOPE)
    set(VELMORA_DESKTOP_ENTRY ${dir}/${VELMORA_APP_ID}.desktop PARENT_SCOPE)
    set(VELMORA_METAINFO ${dir}/${VELMORA_APP_ID}.metainfo.xml PARENT_SCOPE)
endfunction()

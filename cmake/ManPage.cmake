# velmora_man_page(<file>)
# installs a manual page into the section its name ends in (Velmora.1 -> man1), gzipped
# with the best compression and no time stamp, as Debian wants it. A <file> ending in .in is
# first configured (@VAR@ only), so it may carry the version and the settings.
include_guard(GLOBAL)
include(GNUInstallDirs)
find_program(GZIP_EXECUTABLE gzip)

function(velmora_man_page file)
    get_filename_component(file "${file}" ABSOLUTE)
    get_filename_component(name "${file}" NAME)
    string(REGEX REPLACE "\\.in$" "" name "${name}")
    if(NOT name MATCHES "\\.([1-9])[a-z]*$")
        message(FATAL_ERROR "velmora_man_page: ${name} does not end in a section number")
    endif()
    set(section ${CMAKE_MATCH_1})
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${name})
    if(file MATCHES "\\.in$")
        configure_file(${file} ${page} @ONLY)
    else()
        configure_file(${file} ${page} COPYONLY)
    endif()
    if(NOT GZIP_EXECUTABLE)
        install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
        return()
    endif()
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${page} > ${page}.gz
        DEPENDS ${page} VERBATIM)
    string(MAKE_C_IDENTIFIER "man_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

# velmora_man_page(<file>)
# installs a manual page into the section its name ends in (Velmora.1 -> man1), gzipped
# with the best compression and no time stamp, as Debian wants it. Every page is first
# configured (@VAR@ only), so that its date is the release's, "@VELMORA_RELEASE_DATE@",
# and it may carry the version and the settings; a name ending in .in loses that ending.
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
    configure_file(${file} ${page} @ONLY)
    if(GZIP_EXECUTABLE)
        velmora_install_gzipped(${page} ${name}.gz ${CMAKE_INSTALL_MANDIR}/man${section})
    else()
        install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    endif()
endfunction()

# velmora_install_gzipped(<file> <gz-name> <destination>)
# compresses <file> in the build into <gz-name> beside it, as Debian wants it (the best
# compression, no name or time stamp: the same bytes every time), and installs that.
function(velmora_install_gzipped file gz destination)
    get_filename_component(dir ${file} DIRECTORY)
    add_custom_command(OUTPUT ${dir}/${gz}
        COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${file} > ${dir}/${gz}
        DEPENDS ${file} VERBATIM)
    string(MAKE_C_IDENTIFIER "gzip_${gz}" target)
    add_custom_target(${target} ALL DEPENDS ${dir}/${gz})
    install(FILES ${dir}/${gz} DESTINATION ${destination})
endfunction()

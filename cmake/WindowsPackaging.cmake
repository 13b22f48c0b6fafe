# The Windows installer (cpack -G NSIS: Velmora-<version>-win64.exe) and the portable zip
# (cpack -G ZIP) of a build against the cross-built Qt, in place of the Debian package:
# the two programs, the Qt and MinGW runtime DLLs they load, the two plugins the window
# uses, and the licences and the source note that must travel with Qt. Everything goes
# into one component, the only one packaged, so that the Linux desktop files, icons and
# manual pages the other rooms install stay out.
include_guard(GLOBAL)

set(_windows ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)
set(_out ${CMAKE_CURRENT_BINARY_DIR}/packaging/windows)
set(_component velmora_windows)
get_filename_component(_qt "${Qt6_DIR}/../../.." ABSOLUTE)

# A string inside double quotes of an NSIS script: no variable ($X), define (${X}) or
# quote in a setting may change what the script says. A define is replaced even after $$,
# so its brace is spelt as a character code, which is not read again.
function(velmora_escape_nsis out value)
    string(REPLACE "$" "$$" v "${value}")
    string(REPLACE "$\${" "$$\${U+7B}" v "${v}")
    string(REPLACE "\"" "$\\\"" v "${v}")
    set(${out} "${v}" PARENT_SCOPE)
endfunction()

install(TARGETS Velmora velmora-qrb RUNTIME DESTINATION . COMPONENT ${_component})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms COMPONENT ${_component})
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles COMPONENT ${_component})

# The DLLs the programs and the plugins import, found where Qt keeps its own and the MinGW
# runtime. A DLL found nowhere there must be one Windows itself provides: an API set or
# one that Wine, the stand-in for Windows here, has too; anything else would be missing.
set(_wine_dlls /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
# CMake looks for the lower-case names Windows would accept: a folder of such links
# lets it find Qt6Core.dll on a file system that tells case apart.
set(_dll_names ${_out}/dll-names)
file(REMOVE_RECURSE ${_dll_names})
file(MAKE_DIRECTORY ${_dll_names})
file(GLOB _qt_dlls "${_qt}/bin/*.dll")
foreach(dll IN LISTS _qt_dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" name)
    file(CREATE_LINK "${dll}" "${_dll_names}/${name}" SYMBOLIC)
endforeach()
install(CODE "
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
    file(GET_RUNTIME_DEPENDENCIES
        EXECUTABLES \"$<TARGET_FILE:Velmora>\" \"$<TARGET_FILE:velmora-qrb>\"
        MODULES \"$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\" \"$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>\"
        DIRECTORIES \"${_dll_names}\"
        PRE_EXCLUDE_REGEXES \"^(api|ext)-ms-\"
        RESOLVED_DEPENDENCIES_VAR dlls
        UNRESOLVED_DEPENDENCIES_VAR system_dlls)
    foreach(dll IN LISTS system_dlls)
        string(TOLOWER \"\${dll}\" dll)
        if(EXISTS \"${_wine_dlls}\" AND NOT EXISTS \"${_wine_dlls}/\${dll}\")
            message(FATAL_ERROR \"\${dll} is neither beside Qt nor part of Windows\")
        endif()
    endforeach()
    foreach(link IN LISTS dlls)
        file(REAL_PATH \"\${link}\" file)
        file(INSTALL \"\${file}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
        get_filename_component(name \"\${file}\" NAME)
        list(APPEND stripped \"\${CMAKE_INSTALL_PREFIX}/\${name}\")
    endforeach()
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" \${stripped}
            \"\${CMAKE_INSTALL_PREFIX}/platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>\"
            \"\${CMAKE_INSTALL_PREFIX}/styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    " COMPONENT ${_component})

# The licences: Velmora's own, and for Qt the LGPL with the GPL it extends, Debian's list
# of Qt's authors and bundled parts, and which source it was built from (what the LGPL
# asks of whoever ships Qt's DLLs); the MinGW runtime's notices likewise.
file(STRINGS "${_qt}/SOURCE" _source LIMIT_COUNT 1)
string(REGEX MATCH "^qt6-base ([^ ]+)" _ "${_source}")
set(VELMORA_QT_DEBIAN_VERSION "${CMAKE_MATCH_1}")
string(REGEX REPLACE "-[^-]+$" "" VELMORA_QT_UPSTREAM_VERSION "${VELMORA_QT_DEBIAN_VERSION}")
file(STRINGS "${_qt}/debian-patches/series" _series REGEX "^[^#]")
list(JOIN _series "\n    " VELMORA_QT_PATCHES)
file(STRINGS "${_qt}/CONFIGURE" _configure)
list(JOIN _configure "\n    " VELMORA_QT_CONFIGURE)
set(VELMORA_QT_CHECKSUMS "")
set(_dsc "${_qt}/../sources/qt6-base_${VELMORA_QT_DEBIAN_VERSION}.dsc")
if(EXISTS "${_dsc}")
    file(STRINGS "${_dsc}" _sums REGEX "^ [0-9a-f]+ [0-9]+ ")
    foreach(line IN LISTS _sums)
        string(REGEX MATCH "^ ([0-9a-f]+) [0-9]+ (.*)$" _ "${line}")
        string(LENGTH "${CMAKE_MATCH_1}" _digits)
        if(_digits EQUAL 64)  # the SHA-256 lines, not the SHA-1 ones
            string(APPEND VELMORA_QT_CHECKSUMS "    ${CMAKE_MATCH_2}\n      SHA-256 ${CMAKE_MATCH_1}\n")
        endif()
    endforeach()
endif()
# Qt's Italian texts, in translations\ beside Velmora.exe as in the build (app/)
if(VELMORA_QTBASE_IT)
    install(FILES ${VELMORA_QTBASE_IT} DESTINATION translations COMPONENT ${_component})
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" qt6-translations-l10n
        OUTPUT_VARIABLE VELMORA_QT_TRANSLATIONS_SOURCE ERROR_QUIET)
else()
    message(WARNING "qtbase_it.qm not found (Debian's qt6-translations-l10n): Velmora.exe will show Qt's texts in English")
endif()
configure_file(${_windows}/qt-source.txt.in ${_out}/Qt-source.txt @ONLY NEWLINE_STYLE WIN32)
configure_file(${_windows}/license.txt.in ${_out}/LICENSE.txt @ONLY NEWLINE_STYLE WIN32)
install(FILES ${_out}/LICENSE.txt DESTINATION . COMPONENT ${_component})
install(FILES ${_out}/Qt-source.txt DESTINATION licenses COMPONENT ${_component})
foreach(licence LGPL-3 GPL-3)
    install(FILES /usr/share/common-licenses/${licence} DESTINATION licenses RENAME ${licence}.txt COMPONENT ${_component})
endforeach()
install(FILES ${_qt}/debian-copyright DESTINATION licenses RENAME Qt-copyright.txt COMPONENT ${_component})
install(FILES /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
    DESTINATION licenses RENAME GCC-runtime-copyright.txt COMPONENT ${_component})
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright
    DESTINATION licenses RENAME MinGW-w64-copyright.txt COMPONENT ${_component})
# ERFA (the Sun) and GeographicLib (the ellipsoid) are linked in statically: their notices
# travel with the programs, as their licences ask of a binary
install(FILES ${VELMORA_WINDOWS_ERFA}/share/erfa/copyright
    DESTINATION licenses RENAME ERFA-copyright.txt COMPONENT ${_component})
install(FILES /usr/share/doc/libgeographiclib-dev/copyright
    DESTINATION licenses RENAME GeographicLib-copyright.txt COMPONENT ${_component})
# AD1C's country file beside velmora-qrb.exe, where it looks for it: Debian's, the file the
# Linux build reads, with Debian's copyright file (MIT) of hamradio-files
install(FILES ${VELMORA_CTY_FILE} DESTINATION . RENAME cty.dat COMPONENT ${_component})
install(FILES /usr/share/doc/hamradio-files/copyright
    DESTINATION licenses RENAME cty-copyright.txt COMPONENT ${_component})

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${_component};/")
set(CPACK_PACKAGE_NAME "Velmora")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "Velmora-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Velmora")
set(CPACK_PACKAGE_EXECUTABLES "Velmora;Velmora")
# The licence page wraps the text to its own width: there each paragraph is one line, the
# title's aside. (file(READ) gives the lines without their CR.)
file(READ ${_out}/LICENSE.txt _licence)
string(FIND "${_licence}" "\n" _title_end)
string(SUBSTRING "${_licence}" 0 ${_title_end} _title)
math(EXPR _title_end "${_title_end} + 1")
string(SUBSTRING "${_licence}" ${_title_end} -1 _licence)
string(REPLACE "\n\n" "<paragraph>" _licence "${_licence}")
string(REPLACE "\n" " " _licence "${_licence}")
string(STRIP "${_licence}" _licence)
string(ASCII 13 _cr)
string(REPLACE "<paragraph>" "${_cr}\n${_cr}\n" _licence "${_licence}")
file(WRITE ${_out}/license-page.txt "${_title}${_cr}\n${_licence}${_cr}\n")
set(CPACK_RESOURCE_FILE_LICENSE ${_out}/license-page.txt)
set(CPACK_STRIP_FILES ON)

velmora_escape_nsis(CPACK_NSIS_URL_INFO_ABOUT "${VELMORA_HOME_URL}")
velmora_escape_nsis(CPACK_NSIS_CONTACT "${VELMORA_AUTHOR_EMAIL}")
# The installer's script is our own, packaging/windows/NSIS.template.in: CPack's has fixed
# English texts and offers every language NSIS knows. The registry folder is named after
# the vendor in a define, which NSIS reads twice, past any escape: a fixed name there, and
# the author as the publisher Windows' list of programs shows.
set(CPACK_MODULE_PATH ${_windows})
set(CPACK_VELMORA_NSIS_STUB_SCRIPT ${_windows}/italian_stub.pl)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Velmora")
velmora_escape_nsis(CPACK_VELMORA_NSIS_PUBLISHER "${VELMORA_CREDIT}")
set(CPACK_NSIS_PACKAGE_NAME "Velmora")
set(CPACK_NSIS_DISPLAY_NAME "Velmora")
# A 64-bit installer: the programs are 64-bit, and so is the Wine that tests it. The
# branding line here, as CPack's own option asks for a trim only the 32-bit one has.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetCompressorDictSize 32\nBrandingText \"Velmora ${PROJECT_VERSION}\"")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_INSTALLED_ICON_NAME "Velmora.exe")
set(CPACK_NSIS_MUI_ICON ${VELMORA_ICO})
set(CPACK_NSIS_MUI_UNIICON ${VELMORA_ICO})
set(CPACK_NSIS_MUI_FINISHPAGE_RUN "Velmora.exe")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
include(CPack)

# The Windows installer and the portable zip, as a Windows user gets them: made with cpack
# from this build, installed, started and removed again under Wine; and the helper that
# takes the screenshots of the Windows program.
if(NOT WIN32)
    return()
endif()
find_program(MAKENSIS makensis)
find_program(WINE wine)
find_program(XVFB Xvfb)
find_program(UNZIP unzip)

add_executable(velmora_installer_launch_check ${CMAKE_CURRENT_LIST_DIR}/installer_launch_check.cpp)
target_link_libraries(velmora_installer_launch_check PRIVATE psapi shell32)
# runs with nothing beside it: the MinGW runtime inside
target_link_options(velmora_installer_launch_check PRIVATE -static)

# scripts/screenshots.sh --windows: the window as the screen shows it under Wine
add_executable(velmora_startup_shot ${CMAKE_CURRENT_LIST_DIR}/startup_shot.cpp)
target_link_options(velmora_startup_shot PRIVATE -static)

if(MAKENSIS AND WINE AND XVFB AND UNZIP)
    add_test(NAME windows_installer
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/installer_test.sh ${CMAKE_CURRENT_LIST_DIR}/run.sh
            ${CMAKE_CURRENT_BINARY_DIR}/installer ${PROJECT_BINARY_DIR}
            $<TARGET_FILE:velmora_installer_launch_check> ${PROJECT_VERSION})
else()
    add_test(NAME windows_installer COMMAND bash -c "echo \"$0\"; exit 77"
        "skipped: makensis (Debian's nsis), Wine, Xvfb or unzip missing; bash scripts/setup.sh installs them")
    set_tests_properties(windows_installer PROPERTIES SKIP_RETURN_CODE 77)
endif()
# cpack installs this build tree into its own folder: not while another test builds in it
set_tests_properties(windows_installer PROPERTIES TIMEOUT 1800 RESOURCE_LOCK build_tree)

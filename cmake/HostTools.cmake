# The programs the build runs itself (the settings' check, the drawing of the pictures) are
# built for the machine that builds, even when Velmora is built for another system:
# cmake/host/ is configured and built as a project of its own while this one configures,
# so that its programs are there for every step that follows, and none of this build's
# flags (a cross compiler, the sanitizers) reach them.
#
#   velmora_host_tool(<var> <name>)   sets <var> to the path of the host program <name>
include_guard(GLOBAL)

function(_velmora_build_host_tools)
    set(dir ${CMAKE_BINARY_DIR}/host-tools)
    set(pictures OFF)
    if(VELMORA_GUI)
        set(pictures ON)
    endif()
    # a new tree when the host project changes, as a build tree would reconfigure itself
    get_filename_component(top ${CMAKE_CURRENT_FUNCTION_LIST_DIR} DIRECTORY)
    set(host ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/host)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${host}/CMakeLists.txt ${host}/settings_check.h ${host}/settings_check.cpp ${host}/settings_check_main.cpp
        ${top}/resources/draw_pictures.cpp)
    # the host's own compiler, whatever CC, CXX or a toolchain say for this build
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CXXFLAGS --unset=LDFLAGS
            ${CMAKE_COMMAND} -S ${host} -B ${dir} -G ${CMAKE_GENERATOR}
            -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
            -DCMAKE_BUILD_TYPE=Release -DVELMORA_SOURCE_DIR=${top}
            -DVELMORA_HOST_PICTURES=${pictures}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(rc EQUAL 0)
        execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    endif()
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "The build's own programs (cmake/host/) could not be built for this machine:\n${out}")
    endif()
    set_property(GLOBAL PROPERTY VELMORA_HOST_TOOLS_DIR ${dir})
endfunction()

function(velmora_host_tool var name)
    get_property(dir GLOBAL PROPERTY VELMORA_HOST_TOOLS_DIR)
    if(NOT dir)
        _velmora_build_host_tools()
        get_property(dir GLOBAL PROPERTY VELMORA_HOST_TOOLS_DIR)
    endif()
    set(${var} ${dir}/${name} PARENT_SCOPE)
endfunction()

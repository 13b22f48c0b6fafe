# Each library publishes only its own room as an include root, so that a file can include
# the headers of the libraries its target links and no others: an include across the
# layering fails to build. The root is a folder in the build tree that holds the room under
# its path in the source tree ("mainwindow/toolkit/..."), which keeps every include naming
# the folder it comes from.
#
# The room is a symbolic link into the source tree where the system allows one. Where it
# does not (Windows without the right to make links), or with VELMORA_ROOM_LINKS=OFF, each
# header gets a one-line forwarding header instead, which includes the real one by its
# full path: the same headers are reachable, the same others are not, and an edit of a
# header is seen at once. A header added to a room needs no more than the next build (the
# listing is re-checked, as CONFIGURE_DEPENDS does).
#
#   velmora_room(TARGET DIR dir [FILES file...])
# publishes DIR whole, or with FILES only those headers of it (for a room that holds other
# rooms beside its own files).

# The source tree is the one this file sits in, whichever project includes it.
get_filename_component(VELMORA_ROOMS_TOP ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
option(VELMORA_ROOM_LINKS "Publish the rooms as symbolic links; OFF: forwarding headers" ON)

# Takes away what an earlier configure left at path: a link (never followed), or a folder
# of forwarding headers, which holds no link.
function(_velmora_room_clear path)
    if(IS_SYMLINK ${path})
        file(REMOVE ${path})
    elseif(IS_DIRECTORY ${path})
        file(REMOVE_RECURSE ${path})
    elseif(EXISTS ${path})
        file(REMOVE ${path})
    endif()
endfunction()

# Publishes source (a file or folder) at link, as a link when allowed and possible.
function(_velmora_room_publish source link)
    if(VELMORA_ROOM_LINKS)
        if(IS_SYMLINK ${link})
            file(READ_SYMLINK ${link} target)
            if(target STREQUAL source)
                return()
            endif()
        endif()
        _velmora_room_clear(${link})
        file(CREATE_LINK ${source} ${link} SYMBOLIC RESULT failed)
        if(NOT failed)
            return()
        endif()
        message(STATUS "No symbolic link at ${link} (${failed}): forwarding headers instead")
    elseif(IS_SYMLINK ${link})
        _velmora_room_clear(${link})
    endif()
    if(IS_DIRECTORY ${source})
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h ${source}/*.hpp)
    else()
        get_filename_component(name ${source} NAME)
        get_filename_component(source ${source} DIRECTORY)
        get_filename_component(link ${link} DIRECTORY)
        set(headers ${name})
    endif()
    foreach(h ${headers})
        file(CONFIGURE OUTPUT ${link}/${h} CONTENT "#include \"${source}/${h}\"\n" @ONLY)
    endforeach()
endfunction()

function(velmora_room target)
    cmake_parse_arguments(ARG "" "DIR" "FILES" ${ARGN})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    set(source ${VELMORA_ROOMS_TOP}/${ARG_DIR})
    if(ARG_FILES)
        if(IS_SYMLINK ${root}/${ARG_DIR})  # the folder itself was a link once
            _velmora_room_clear(${root}/${ARG_DIR})
        endif()
        file(MAKE_DIRECTORY ${root}/${ARG_DIR})
        foreach(f ${ARG_FILES})
            _velmora_room_publish(${source}/${f} ${root}/${ARG_DIR}/${f})
        endforeach()
    else()
        get_filename_component(parent ${root}/${ARG_DIR} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        _velmora_room_publish(${source} ${root}/${ARG_DIR})
    endif()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
    # the root alone, without what INTERFACE_INCLUDE_DIRECTORIES gathers from the links,
    # for a command that compiles a room's sources by hand
    set_property(TARGET ${target} PROPERTY VELMORA_INCLUDE_ROOT ${root})
    # the folders of every room, for the checks that must cover them all
    set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_DIRS ${ARG_DIR})
endfunction()

# Each library publishes only its own room as an include root, so that a file can include
# the headers of the libraries its target links and no others: an include across the
# layering fails to build. The root is a folder in the build tree holding a link to the
# room under its path in the source tree ("mainwindow/toolkit/..."), which keeps every
# include naming the folder it comes from.
#
#   velmora_room(TARGET DIR dir [FILES file...])
# publishes DIR whole, or with FILES only those headers of it (for a room that holds other
# rooms beside its own files).
function(velmora_room target)
    cmake_parse_arguments(ARG "" "DIR" "FILES" ${ARGN})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    if(ARG_FILES)
        file(MAKE_DIRECTORY ${root}/${ARG_DIR})
        foreach(f ${ARG_FILES})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${ARG_DIR}/${f} ${root}/${ARG_DIR}/${f} SYMBOLIC COPY_ON_ERROR)
        endforeach()
    else()
        get_filename_component(parent ${root}/${ARG_DIR} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${ARG_DIR} ${root}/${ARG_DIR} SYMBOLIC COPY_ON_ERROR)
    endif()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()

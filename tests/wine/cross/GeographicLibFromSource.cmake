# GeographicLib as velmora_geodesic uses it, compiled from the upstream tarball that
# Debian's source package carries. Only the geodesic problem's files are built; the
# library's own build system would want its tools, documentation and data paths as well.
#
#   velmora_geographiclib_from_source(TARGET TARBALL)
function(velmora_geographiclib_from_source target tarball)
    if(NOT tarball MATCHES "geographiclib_([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.orig\\.tar\\.gz$")
        message(FATAL_ERROR "Not a GeographicLib source tarball: ${tarball}")
    endif()
    # Config.h.in's variables, as upstream's CMake fills them for a static double build
    set(PROJECT_VERSION_MAJOR ${CMAKE_MATCH_1})
    set(PROJECT_VERSION_MINOR ${CMAKE_MATCH_2})
    set(PROJECT_VERSION_PATCH ${CMAKE_MATCH_3})
    set(PROJECT_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
    set(GEOGRAPHICLIB_DATA "")
    set(GEOGRAPHICLIB_HAVE_LONG_DOUBLE 1)
    set(GEOGRAPHICLIB_WORDS_BIGENDIAN 0)
    set(GEOGRAPHICLIB_PRECISION 2)
    set(GEOGRAPHICLIB_LIB_TYPE_VAL 0)

    # Unpacked again only for another tarball, so that a reconfigure rebuilds nothing.
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/geographiclib)
    set(top ${dir}/GeographicLib-${PROJECT_VERSION})
    file(SHA256 ${tarball} sum)
    set(stamp ${dir}/unpacked-from)
    if(EXISTS ${stamp})
        file(READ ${stamp} unpacked)
    endif()
    if(NOT unpacked STREQUAL "${sum}")
        file(REMOVE_RECURSE ${dir})
        file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${dir}
            PATTERNS "*/include/GeographicLib/*" "*/src/*.cpp")
        if(NOT EXISTS ${top}/src/Geodesic.cpp)
            message(FATAL_ERROR "${tarball} holds no GeographicLib-${PROJECT_VERSION}/src/Geodesic.cpp")
        endif()
        file(WRITE ${stamp} "${sum}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tarball})
    configure_file(${top}/include/GeographicLib/Config.h.in ${dir}/include/GeographicLib/Config.h)

    add_library(${target} STATIC ${top}/src/Geodesic.cpp ${top}/src/GeodesicLine.cpp ${top}/src/Math.cpp)
    target_include_directories(${target} SYSTEM PUBLIC ${dir}/include ${top}/include)
    target_compile_definitions(${target} PUBLIC GEOGRAPHICLIB_SHARED_LIB=0)
    target_compile_options(${target} PRIVATE -w)  # not our code to keep warning-free
endfunction()

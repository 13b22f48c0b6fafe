# With VELMORA_DISTRIBUTION_FLAGS (the release preset) the build takes the compiler and
# linker flags a Debian package is built with from dpkg-buildflags, hardening included:
# -D_FORTIFY_SOURCE, -fstack-protector-strong, -z relro -z now. Without dpkg-buildflags
# (another distribution) the same hardening is spelt out. Executables are PIE either way.
# The build type's own flags come after these and keep their optimisation level.
option(VELMORA_DISTRIBUTION_FLAGS "Build with the distribution's hardening flags" OFF)
if(NOT VELMORA_DISTRIBUTION_FLAGS OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}  # its -ffile-prefix-map names this folder
            OUTPUT_VARIABLE _velmora_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
else()
    set(_velmora_CPPFLAGS "-D_FORTIFY_SOURCE=2")
    set(_velmora_CXXFLAGS "-O2 -fstack-protector-strong -Wformat -Werror=format-security")
    set(_velmora_LDFLAGS "-Wl,-z,relro -Wl,-z,now")
endif()
string(APPEND CMAKE_CXX_FLAGS " ${_velmora_CPPFLAGS} ${_velmora_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${_velmora_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${_velmora_LDFLAGS}")

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Velmora for Windows with the Qt that scripts/build_windows_qt.sh cross-built from
# Debian's sources: Qt's own toolchain file, loading cmake/mingw-w64.cmake in turn, and
# the programs run under Wine (tests/wine/emulator.sh) wherever CMake or CTest runs one.
# VELMORA_WINDOWS_QT names the prefix; by default the cache's current one.
if(NOT VELMORA_WINDOWS_QT)
    foreach(dir /var/cache/velmora/qt6-windows/current "$ENV{XDG_CACHE_HOME}/velmora/qt6-windows/current"
            "$ENV{HOME}/.cache/velmora/qt6-windows/current")
        if(EXISTS "${dir}/ready")
            # the real folder: a build tree stays with the Qt it was configured with
            file(REAL_PATH "${dir}" VELMORA_WINDOWS_QT)
            break()
        endif()
    endforeach()
endif()
if(NOT EXISTS "${VELMORA_WINDOWS_QT}/ready")
    message(FATAL_ERROR "No Qt for Windows: run scripts/build_windows_qt.sh (some 10 minutes, once per machine)")
endif()
set(VELMORA_WINDOWS_QT "${VELMORA_WINDOWS_QT}" CACHE PATH "Prefix of the Qt for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORA_WINDOWS_QT)

# One MinGW runtime, as DLLs, for Qt and the programs alike.
set(VELMORA_MINGW_SHARED_RUNTIME ON CACHE BOOL "Link the MinGW runtime as DLLs" FORCE)
set(QT_CHAINLOAD_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
include(${VELMORA_WINDOWS_QT}/lib/cmake/Qt6/qt.toolchain.cmake)

# one Wine prefix for the build, made on first use
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/emulator.sh
    ${VELMORA_WINDOWS_QT}/bin ${CMAKE_BINARY_DIR}/wine)

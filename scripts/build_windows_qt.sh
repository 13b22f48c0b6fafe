#!/usr/bin/env bash
# Cross-builds a small Qt for Windows (x86_64, MinGW-w64 with POSIX threads) from Debian's
# own qt6-base source package (scripts/fetch_debian_source.sh), of the version the Linux
# build uses, with Debian's patches: Debian packages Qt for Linux only. The installed Linux
# Qt supplies the host tools (moc, rcc, uic).
#
#   build_windows_qt.sh [CACHE_DIR]
#
# Installs into CACHE_DIR/<key>, where the key is a hash of the source version, the patch
# series, the configure line and the toolchain file, together with GoogleTest (from
# Debian's googletest sources) and GeographicLib (scripts/fetch_geographiclib.sh), built
# with the same toolchain; writes CACHE_DIR/<key>/ready last: a prefix with that stamp is
# complete, and a second run leaves it alone. CACHE_DIR/current names the prefix last built or found;
# the last line printed is the prefix. CACHE_DIR defaults to /var/cache/velmora/qt6-windows when that
# can be written (root, as in CI), else to ~/.cache/velmora/qt6-windows. The build takes
# some 80 CPU-minutes; VELMORA_QT_JOBS sets its parallelism (default 10).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -ge 1 ]]; then
    cache=$1
elif mkdir -p /var/cache/velmora/qt6-windows 2>/dev/null && [[ -w /var/cache/velmora/qt6-windows ]]; then
    cache=/var/cache/velmora/qt6-windows
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmora/qt6-windows
fi
mkdir -p "$cache"
cache=$(realpath "$cache")
debian_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || true)
if [[ -z $debian_version ]]; then
    echo "build_windows_qt.sh: Qt for Linux (qt6-base-dev) is not installed" >&2
    exit 1
fi
version=${debian_version%-*}
tarball=qt6-base_${version}.orig.tar.xz
host_cmake=$(dpkg -L qt6-base-dev | sed -n 's|/Qt6/Qt6Config.cmake$||p' | head -1)
host_qt=${host_cmake%%/lib/*}
toolchain=$here/../cmake/mingw-w64.cmake
triple=x86_64-w64-mingw32

# Only what the window, its tests and its two platforms need. OpenGL must be off as an
# input as well: the feature alone leaves dynamic GL on, which the windows plugin cannot
# build without. Direct2D 1.1 goes, Direct2D stays (the windows plugin links to it);
# Debian's sources lack wintab, so tablet events go too. Qt's own copies of zlib, libpng,
# freetype, harfbuzz and pcre2 are built in, so no other DLL need come along.
configure=(
    -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DQT_HOST_PATH="$host_qt" -DQT_HOST_PATH_CMAKE_DIR="$host_cmake"
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_direct2d1_1=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
)

sources=$cache/sources
"$here/fetch_debian_source.sh" qt6-base "$debian_version" "$sources" "$tarball" "qt6-base_$debian_version.debian.tar.xz"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
tar -xJf "$sources/qt6-base_$debian_version.debian.tar.xz" -C "$work/debian"
series=$work/debian/debian/patches/series
key=$( {
    echo "$debian_version"
    cat "$series"
    grep -v '^#' "$series" | while read -r patch _; do
        [[ -n $patch ]] && cat "$work/debian/debian/patches/$patch"
    done
    printf '%s\n' "${configure[@]}"
    cat "$toolchain"
} | sha256sum | cut -c1-16)
prefix=$cache/$key
# The windows preset's toolchain (cmake/windows-qt.cmake) looks for the prefix here.
if [[ -f $prefix/ready ]]; then
    ln -sfn "$key" "$cache/current"
    echo "Qt $debian_version for Windows already in:"
    echo "$prefix"
    exit 0
fi

# cross_cmake NAME SOURCE [OPTION...]: configures, builds and installs a CMake project
# for Windows into the prefix, its log kept only when it fails.
cross_cmake() {
    local name=$1 source=$2
    shift 2
    # No library of the Linux host may slip in through pkg-config.
    if ! PKG_CONFIG_LIBDIR=/nonexistent cmake -S "$source" -B "$work/build-$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELMORA_MINGW_SHARED_RUNTIME=ON \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/$name.log" 2>&1 ||
        ! cmake --build "$work/build-$name" -j "${VELMORA_QT_JOBS:-10}" >>"$work/$name.log" 2>&1 ||
        ! cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1; then
        tail -n 60 "$work/$name.log" >&2
        echo "build_windows_qt.sh: building $name for Windows failed" >&2
        exit 1
    fi
}

if [[ ! -f $prefix/qt.done ]]; then
    echo "Building Qt $debian_version for Windows into $prefix (some 10 minutes)"
    src=$work/src
    mkdir -p "$src"
    tar -xJf "$sources/$tarball" -C "$src" --strip-components=1
    grep -v '^#' "$series" | while read -r patch options; do
        [[ -n $patch ]] || continue
        # shellcheck disable=SC2086 # a series line may carry patch's own options
        patch -d "$src" -p1 -s ${options:-} <"$work/debian/debian/patches/$patch"
    done
    rm -rf "$prefix"
    cross_cmake qt "$src" "${configure[@]}"
    # The MinGW runtime the DLLs and the programs built against them need, beside Qt's own.
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        cp "$("$triple-g++-posix" -print-file-name="$dll")" "$prefix/bin/"
    done
    # What the LGPL asks a binary distribution to name: the exact sources and changes.
    cp "$work/debian/debian/copyright" "$prefix/debian-copyright"
    cp -r "$work/debian/debian/patches" "$prefix/debian-patches"
    echo "qt6-base $debian_version (Debian), debian/patches/series applied" >"$prefix/SOURCE"
    printf '%s\n' "${configure[@]}" >"$prefix/CONFIGURE"
    touch "$prefix/qt.done"
fi

cross_cmake googletest /usr/src/googletest -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF

# GeographicLib for its library: the tools it always builds stay out of Qt's bin folder.
"$here/fetch_geographiclib.sh" >/dev/null
geographiclib_tarball=$(dpkg-query -W -f='${source:Version}' libgeographiclib-dev)
geographiclib_tarball=geographiclib_${geographiclib_tarball%-*}.orig.tar.gz
for dir in /var/cache/velmora/geographiclib "${XDG_CACHE_HOME:-$HOME/.cache}/velmora/geographiclib"; do
    [[ -f $dir/$geographiclib_tarball ]] && tar -xzf "$dir/$geographiclib_tarball" -C "$work" && break
done
cross_cmake geographiclib "$(echo "$work"/GeographicLib-*)" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_DOCUMENTATION=OFF -DBUILD_MANPAGES=OFF \
    -DBINDIR=lib/geographiclib-tools -DSBINDIR=lib/geographiclib-tools -DEXAMPLEDIR=

touch "$prefix/ready"
ln -sfn "$key" "$cache/current"
echo "Qt $debian_version for Windows in:"
echo "$prefix"

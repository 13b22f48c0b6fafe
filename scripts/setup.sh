#!/usr/bin/env bash
# Installs, with apt-get, whatever a fresh Debian 12 machine lacks to build, run and test
# Velmora. Safe to run again: packages already there are left alone.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config dpkg-dev file
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # fonts close to the old Windows ones (Liberation is metric-compatible with Arial)
    fonts-liberation fonts-dejavu-core
    # headless desktop for tests, screenshots and benchmarks
    xvfb xauth xfonts-base openbox x11-utils xdotool xdg-utils
    # screenshots and the start-up benchmark
    imagemagick bc
    # desktop files and packages
    desktop-file-utils appstream libxml2-utils
    # fuzzing and the Windows-only sources
    clang-14 libclang-rt-14-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    # the WGS84 geodesics and their reference tool
    libgeographiclib-dev geographiclib-tools
    # Debian's package checks, and reading Windows resources back
    lintian icoutils
    # GoogleTest's sources, cross-built for the Windows geometry tests
    googletest
    # Velmora for Windows: the POSIX-thread MinGW compilers Qt is cross-built with, and
    # Wine's own faces for its captions and boxes
    g++-mingw-w64-x86-64-posix xz-utils fonts-wine
    # the Windows installer and portable zip (with Qt's Italian texts), and their test
    nsis unzip qt6-translations-l10n
)
# Wine's recommends would bring a whole desktop stack; the tests need none of it.
lean_packages=(wine wine64)

missing_of() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_lean < <(missing_of "${lean_packages[@]}")

if ((${#missing[@]} + ${#missing_lean[@]})); then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    echo "Installing: ${missing[*]} ${missing_lean[*]}"
    "${sudo[@]}" apt-get update -qq
    if ((${#missing[@]})); then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
    fi
    if ((${#missing_lean[@]})); then
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing_lean[@]}"
    fi
fi

# GeographicLib's sources for the Windows build of velmora-qrb. Without a network the
# build goes on and that one Wine test is skipped.
bash "$(dirname "$0")/fetch_geographiclib.sh" ||
    echo "setup.sh: GeographicLib's sources not fetched; velmora-qrb.exe will not be built" >&2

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
    desktop-file-utils appstream
    # fuzzing and the Windows-only sources
    clang-14 libclang-rt-14-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

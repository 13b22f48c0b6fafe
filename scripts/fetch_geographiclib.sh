#!/usr/bin/env bash
# Fetches Debian's source package of GeographicLib, which scripts/build_windows_qt.sh
# builds for MinGW beside Qt, for velmora-qrb.exe: Debian packages the library for Linux
# only. The files are checked as
# scripts/fetch_debian_source.sh checks them. Safe to run again: a tarball already checked
# is left alone.
#
#   fetch_geographiclib.sh [CACHE_DIR]
#
# CACHE_DIR defaults to /var/cache/velmora/geographiclib when that can be written (root,
# as in CI), else to ~/.cache/velmora/geographiclib; build_windows_qt.sh looks in both.
# Outside the work tree so that a clean clone needs no second download. VELMORA_GEOGRAPHICLIB_VERSION picks the Debian version, such as 2.1.2-1
# (default: the one installed for Linux, so that both builds compile the same sources).
set -euo pipefail

if [[ $# -ge 1 ]]; then
    cache=$1
elif mkdir -p /var/cache/velmora/geographiclib 2>/dev/null && [[ -w /var/cache/velmora/geographiclib ]]; then
    cache=/var/cache/velmora/geographiclib
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmora/geographiclib
fi
mkdir -p "$cache"
cache=$(realpath "$cache")
debian_version=${VELMORA_GEOGRAPHICLIB_VERSION:-$(dpkg-query -W -f='${source:Version}' libgeographiclib-dev 2>/dev/null || true)}
version=${debian_version%-*}
if [[ -z $version ]]; then
    echo "fetch_geographiclib.sh: GeographicLib for Linux is not installed; set VELMORA_GEOGRAPHICLIB_VERSION" >&2
    exit 1
fi
tarball=geographiclib_$version.orig.tar.gz

"$(dirname "$0")/fetch_debian_source.sh" geographiclib "$debian_version" "$cache" "$tarball"
echo "GeographicLib $debian_version sources in $cache"

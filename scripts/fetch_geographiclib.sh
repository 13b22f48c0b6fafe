#!/usr/bin/env bash
# Fetches Debian's source package of GeographicLib, which the Windows build of velmora-qrb
# compiles: Debian packages the library for Linux only. apt-get checks the files against
# the archive's signed index; the original tarball is checked once more here against the
# checksum the .dsc records. Safe to run again: a tarball already checked is left alone.
#
#   fetch_geographiclib.sh [CACHE_DIR]
#
# CACHE_DIR defaults to /var/cache/velmora/geographiclib when that can be written (root,
# as in CI), else to ~/.cache/velmora/geographiclib; the build looks in both. Outside the
# work tree so that a clean clone, a new build folder or another preset needs no second
# download. VELMORA_GEOGRAPHICLIB_VERSION picks the Debian version, such as 2.1.2-1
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

# The tarball's SHA-256 as a .dsc in DIR records it, or nothing.
recorded_sha256() {
    local dsc
    local dsc=$1/geographiclib_$debian_version.dsc
    [[ -f $dsc ]] || return 0
    awk -v f="$tarball" '/^Checksums-Sha256:/ { s = 1; next } /^[^ ]/ { s = 0 } s && $3 == f { print $1 }' "$dsc"
}
checked() {
    local want
    want=$(recorded_sha256 "$1")
    [[ -n $want && -f $1/$tarball ]] && [[ $(sha256sum "$1/$tarball" | cut -d' ' -f1) == "$want" ]]
}

if checked "$cache"; then
    echo "GeographicLib $debian_version sources already in $cache"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
cat >"$work/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
# A private configuration: the machine's own package lists and sources stay untouched.
# The folders belong to whoever runs this, so apt's downloads run as that user too.
apt=(apt-get -qq -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Sandbox::User="$(id -un)")
if ! "${apt[@]}" update >"$work/log" 2>&1 ||
    ! (cd "$work/download" && "${apt[@]}" source --download-only "geographiclib=$debian_version") >>"$work/log" 2>&1; then
    echo "fetch_geographiclib.sh: could not download GeographicLib $debian_version's Debian sources (no network?):" >&2
    cat "$work/log" >&2
    exit 1
fi
if ! checked "$work/download"; then
    echo "fetch_geographiclib.sh: $tarball does not match the checksum its .dsc records" >&2
    exit 1
fi
mv "$work/download"/geographiclib_"$version"* "$cache"/
echo "GeographicLib $debian_version sources in $cache"

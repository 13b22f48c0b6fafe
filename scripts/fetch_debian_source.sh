#!/usr/bin/env bash
# Fetches files of a Debian source package for the Windows build, which compiles what
# Debian packages for Linux only. apt-get checks them against the archive's signed index,
# through a private configuration (the machine's own package lists and sources stay
# untouched); each file is checked once more here against the checksum its .dsc records.
#
#   fetch_debian_source.sh PACKAGE VERSION DIR FILE...
#
# Leaves PACKAGE_VERSION.dsc and FILE... in DIR. Safe to run again: files already there and
# matching are left alone. Exit status 1, with apt's messages, when they cannot be had.
set -euo pipefail

if (($# < 4)); then
    echo "usage: $0 PACKAGE VERSION DIR FILE..." >&2
    exit 2
fi
package=$1 version=$2 dir=$3
shift 3
files=("$@")

# Whether DIR holds every file, each as its .dsc records it.
checked() {
    local dsc=$1/${package}_$version.dsc f want
    [[ -f $dsc ]] || return 1
    for f in "${files[@]}"; do
        want=$(awk -v f="$f" '/^Checksums-Sha256:/ { s = 1; next } /^[^ ]/ { s = 0 } s && $3 == f { print $1 }' "$dsc")
        [[ -n $want && -f $1/$f && $(sha256sum "$1/$f" | cut -d' ' -f1) == "$want" ]] || return 1
    done
}

mkdir -p "$dir"
if checked "$dir"; then
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/download"
cat >"$work/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
# The folders belong to whoever runs this, so apt's downloads run as that user too.
apt=(apt-get -qq -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Sandbox::User="$(id -un)")
if ! "${apt[@]}" update >"$work/log" 2>&1 ||
    ! (cd "$work/download" && "${apt[@]}" source --download-only "$package=$version") >>"$work/log" 2>&1; then
    echo "$(basename "$0"): could not download $package $version's Debian sources (no network?):" >&2
    cat "$work/log" >&2
    exit 1
fi
if ! checked "$work/download"; then
    echo "$(basename "$0"): $package $version's files do not match the checksums their .dsc records" >&2
    exit 1
fi
for f in "${package}_$version.dsc" "${files[@]}"; do
    mv "$work/download/$f" "$dir/"
done

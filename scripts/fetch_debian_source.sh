#!/usr/bin/env bash
# Fetches files of a Debian source package for the Windows build, which compiles what
# Debian packages for Linux only. The archive is whichever the machine's apt is set up for
# (its sources.list and sources.list.d, a local mirror as well); apt-get checks the files
# against the archive's signed index, through a private configuration (the machine's own
# package lists and sources stay untouched); each file is checked once more here against
# the checksum its .dsc records.
#
#   fetch_debian_source.sh PACKAGE VERSION DIR FILE...
#   fetch_debian_source.sh --sources   (the source entries it would use)
#
# Leaves PACKAGE_VERSION.dsc and FILE... in DIR. Safe to run again: files already there and
# matching are left alone. Exit status 1, with apt's messages, when they cannot be had.
set -euo pipefail

# The machine's own archive entries, made source entries: the mirror (a local one too), its
# options and its keys are the ones apt already uses here. Writes the one-line entries to
# LIST and the deb822 ones into the folder PARTS; fails when there is none.
source_entries() {
    local list=$1 parts=$2 f machine_list machine_parts
    eval "$(apt-config shell machine_list Dir::Etc::sourcelist/f machine_parts Dir::Etc::sourceparts/d)"
    mkdir -p "$parts"
    for f in "$machine_list" "$machine_parts"*.list; do
        if [[ -f $f ]]; then
            sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
        fi
    done >"$list"
    for f in "$machine_parts"*.sources; do
        [[ -f $f ]] || continue
        # deb822: one entry a paragraph; the entries of Types deb, not switched off, with
        # Types deb-src and every other field as it is
        awk '
            function flush() {
                if (entry != "" && binary && !off) printf "Types: deb-src\n%s\n", entry
                entry = ""; binary = 0; off = 0
            }
            /^[[:space:]]*$/ { flush(); next }
            /^#/ { next }
            tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") binary = 1; next }
            tolower($1) == "enabled:" { off = tolower($2) == "no"; next }
            { entry = entry $0 "\n" }
            END { flush() }' "$f" >"$parts/$(basename "$f")"
    done
    if ! grep -qs . "$list" "$parts"/*; then
        echo "$(basename "$0"): apt's configuration ($machine_list, $machine_parts) names no archive to fetch sources from" >&2
        return 1
    fi
}

# --sources prints the entries apt is given, and fetches nothing.
if [[ ${1:-} == --sources ]]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    source_entries "$work/sources.list" "$work/parts"
    cat "$work/sources.list" "$work"/parts/*
    exit 0
fi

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
source_entries "$work/sources.list" "$work/parts"
# The folders belong to whoever runs this, so apt's downloads run as that user too.
apt=(apt-get -qq -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o APT::Sandbox::User="$(id -un)")
# An entry without sources (another vendor's) fails the update but not the download.
"${apt[@]}" update >"$work/log" 2>&1 || true
if ! (cd "$work/download" && "${apt[@]}" source --download-only "$package=$version") >>"$work/log" 2>&1; then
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

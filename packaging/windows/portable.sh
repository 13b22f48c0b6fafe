# Sourced by the Windows modes of bench/startup.sh and scripts/screenshots.sh: Velmora.exe
# as the portable zip of a windows build holds it, which is what a user runs.
#
# portable_unpack BUILD_DIR WORK_DIR HINT FILE...
#   checks that BUILD_DIR has each FILE (else prints HINT and exits), makes the zip into
#   WORK_DIR/packages, unpacks it into WORK_DIR/app and sets PORTABLE_APP to its folder.
# windows_path PATH
#   PATH as Wine's drive Z: shows it.
portable_unpack() {
    local build=$1 work=$2 hint=$3 file
    shift 3
    for file in CPackConfig.cmake "$@"; do
        if [[ ! -f $build/$file ]]; then
            echo "$build/$file not found: $hint" >&2
            exit 1
        fi
    done
    rm -rf "$work/packages" "$work/app"
    mkdir -p "$work"
    cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/packages" >"$work/cpack.log"
    unzip -q "$work"/packages/Velmora-*-win64.zip -d "$work/app"
    PORTABLE_APP=$(echo "$work"/app/Velmora-*-win64)
}

windows_path() { echo "Z:${1//\//\\}"; }

#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test: the default preset, the
# sanitizer preset (leak detection on), a tree with forwarding headers for include roots,
# the windows preset under Wine, and a bounded fuzzing run. Needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=$(nproc)

for preset in default sanitize; do
    echo "=== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

# The include roots without symbolic links, as on Windows without the right to make them:
# everything must build, and the layering must hold, through the forwarding headers.
echo "=== forwarding headers"
cmake --preset default -B build/nolinks -DVELMORA_ROOM_LINKS=OFF >/dev/null
if find build/nolinks/include -type l | grep -q .; then
    echo "symbolic links left in build/nolinks/include" >&2
    exit 1
fi
cmake --build build/nolinks -j "$jobs"
ctest --test-dir build/nolinks -j "$jobs" -R '^layering_' --output-on-failure

# Velmora.exe and the window tests for Windows, under Wine, against a Qt cross-built from
# Debian's sources once per machine (some 5 minutes the first time).
echo "=== windows"
if qt_log=$(bash scripts/build_windows_qt.sh 2>&1); then
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs"
    ctest --preset windows -j "$jobs"
else
    echo "$qt_log" >build/windows-qt.log
    echo "windows: skipped, Qt for Windows could not be built (build/windows-qt.log says why)"
fi

if [[ -f fuzz/CMakeLists.txt ]]; then
    echo "=== fuzz"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    bash fuzz/run.sh build/fuzz/fuzz/velmora_fuzz "${VELMORA_FUZZ_SECONDS:-60}"
    bash fuzz/run.sh build/fuzz/fuzz/velmora_logs_fuzz "${VELMORA_FUZZ_SECONDS:-60}" fuzz/logs_corpus 4096
fi

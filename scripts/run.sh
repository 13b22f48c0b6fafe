#!/usr/bin/env bash
# Installs what building and running need, builds the release preset without the tests
# and benchmarks (whose libraries only scripts/test.sh installs) and starts Velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
cmake --preset release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
cmake --build --preset release
exec ./build/release/app/Velmora "$@"

#!/usr/bin/env bash
# Sets up what is missing, builds the release preset and starts Velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/app/Velmora "$@"

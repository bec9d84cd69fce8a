#!/usr/bin/env bash
# Configures and builds into build/ (or $TONEGARTH_BUILD_DIR). Extra CMake
# options may be passed as arguments.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TONEGARTH_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j "$jobs"

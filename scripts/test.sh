#!/usr/bin/env bash
# Installs what is needed, builds the program, its tests and benchmarks, and
# runs every test in the tests' environment (scripts/test-env.sh): GUI tests
# on a private virtual display, audio tests against a private JACK server
# with its dummy driver, a temporary home folder.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TONEGARTH_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
TONEGARTH_BUILD_DIR="$build" "$root/scripts/build.sh" -DTONEGARTH_BUILD_TESTS=ON -DTONEGARTH_BUILD_BENCH=ON

"$root/scripts/test-env.sh" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300

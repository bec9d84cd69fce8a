#!/usr/bin/env bash
# Starts the program again and again in the tests' environment and closes its
# window as a window manager does (WM_DELETE_WINDOW), a set time after the
# window appears; fails if any start ignored the request or ended badly.
# Holds the program lock, since JUCE's single-instance lock is machine-wide.
# Needs a build with tests (scripts/test.sh or build.sh -DTONEGARTH_BUILD_TESTS=ON).
#
#   scripts/close-soak.sh [--window-manager] [starts] [delays-ms]
#   scripts/close-soak.sh 200 1000
#   scripts/close-soak.sh --window-manager 200 0,50,300,1000
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TONEGARTH_BUILD_DIR:-$root/build}"

window_manager=()
if [ "${1:-}" = "--window-manager" ]; then
    window_manager=(--window-manager openbox)
    shift
fi

starts="${1:-200}"
delays="${2:-1000}"
soak="$build/tests/tonegarth_close_soak"

if [ ! -x "$soak" ]; then
    echo "Build with tests first: $soak is missing." >&2
    exit 2
fi

exec flock /tmp/tonegarth-app.lock "$root/scripts/test-env.sh" \
    "$soak" --runs "$starts" --delays-ms "$delays" "${window_manager[@]}"

#!/usr/bin/env bash
# Builds the program and its tests under AddressSanitizer with
# UndefinedBehaviorSanitizer (build-asan/) and under ThreadSanitizer
# (build-tsan/), and runs every test of each in the tests' environment
# (scripts/test-env.sh). Any sanitizer report fails the test that caused it.
# Each build compiles JUCE again; expect it to take a while.
#
#   scripts/sanitize.sh                      both, every test
#   scripts/sanitize.sh thread               one of them
#   scripts/sanitize.sh address -- -L gui    extra arguments go to ctest
#
# TONEGARTH_JOBS limits the parallel compiles and tests (default: all cores).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TONEGARTH_JOBS:-$(nproc)}"

kinds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    case "$1" in
        address|thread) kinds+=("$1") ;;
        *) echo "usage: $0 [address] [thread] [-- ctest arguments...]" >&2; exit 2 ;;
    esac
    shift
done
[ $# -gt 0 ] && shift
[ ${#kinds[@]} -eq 0 ] && kinds=(address thread)

# Stacks in every report; UBSan stops at its first, like the build asks.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Races inside the framework's own code are listed, with the reason, in the
# suppressions file; none of the project's code may be in it.
export TSAN_OPTIONS="suppressions=$root/tests/tsan-suppressions.txt:second_deadlock_stack=1"

status=0
for kind in "${kinds[@]}"; do
    case "$kind" in
        address) build="$root/build-asan" ;;
        thread) build="$root/build-tsan" ;;
    esac

    echo "== $kind: building in $build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTONEGARTH_BUILD_TESTS=ON -DTONEGARTH_SANITIZE="$kind"
    cmake --build "$build" -j "$jobs"

    # The real program is left out under ThreadSanitizer. At start it opens
    # and reopens the JACK device within milliseconds while choosing a buffer
    # size; the first process cycle meets JUCE's own race (see the
    # suppressions), and ThreadSanitizer reads the program's debugging
    # information to match the suppression, inside the JACK thread. JACK's
    # client library cancels that thread when the device is deactivated, and
    # a cancellation cannot unwind through the sanitizer's runtime: the
    # program aborts ("terminate called without an active exception") in
    # some starts. The JACK test opens the device once and keeps it.
    skip=()
    [ "$kind" = thread ] && skip=(-LE app)

    echo "== $kind: testing"
    "$root/scripts/test-env.sh" ctest --test-dir "$build" --output-on-failure \
        -j "$jobs" --timeout 600 "${skip[@]}" "$@" || status=1
done
exit $status

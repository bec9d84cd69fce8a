#!/usr/bin/env bash
# Runs a command in the tests' environment: a private virtual display (Xvfb,
# 1920x1080), a private JACK server with its dummy driver, and a temporary
# home, configuration and runtime folder. Everything is stopped and removed
# however the command ends; its exit status is passed on.
#
#   scripts/test-env.sh ctest --test-dir build -L gui
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 command [arguments...]" >&2
    exit 2
fi

scratch="$(mktemp -d /tmp/tonegarth-test.XXXXXX)"
xvfb_pid=""
jackd_pid=""

cleanup() {
    [ -n "$jackd_pid" ] && kill "$jackd_pid" 2>/dev/null && wait "$jackd_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A virtual display of its own, 1920x1080 like a common desktop. The server
# picks a free display number itself and reports it, so parallel runs never
# race for one. It must not reset when its last client leaves, or it forgets
# atoms between tests.
mkfifo "$scratch/display"
exec {displayfd}<>"$scratch/display"
Xvfb -displayfd "$displayfd" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
if ! read -r -t 20 -u "$displayfd" display || [ -z "$display" ]; then
    echo "The virtual display did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi
exec {displayfd}<&-
export DISPLAY=":$display"

# A JACK server under a private name, so a player's own server is untouched.
# Servers starting at the same moment share JACK's registry of servers and
# now and then one of them fails, so environments started side by side take
# turns until their server answers.
export JACK_DEFAULT_SERVER="tonegarth-test-$$"
export JACK_NO_AUDIO_RESERVATION=1
exec {jackstart}>>"${TMPDIR:-/tmp}/tonegarth-jackd-start-$(id -u).lock"
flock "$jackstart"
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 128 >"$scratch/jackd.log" 2>&1 {jackstart}>&- &
jackd_pid=$!
if ! timeout 20 jack_wait -w -s "$JACK_DEFAULT_SERVER" >/dev/null 2>&1; then
    echo "The JACK server did not start:" >&2
    cat "$scratch/jackd.log" >&2
    exit 1
fi
exec {jackstart}>&-

status=0
"$@" || status=$?
exit $status

#!/usr/bin/env bash
# Runs the start script (scripts/run.sh, or the one given) and checks that it
# ends with the program's exit status, and with the build's when the build
# fails. Fakes stand in for the set-up and the build, so nothing is installed
# or built: dpkg-query reports every package installed, cmake logs its
# arguments (and fails when told to), and any call to apt-get, sudo or
# debconf-set-selections is an error. TONEGARTH_BUILD_DIR names a scratch
# folder whose program is a stand-in that prints a line and ends with
# status 3, a status no step of the script uses.
#
#   tests/scripts/run-script-test.sh [path/to/run.sh]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
script="$(realpath "${1:-$here/../../scripts/run.sh}")"

scratch="$(mktemp -d /tmp/tonegarth-run-test.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

failures=0

# run_case NAME CMAKE_STATUS WANT_STATUS WANT_ERRORS
run_case() {
    local name="$1" cmake_status="$2" want_status="$3" want_errors="$4"
    local dir="$scratch/$name"
    local bin="$dir/bin" build="$dir/build" log="$dir/log"
    mkdir -p "$bin" "$build/Tonegarth_artefacts/Release"
    : >"$log"

    cat >"$bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
printf 'install ok installed'
FAKE

    cat >"$bin/cmake" <<FAKE
#!/usr/bin/env bash
echo "cmake \$*" >>"$log"
exit $cmake_status
FAKE

    for tool in apt-get sudo debconf-set-selections; do
        cat >"$bin/$tool" <<FAKE
#!/usr/bin/env bash
echo "unexpected: $tool \$*" >>"$log"
exit 1
FAKE
    done

    cat >"$build/Tonegarth_artefacts/Release/Tonegarth" <<'FAKE'
#!/usr/bin/env bash
echo "the program ran" >&2
exit 3
FAKE

    chmod +x "$bin"/* "$build/Tonegarth_artefacts/Release/Tonegarth"

    local status=0
    PATH="$bin:$PATH" TONEGARTH_BUILD_DIR="$build" "$script" >"$dir/output" 2>"$dir/errors" || status=$?

    local ok=yes

    if [ "$status" -ne "$want_status" ]; then
        echo "$name: exit status $status, expected $want_status" >&2
        ok=no
    fi

    if [ "$(<"$dir/errors")" != "$want_errors" ]; then
        echo "$name: standard error differs; expected: $want_errors" >&2
        ok=no
    fi

    if grep -q '^unexpected: ' "$log"; then
        echo "$name: the script tried to install something" >&2
        ok=no
    fi

    # The build went to the folder named, as build.sh was asked to.
    if ! grep -q -- "-B $build " "$log"; then
        echo "$name: the build was not pointed at TONEGARTH_BUILD_DIR" >&2
        ok=no
    fi

    if [ $ok = yes ]; then
        echo "ok: $name"
    else
        echo "--- calls:" >&2
        cat "$log" >&2
        echo "--- standard error:" >&2
        cat "$dir/errors" >&2
        failures=$((failures + 1))
    fi
}

run_case program-status 0 3 "the program ran"
run_case build-fails 2 2 ""

if [ $failures -ne 0 ]; then
    echo "$failures case(s) failed for $script" >&2
    exit 1
fi

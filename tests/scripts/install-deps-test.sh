#!/usr/bin/env bash
# Runs the set-up script (scripts/install-deps.sh, or the one given) against
# fake package tools in each situation a machine can be in: root with no sudo
# at all, a user with sudo, nothing missing, a failing install. PATH holds
# only the fakes and the two programs the script needs besides bash (env,
# grep), so the real package tools are never reached. Each fake logs what it
# was asked to do and as which user; the log and the exit status are checked.
#
#   tests/scripts/install-deps-test.sh [path/to/install-deps.sh]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
script="$(realpath "${1:-$here/../../scripts/install-deps.sh}")"

real_bash="$(command -v bash)"
real_env="$(command -v env)"
real_grep="$(command -v grep)"

scratch="$(mktemp -d /tmp/tonegarth-install-test.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

failures=0

# The packages a case marks missing, in the order the script asked about
# them: the order it must hand them to apt-get.
missing_in_query_order() {
    local log="$1" missing=" $2 " line result=()
    while read -r line; do
        [[ $line == "dpkg-query "* ]] || continue
        local name="${line#dpkg-query }"
        [[ $missing == *" $name "* ]] && result+=("$name")
    done <"$log"
    echo "${result[*]}"
}

# Writes the fakes into a fresh bin folder. Each one logs to $log. The fake
# sudo runs its command as uid 0 and, like the real one, with a cleared
# environment unless given -E.
make_fakes() {
    local bin="$1" log="$2" state="$3" with_sudo="$4"
    mkdir -p "$bin"
    ln -s "$real_bash" "$bin/bash"
    ln -s "$real_env" "$bin/env"
    ln -s "$real_grep" "$bin/grep"

    cat >"$bin/id" <<EOF
#!$real_bash
[ "\$*" = "-u" ] || { echo "fake id: unexpected arguments: \$*" >&2; exit 2; }
echo "\$FAKE_UID"
EOF

    cat >"$bin/dpkg-query" <<EOF
#!$real_bash
if [ \$# -ne 3 ] || [ "\$1" != "-W" ] || [ "\$2" != '-f=\${Status}' ]; then
    echo "dpkg-query unexpected: \$*" >>"$log"
    exit 2
fi
echo "dpkg-query \$3" >>"$log"
if [[ " \$(<"$state/missing") " == *" \$3 "* ]]; then
    echo "dpkg-query: no packages found matching \$3" >&2
    exit 1
fi
printf 'install ok installed'
EOF

    cat >"$bin/debconf-set-selections" <<EOF
#!$real_bash
echo "debconf-set-selections as uid \$FAKE_UID: \$(</dev/stdin)" >>"$log"
EOF

    cat >"$bin/apt-get" <<EOF
#!$real_bash
if [ "\$1" = install ]; then
    echo "apt-get as uid \$FAKE_UID: \$* (DEBIAN_FRONTEND=\${DEBIAN_FRONTEND-})" >>"$log"
    [ -e "$state/install-fails" ] && exit 100
else
    echo "apt-get as uid \$FAKE_UID: \$*" >>"$log"
fi
exit 0
EOF

    if [ "$with_sudo" = yes ]; then
        cat >"$bin/sudo" <<EOF
#!$real_bash
echo "sudo" >>"$log"
keep_environment=no
while [[ \$# -gt 0 && \$1 == -* ]]; do
    [ "\$1" = "-E" ] && keep_environment=yes
    shift
done
if [ \$keep_environment = yes ]; then
    FAKE_UID=0 exec "\$@"
fi
exec env -i PATH="\$PATH" FAKE_UID=0 "\$@"
EOF
    fi

    chmod +x "$bin"/*
}

# run_case NAME UID SUDO MISSING INSTALL_FAILS STATUS EXPECTED_LOG
# EXPECTED_LOG lists the calls other than dpkg-query's, one a line; the
# word PACKAGES in it stands for the missing packages in query order.
run_case() {
    local name="$1" uid="$2" with_sudo="$3" missing="$4" install_fails="$5"
    local want_status="$6" want_log="$7"
    local dir="$scratch/$name"
    local bin="$dir/bin" log="$dir/log" state="$dir/state"
    mkdir -p "$state"
    : >"$log"
    echo "$missing" >"$state/missing"
    [ "$install_fails" = yes ] && : >"$state/install-fails"
    make_fakes "$bin" "$log" "$state" "$with_sudo"

    local status=0
    (cd "$dir" && "$real_env" -i PATH="$bin" FAKE_UID="$uid" "$script") >"$dir/output" 2>&1 || status=$?

    local ok=yes

    for package in $missing; do
        if ! "$real_grep" -qx "dpkg-query $package" "$log"; then
            echo "$name: the script never asked whether $package is installed" >&2
            ok=no
        fi
    done

    local packages
    packages="$(missing_in_query_order "$log" "$missing")"
    local want="${want_log//PACKAGES/$packages}"
    local got
    got="$("$real_grep" -v '^dpkg-query ' "$log" || true)"

    if [ "$got" != "$want" ]; then
        echo "$name: calls differ" >&2
        echo "--- expected:" >&2
        echo "$want" >&2
        echo "--- made:" >&2
        echo "$got" >&2
        ok=no
    fi

    if [ "$status" -ne "$want_status" ]; then
        echo "$name: exit status $status, expected $want_status" >&2
        ok=no
    fi

    if [ $ok = yes ]; then
        echo "ok: $name"
    else
        echo "--- script output:" >&2
        cat "$dir/output" >&2
        failures=$((failures + 1))
    fi
}

selection="jackd2 jackd/tweak_rt_limits boolean false"
missing="g++ xvfb jackd2 fonts-dejavu-core"

run_case root-without-sudo 0 no "$missing" no 0 \
"debconf-set-selections as uid 0: $selection
apt-get as uid 0: update -q
apt-get as uid 0: install -y -q --no-install-recommends PACKAGES (DEBIAN_FRONTEND=noninteractive)"

run_case user-with-sudo 1000 yes "$missing" no 0 \
"sudo
debconf-set-selections as uid 0: $selection
sudo
apt-get as uid 0: update -q
sudo
apt-get as uid 0: install -y -q --no-install-recommends PACKAGES (DEBIAN_FRONTEND=noninteractive)"

run_case root-nothing-missing 0 no "" no 0 ""

run_case user-nothing-missing 1000 yes "" no 0 ""

run_case root-install-fails 0 no "$missing" yes 100 \
"debconf-set-selections as uid 0: $selection
apt-get as uid 0: update -q
apt-get as uid 0: install -y -q --no-install-recommends PACKAGES (DEBIAN_FRONTEND=noninteractive)"

if [ $failures -ne 0 ]; then
    echo "$failures case(s) failed for $script" >&2
    exit 1
fi

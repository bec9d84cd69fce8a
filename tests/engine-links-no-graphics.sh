#!/usr/bin/env bash
# Fails when one of the given programs needs a graphics or window-system
# library: the engine and everything built only on it must run without them.
set -euo pipefail

status=0
for program in "$@"; do
    # A program readelf cannot read fails the check instead of passing it.
    dynamic="$(readelf -d "$program")"
    if grep NEEDED <<<"$dynamic" | grep -Ei 'freetype|libpng|libjpeg|libX'; then
        echo "$program needs a graphics library" >&2
        status=1
    fi
done
exit $status

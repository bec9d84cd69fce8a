#!/usr/bin/env bash
# Installs every Debian package the program, its tests and its benchmarks
# need. Safe to run again: it does nothing when everything is there.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config
    juce-modules-source libasound2-dev libjack-jackd2-dev libfreetype-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
    libpng-dev libjpeg-dev zlib1g-dev
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth jackd2
    # clicks in the real program's windows (tests/app)
    libxtst-dev
    # a window manager for the played session (tests/app) and the close soak
    openbox
    # JUCE's default typeface on Linux, for the widgets' text in the drawing tests
    fonts-dejavu-core
    # artwork renderer (only needed to redraw the pictures)
    librsvg2-bin imagemagick
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# As root, run apt-get directly: a fresh machine may have no sudo at all.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
# jackd2 asks whether to enable real-time scheduling; the default answer is fine.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${as_root[@]}" debconf-set-selections
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

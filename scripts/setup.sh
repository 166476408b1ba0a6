#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Quick when they are already there: apt runs only for what is missing.
# With --daw it adds Ardour, the real host the test command runs the plug-in in.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache git patch
    juce-modules-source juce-tools
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libfreetype-dev libfontconfig-dev libasound2-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libgl-dev
    libfftw3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    fonts-wqy-microhei # a small CJK font, for the tests and pictures of text the UI font lacks
)

for argument in "$@"; do
    case "$argument" in
        --daw) packages+=(ardour) ;;
        *) echo "usage: $0 [--daw]" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${sudo_cmd[@]}" apt-get update
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

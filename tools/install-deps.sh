#!/usr/bin/env bash
# Installs the Debian packages that building and testing the suite need, and only those missing.
set -eu

packages=(
  cmake g++ pkg-config
  googletest libgtest-dev libbenchmark-dev
  libsdl1.2-compat-dev   # SDL 1.2 API for the two viewers
  libpng-dev             # the viewers' --save writes PNG files
  libx11-dev             # the window tests' own Xlib helper
  xvfb xdotool imagemagick
  dpkg-dev desktop-file-utils   # the package: its dependencies (dpkg-shlibdeps), menu entry checks
  groff-base man-db             # rendering and indexing the manual pages
  openbox                       # a real window manager for the window tests
  x11-xkb-utils                 # setxkbmap: the keyboard layouts of the window tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}" >&2
  echo "install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null

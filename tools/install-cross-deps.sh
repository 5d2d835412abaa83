#!/usr/bin/env bash
# Installs what a cross build of the suite for another Debian architecture needs (default arm64):
# the cross compilers, that architecture's development libraries (multiarch) and qemu to run its
# programs. Only the missing ones; like install-deps.sh it prints the command when not root.
# Usage: tools/install-cross-deps.sh [ARCH]      Everything it prints goes to standard error.
set -euo pipefail
exec 3>&1 1>&2  # apt's own text included: standard output stays the caller's

arch=${1:-arm64}
gnu_type=$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_TYPE 2>/dev/null)
packages=(
  "gcc-$gnu_type" "g++-$gnu_type"              # the cross compilers
  qemu-user-static                             # runs the cross-built programs in the tests
  "libsdl1.2-compat-dev:$arch"                 # the viewers
  "libx11-dev:$arch"                           # the window tests' Xlib helper
  "libgtest-dev:$arch" "libbenchmark-dev:$arch"
  "libpng-dev:$arch"                           # the viewers' picture files
  "libsdl-ttf2.0-dev:$arch"                    # the status area's text
)

source "$(dirname "$0")/packages.sh"
find_missing "${packages[@]}"
foreign=$(dpkg --print-foreign-architectures)
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}"
  echo "install them with:"
  grep -qx "$arch" <<<"$foreign" || echo "  sudo dpkg --add-architecture $arch"
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

echo "installing for $arch: ${missing[*]}"
grep -qx "$arch" <<<"$foreign" || dpkg --add-architecture "$arch"
apt_install "${missing[@]}"

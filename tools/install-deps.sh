#!/usr/bin/env bash
# Installs the Debian packages the suite needs, and only those missing:
#   tools/install-deps.sh run    what building and running the programs need (./run.sh)
#   tools/install-deps.sh test   that and what the tests and benchmarks need (./test.sh; the default)
# Everything it prints goes to standard error, so that `./run.sh prog > file` gets only the
# program's output.
set -euo pipefail
exec 1>&2

run_packages=(
  cmake g++ pkg-config
  dpkg-dev               # Debian's build flags, architecture and changelog date, read by the build
  libsdl1.2-compat-dev   # SDL 1.2 API for the two viewers
  libpng-dev             # the viewers' --save writes PNG files
  libx11-dev             # the viewers' key handling on X11 (and the window tests' Xlib helper)
  libsdl-ttf2.0-dev      # the text of explore mode's status area
)
# What the programs read as they run, which the package depends on too.
run_time_packages=(
  fonts-dejavu-core      # DejaVu Sans Mono, the status area's font
)
test_packages=(
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool imagemagick
  desktop-file-utils            # the package's menu entry checks
  groff-base man-db             # rendering and indexing the manual pages
  openbox                       # a real window manager for the window tests
  x11-xkb-utils                 # setxkbmap: the keyboard layouts of the window tests
  lintian devscripts python3-debian   # the package's checks: lintian, hardening-check, DEP-5
  python3                       # the record formats' tests read CSV and JSON with its parsers
  strace                        # kills a saving viewer at the system call that names a file
  clang-format clang-tidy shellcheck cmake-format  # tools/lint.sh: the formatters and linters
)

case ${1:-test} in
  run) packages=("${run_packages[@]}" "${run_time_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${run_time_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: tools/install-deps.sh [run|test]" >&2
    exit 2
    ;;
esac

source "$(dirname "$0")/packages.sh"
find_missing "${packages[@]}"
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}" >&2
  echo "install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "installing: ${missing[*]}"
apt_install "${missing[@]}"

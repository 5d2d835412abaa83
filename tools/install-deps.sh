#!/usr/bin/env bash
# Installs the Debian packages that building and testing the suite need, and only those missing.
# Everything it prints goes to standard error, so that `./run.sh prog > file` gets only the
# program's output.
set -eu
exec 1>&2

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
  lintian devscripts python3-debian   # the package's checks: lintian, hardening-check, DEP-5
)

# dpkg-query's Status is "want error state". A package whose triggers are still to run (as while
# another apt run is busy) is installed; only one absent, unpacked or half-installed is missing.
installed() {
  local status
  status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || return 1
  case ${status##* } in
    installed | triggers-pending | triggers-awaited) return 0 ;;
    *) return 1 ;;
  esac
}

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}" >&2
  echo "install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
lock_wait=(-o DPkg::Lock::Timeout=600)  # another apt run may hold the lock for a while
apt-get "${lock_wait[@]}" update -q
apt-get "${lock_wait[@]}" install -y -q --no-install-recommends "${missing[@]}" </dev/null

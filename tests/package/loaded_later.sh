# Sourced by package_test.sh and cross_test.sh: what the package must depend on beyond what
# dpkg-shlibdeps reads off its programs. Not run on its own.
# shellcheck shell=bash

# The Depends entries, one a line, sorted, of what the viewers load only when they need it:
# libpng and SDL_ttf as dpkg-shlibdeps names them for a program that links both, less what it
# names for one that links neither; and the font of explore mode's text.
# Usage: loaded_later_depends CXX WORK   (CXX the programs' compiler; DEB_HOST_ARCH, where set,
# their architecture)
loaded_later_depends() {
  local cxx=$1 work=$2/loaded_later
  rm -rf "$work" && mkdir -p "$work/debian" && touch "$work/debian/control"
  echo 'int main() { return 0; }' >"$work/probe.cpp"
  "$cxx" "$work/probe.cpp" -o "$work/neither" -Wl,--no-as-needed &&
    "$cxx" "$work/probe.cpp" -o "$work/both" -Wl,--no-as-needed -lpng16 -lSDL_ttf || return 1
  local probe
  for probe in both neither; do
    (cd "$work" && dpkg-shlibdeps -O "$work/$probe" 2>/dev/null) | sed -n 's/^shlibs:Depends=//p' |
      sed 's/, /\n/g' | sort >"$work/$probe.depends"
  done
  [ -s "$work/both.depends" ] || return 1
  { comm -23 "$work/both.depends" "$work/neither.depends"; echo fonts-dejavu-core; } | sort
}

# The entries of a Depends line, one a line, sorted.
depends_entries() {
  printf '%s\n' "${1//, /$'\n'}" | sort
}

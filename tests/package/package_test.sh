#!/usr/bin/env bash
# Checks the Debian package as dpkg and a user see it: made by cpack from the install rules,
# listed, unpacked into a folder and run from there.
# Usage: package_test.sh CHECK WORK BUILD SOURCE PACKAGE CPACK
#   CHECK    build (makes WORK/out/*.deb and unpacks it into WORK/root; the others need it),
#            contents, manual_pages, menu_entries, control, console_programs, viewers, lintian,
#            hardening, copyright, metainfo, icons or reproducible
#   WORK     a folder of the tests' own
#   BUILD    the build folder (its CPackConfig.cmake and bin/)
#   SOURCE   the source folder
#   PACKAGE  the package's name
#   CPACK    the cpack program
# Every fault found is reported on its own line; the status is 1 if there was any.
#
# The check_* functions are called by name (check_$check), which shellcheck cannot follow.
# shellcheck disable=SC2317
set -euo pipefail
exec </dev/null  # nothing started here may wait for input

check=$1 work=$2 build=$3 source=$4 package=$5 cpack=$6
source "$(dirname "$0")/loaded_later.sh"
root=$work/root
status=0
fail() {
  echo "package_test $check: $*" >&2
  status=1
}

programs=(trisum_view trigrid_view trisum_pairs triples_1000 triples_10000 triples_sorted)
viewers=(trisum_view trigrid_view)
# Program and the lines of its output that hold a colon: one per solution or triple.
console_lines=(
  "trisum_pairs 1"      # 99604 = T(323) + T(307) only
  "triples_1000 158"
  "triples_10000 1593"
  "triples_sorted 174"  # the 158 as generated, then the 16 up to hypotenuse 100
)
icon_sizes=(48x48 128x128)
# Pages the package holds as links to another page (the two listers share one).
page_links=("triples_10000 triples_1000")

deb() {
  local found=("$work"/out/*.deb)
  [[ ${#found[@]} -eq 1 && -f ${found[0]} ]] || { echo "no single package in $work/out" >&2; exit 1; }
  echo "${found[0]}"
}

# The AppStream id of a viewer, as its record in the source names it.
metainfo_id() {
  local prefix
  prefix=$(sed -n 's/^set(metainfo_id_prefix \(.*\))$/\1/p' "$source/packaging/CMakeLists.txt")
  echo "$prefix.$1"
}

# The pictures the README shows, as the paths its links name.
readme_pictures() {
  grep -o '](docs/[^)]*)' "$source/README.md" | sed 's/^](//; s/)$//' | sort -u
}

check_build() {
  rm -rf "$work"
  mkdir -p "$work/out"
  "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; return; }
  file=$(deb)
  local expected
  expected=$work/out/${package}_$(dpkg-deb -f "$file" Version)_$(dpkg --print-architecture).deb
  [ "$file" = "$expected" ] || fail "package file is $file, expected $expected"
  dpkg-deb -x "$file" "$root" || fail "dpkg-deb -x failed"
}

# Each entry of the listing as "mode owner path[ -> target]", directories apart.
check_contents() {
  local listing
  listing=$(dpkg-deb -c "$file" | awk '{ line = $1 " " $2 " " $6; if (NF > 6) line = line " " $7 " " $8; print line }')

  local expected=() p link
  for p in "${programs[@]}"; do expected+=("-rwxr-xr-x root/root ./usr/bin/$p"); done
  for p in "${programs[@]}"; do
    local target=
    for link in "${page_links[@]}"; do
      [ "${link%% *}" = "$p" ] && target=${link#* }
    done
    if [ -n "$target" ]; then
      expected+=("lrwxrwxrwx root/root ./usr/share/man/man1/$p.1.gz -> $target.1.gz")
    else
      expected+=("-rw-r--r-- root/root ./usr/share/man/man1/$p.1.gz")
    fi
  done
  for p in "${viewers[@]}"; do
    expected+=("-rw-r--r-- root/root ./usr/share/applications/$p.desktop")
    expected+=("-rw-r--r-- root/root ./usr/share/metainfo/$(metainfo_id "$p").metainfo.xml")
    local size
    for size in "${icon_sizes[@]}"; do
      expected+=("-rw-r--r-- root/root ./usr/share/icons/hicolor/$size/apps/$p.png")
    done
  done
  expected+=("-rw-r--r-- root/root ./usr/share/doc/$package/copyright")
  expected+=("-rw-r--r-- root/root ./usr/share/doc/$package/README.md")
  expected+=("-rw-r--r-- root/root ./usr/share/doc/$package/changelog.gz")
  expected+=("-rw-r--r-- root/root ./usr/share/lintian/overrides/$package")
  while read -r picture; do
    expected+=("-rw-r--r-- root/root ./usr/share/doc/$package/$picture")
  done < <(readme_pictures)

  # Nothing missing and nothing else: no headers, libraries, tests or build paths.
  local missing extra
  missing=$(comm -23 <(printf '%s\n' "${expected[@]}" | sort) <(grep -v '^d' <<<"$listing" | sort))
  extra=$(comm -13 <(printf '%s\n' "${expected[@]}" | sort) <(grep -v '^d' <<<"$listing" | sort))
  [ -z "$missing" ] || fail "missing or wrong: ${missing//$'\n'/; }"
  [ -z "$extra" ] || fail "not expected: ${extra//$'\n'/; }"
  local bad_dirs
  bad_dirs=$(grep '^d' <<<"$listing" | grep -v '^drwxr-xr-x root/root ./usr/' || true)
  [ -z "$bad_dirs" ] || fail "directories: ${bad_dirs//$'\n'/; }"
  local readme=$root/usr/share/doc/$package/README.md
  [ ! -f "$readme" ] || cmp -s "$source/README.md" "$readme" || fail "README.md differs from the source's"
}

# Every program's page, reached by its name as man finds it, renders without a warning on a
# UTF-8 terminal and a plain one, and names the program where apropos and whatis look.
check_manual_pages() {
  local p device
  for p in "${programs[@]}"; do
    local page=$root/usr/share/man/man1/$p.1.gz
    [ -f "$page" ] || { fail "$p: no page"; continue; }
    for device in utf8 ascii; do
      local warnings
      warnings=$(zcat "$page" | groff -man -ww -z -T"$device" 2>&1) || fail "$p: groff -T$device failed"
      [ -z "$warnings" ] || fail "$p: -T$device: ${warnings//$'\n'/; }"
    done
    grep -qF "\"$p - " <<<"$(lexgrog "$page")" || fail "$p: NAME section does not name it: $(lexgrog "$page" 2>&1)"
    local text heading
    text=$(zcat "$page" | groff -man -Tascii -P-cbou 2>/dev/null)
    for heading in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLE; do
      grep -qx "$heading" <<<"$text" || fail "$p: no $heading section"
    done
  done
}

check_menu_entries() {
  local v key
  for v in "${viewers[@]}"; do
    local entry=$root/usr/share/applications/$v.desktop
    [ -f "$entry" ] || { fail "$v: no menu entry"; continue; }
    local report
    report=$(desktop-file-validate "$entry" 2>&1) || fail "$v: desktop-file-validate failed"
    [ -z "$report" ] || fail "$v: ${report//$'\n'/; }"
    for key in Type=Application "Exec=$v" Terminal=false "Categories=Education;Math;"; do
      grep -qxF "$key" "$entry" || fail "$v: no line $key"
    done
    grep -qE '^Name=.+' "$entry" || fail "$v: no Name"
    grep -qE '^Comment=.+' "$entry" || fail "$v: no Comment"
    # The icon it names is in the package, in the hicolor theme's sizes, each of its size.
    grep -qxF "Icon=$v" "$entry" || fail "$v: no line Icon=$v"
    local size
    for size in "${icon_sizes[@]}"; do
      local icon=$root/usr/share/icons/hicolor/$size/apps/$v.png
      [ -f "$icon" ] || { fail "$v: no icon $size"; continue; }
      local found
      found=$(identify -format '%wx%h' "$icon" 2>&1) || true
      [ "$found" = "$size" ] || fail "$v: the $size icon is $found"
    done
    [ -x "$root/usr/bin/$v" ] || fail "$v: Exec names no program of the package"
  done
}

# The packages that building and testing need, from the install script's lists (not those the
# programs use as they run, which the package depends on too).
build_and_test_packages() {
  sed -n '/^\(run\|test\)_packages=(/,/^)/p' "$source/tools/install-deps.sh" |
    sed 's/#.*//; s/^[a-z_]*packages=(//; s/)//' | tr -s '[:blank:]' '[\n*]' | grep -v '^$'
}

check_control() {
  [ "$(dpkg-deb -f "$file" Package)" = "$package" ] || fail "Package is $(dpkg-deb -f "$file" Package)"
  [ "$(dpkg-deb -f "$file" Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong Architecture"
  grep -qE '^[^<]+ <[^@ ]+@[^> ]+>$' <<<"$(dpkg-deb -f "$file" Maintainer)" || fail "Maintainer is not 'name <address>'"
  [ -n "$(dpkg-deb -f "$file" Description | head -n 1)" ] || fail "no short Description"
  local long_lines
  long_lines=$(dpkg-deb -f "$file" Description | awk 'length > 80 { print NR }')
  [ -z "$long_lines" ] || fail "Description lines longer than 80 characters: ${long_lines//$'\n'/ }"

  # The changelog's newest entry is this version of this package.
  local changelog=$root/usr/share/doc/$package/changelog.gz
  if [ -f "$changelog" ]; then
    local field
    for field in "Source Package" "Version Version" "Maintainer Maintainer"; do
      local in_changelog in_control
      in_changelog=$(zcat "$changelog" | dpkg-parsechangelog -l - -S "${field% *}" 2>&1) || true
      in_control=$(dpkg-deb -f "$file" "${field#* }")
      [ "$in_changelog" = "$in_control" ] ||
        fail "changelog ${field% *} '$in_changelog' is not the package's ${field#* } '$in_control'"
    done
  else
    fail "no changelog"
  fi

  # Depends is what dpkg-shlibdeps finds the packaged programs need and what the viewers load
  # only when they need it, nothing more or less.
  local shlibdeps later cxx
  shlibdeps=$(shlibdeps_of "$root"/usr/bin/*) || fail "dpkg-shlibdeps failed: $shlibdeps"
  cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
  later=$(loaded_later_depends "$cxx" "$work") || fail "cannot tell what libpng and SDL_ttf need"
  [ "$(depends_entries "$(dpkg-deb -f "$file" Depends)")" = "$(sort -u <(depends_entries "$shlibdeps") <(echo "$later"))" ] ||
    fail "Depends is '$(dpkg-deb -f "$file" Depends)', dpkg-shlibdeps says '$shlibdeps' and the viewers load '${later//$'\n'/, }'"

  # Depends: "a (>= 1), b | c" as one name a line.
  local depends
  depends=$(dpkg-deb -f "$file" Depends | tr ',|' '[\n*]' | sed 's/(.*)//; s/ //g' | grep -v '^$' || true)
  grep -qxE 'libsdl1\.2debian|libsdl1\.2-compat(-shim)?' <<<"$depends" ||
    fail "no dependency on the SDL 1.2 runtime: $(dpkg-deb -f "$file" Depends)"
  grep -qxE 'libpng16-16(t64)?' <<<"$depends" ||
    fail "no dependency on the PNG runtime (the viewers' --save): $(dpkg-deb -f "$file" Depends)"
  grep -qxF libsdl-ttf2.0-0 <<<"$depends" ||
    fail "no dependency on SDL_ttf (explore mode's text): $(dpkg-deb -f "$file" Depends)"
  grep -qxF fonts-dejavu-core <<<"$depends" ||
    fail "no dependency on the font of explore mode's text: $(dpkg-deb -f "$file" Depends)"
  # The viewers read the keyboard and sleep on the X connection through Xlib.
  grep -qxF libx11-6 <<<"$depends" || fail "no dependency on Xlib: $(dpkg-deb -f "$file" Depends)"
  local name
  while read -r name; do
    [[ $name != *-dev ]] || fail "depends on a development package: $name"
    ! grep -qxF "$name" <<<"$(build_and_test_packages)" || fail "depends on a build or test package: $name"
  done <<<"$depends"
}

# What dpkg-shlibdeps says the programs given need, as a Depends line; it wants a source
# package's folder to run in. DEB_HOST_ARCH, where set, names the programs' architecture.
shlibdeps_of() {
  local tree=$work/shlibdeps
  rm -rf "$tree" && mkdir -p "$tree/debian" && touch "$tree/debian/control"
  (cd "$tree" && dpkg-shlibdeps -O "$@" 2>&1) | sed -n 's/^shlibs:Depends=//p;/dpkg-shlibdeps: error/p'
}

# Unpacked console programs print what the build's own print, with standard input at its end
# and no terminal.
check_console_programs() {
  local row
  for row in "${console_lines[@]}"; do
    local p=${row% *} lines=${row#* } where
    for where in built packaged; do
      local exe=$build/bin/$p
      [ "$where" = packaged ] && exe=$root/usr/bin/$p
      local rc=0
      timeout 60 setsid -w "$exe" >"$work/$p.$where.out" 2>"$work/$p.$where.err" || rc=$?
      [ "$rc" -eq 0 ] || fail "$p ($where): status $rc"
      [ ! -s "$work/$p.$where.err" ] || fail "$p ($where): standard error: $(head -c 300 "$work/$p.$where.err")"
    done
    cmp -s "$work/$p.built.out" "$work/$p.packaged.out" || fail "$p: packaged output differs from the built one"
    local found
    found=$(grep -c : "$work/$p.packaged.out" || true)
    [ "$found" -eq "$lines" ] || fail "$p: $found lines with a colon, expected $lines"
  done
  local size
  size=$(wc -c <"$work/trisum_pairs.packaged.out")
  [ "$size" -eq 1039 ] || fail "trisum_pairs: $size bytes, expected 1039"
}

# The unpacked viewers load their libraries and, with no display to reach, say so and fail.
check_viewers() {
  local v
  mkdir -p "$work/runtime" && chmod 700 "$work/runtime"  # no Wayland socket in it either
  for v in "${viewers[@]}"; do
    local rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
      timeout 60 "$root/usr/bin/$v" >"$work/$v.out" 2>"$work/$v.err" || rc=$?
    [ "$rc" -eq 1 ] || fail "$v: status $rc without a display, expected 1"
    grep -q "^$v: " "$work/$v.err" || fail "$v: no message starting with its name: $(head -c 300 "$work/$v.err")"
  done
}

# lintian, pedantic and with its informational tags, finds nothing; one tag is overridden, the
# spelling check's reading of triples_sorted's option name "upto", and without the override
# that one is all it finds.
check_lintian() {
  local report
  # As root lintian says that it would rather not run so; that is no tag.
  report=$(lintian --pedantic --display-info "$file" 2>&1 | grep -vx 'running with root privileges is not recommended!') ||
    true
  [ -z "$report" ] || fail "lintian: ${report//$'\n'/; }"
  local override='spelling-error-in-binary upto up to [usr/bin/triples_sorted]'
  report=$(lintian --pedantic --display-info --no-override "$file" 2>&1 |
    grep -vx 'running with root privileges is not recommended!') || true
  [ "$report" = "I: $package: $override" ] ||
    fail "lintian without the override: ${report//$'\n'/; }"
  local files overrides
  files=$(find "$root/usr/share/lintian" -type f -printf '%P\n' 2>/dev/null || true)
  [ "$files" = "overrides/$package" ] || fail "files in /usr/share/lintian: ${files//$'\n'/; }"
  overrides=$(grep -v '^#' "$root/usr/share/lintian/overrides/$package" 2>/dev/null || true)
  [ "$overrides" = "$override" ] || fail "the package overrides ${overrides//$'\n'/; }"
}

# Every program is a position-independent executable with read-only relocations bound at once,
# fortified, and carries no .comment section.
check_hardening() {
  local p line
  for p in "${programs[@]}"; do
    local exe=$root/usr/bin/$p report
    report=$(hardening-check "$exe" 2>&1) || true
    for line in "Position Independent Executable: yes" "Read-only relocations: yes" "Immediate binding: yes"; do
      grep -qF " $line" <<<"$report" || fail "$p: hardening-check does not say '$line': ${report//$'\n'/; }"
    done
    grep -qE ' Fortify Source functions: (yes|unknown, no protectable libc functions used)' <<<"$report" ||
      fail "$p: not fortified: $(grep Fortify <<<"$report")"
    ! grep -qF .comment <<<"$(readelf -S "$exe")" || fail "$p: has a .comment section"
  done
}

# The copyright file is machine-readable (DEP-5) and gives every file the project's licence,
# the MIT licence (Expat), with its text.
check_copyright() {
  local copyright=$root/usr/share/doc/$package/copyright
  [ -f "$copyright" ] || { fail "no copyright file"; return; }
  local report
  # Debian's own python, which python3-debian extends (not one a user put first in PATH).
  report=$(/usr/bin/python3 - "$copyright" <<'PY' 2>&1
import sys
from debian import copyright as dep5
with open(sys.argv[1], encoding="utf-8") as f:
    c = dep5.Copyright(f, strict=True)
files = list(c.all_files_paragraphs())
assert files and files[0].files == ("*",), "no Files: * paragraph"
for p in files:
    assert p.license.synopsis == "Expat", "licence of %s is %s" % (p.files, p.license.synopsis)
    assert p.copyright, "no Copyright for %s" % (p.files,)
texts = [p.license for p in c.all_license_paragraphs()] + [p.license for p in files]
assert any("Permission is hereby granted" in (l.text or "") for l in texts), "no licence text"
PY
  ) || fail "copyright: ${report//$'\n'/; }"
  local holder
  holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
  if [ -z "$holder" ] || ! grep -qxF "Copyright: $holder" "$copyright"; then
    fail "copyright does not name the holder that LICENSE names ('$holder')"
  fi
}

# Each viewer's AppStream record validates, and names its menu entry, its program and the
# package's version.
check_metainfo() {
  local v
  for v in "${viewers[@]}"; do
    local id metainfo
    id=$(metainfo_id "$v")
    metainfo=$root/usr/share/metainfo/$id.metainfo.xml
    [ -f "$metainfo" ] || { fail "$v: no $id.metainfo.xml"; continue; }
    local report
    report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "$v: appstreamcli validate failed: ${report//$'\n'/; }"
    ! grep -qE '^[EW]: ' <<<"$report" || fail "$v: ${report//$'\n'/; }"
    local text
    for text in "<id>$id</id>" "<launchable type=\"desktop-id\">$v.desktop</launchable>" \
      "<binary>$v</binary>" "<release version=\"$(dpkg-deb -f "$file" Version)\"" \
      "<project_license>MIT</project_license>" '<content_rating type="oars-1.1"'; do
      grep -qF "$text" "$metainfo" || fail "$v: metainfo has no $text"
    done
    [ -f "$root/usr/share/applications/$v.desktop" ] || fail "$v: its launchable is not in the package"
  done
}

# The icon files are what the viewers' own painting makes now (tools/make-icons.sh remakes them).
check_icons() {
  local painted=$work/icons
  rm -rf "$painted" && mkdir -p "$painted"
  "$build/packaging/write_icons" "$painted" || { fail "write_icons failed"; return; }
  local v size
  for v in "${viewers[@]}"; do
    for size in "${icon_sizes[@]}"; do
      local png=$source/packaging/icons/$size/$v.png
      convert "$png" -depth 8 ppm:"$work/icon.ppm" || { fail "cannot read $png"; continue; }
      cmp -s "$work/icon.ppm" "$painted/$size/apps/$v.ppm" ||
        fail "$png is not what $v paints now: run tools/make-icons.sh"
    done
  done
}

# The same commit built in another folder, later, makes the same package byte for byte, also
# under another user's settings: a group-writable umask, another time zone and language.
check_reproducible() {
  if ! command -v git >/dev/null || ! git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    echo "SKIPPED: the second build copies the source with git, and $source is no git work tree"
    return
  fi
  local copy=$work/elsewhere/source build_type
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
  rm -rf "$work/elsewhere"
  (
    umask 0002
    export TZ=Pacific/Chatham LC_ALL=C.UTF-8 LANG=C.UTF-8
    mkdir -p "$copy" &&
      (cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
      tar --no-same-permissions -xf - -C "$copy" &&
      cmake -S "$copy" -B "$copy/build" -DCMAKE_BUILD_TYPE="$build_type" -DBUILD_TESTING=OFF \
        -DSUITE_BUILD_BENCH=OFF &&
      cmake --build "$copy/build" --parallel "$(nproc)" &&
      "$cpack" -G DEB --config "$copy/build/CPackConfig.cmake" -B "$work/elsewhere/out"
  ) >"$work/elsewhere.log" 2>&1 ||
    { tail -n 30 "$work/elsewhere.log" >&2; fail "the second build failed"; return; }
  local again=("$work"/elsewhere/out/*.deb)
  cmp "$file" "${again[0]}" || fail "the package built in $copy differs from $file"
}

case $check in
  build) check_build ;;
  contents | manual_pages | menu_entries | control | console_programs | viewers | lintian | \
    hardening | copyright | metainfo | icons | reproducible)
    file=$(deb)
    "check_$check"
    ;;
  *) echo "package_test: unknown check: $check" >&2; exit 2 ;;
esac
exit "$status"

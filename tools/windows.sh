#!/usr/bin/env bash
# Builds the suite for 64-bit Windows with mingw-w64, checks it under wine and makes
# build-windows/trisum-suite-<version>-win64.zip: tools/windows.sh
#
# Everything lands in build-windows/: an apt configuration of its own that fetches Debian's
# source packages of SDL 1.2, zlib, libpng, FreeType and SDL_ttf (the system's apt sources stay
# untouched), those libraries and GoogleTest built for Windows (prefix/), the suite (suite/), a
# wine prefix (wine/) and the zip. A second run rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
out=$source/build-windows
host=x86_64-w64-mingw32
jobs=$(nproc)

say() { echo "windows.sh: $*"; }

# ---- Debian packages: only those missing, as tools/install-deps.sh does --------------------
packages=(
  g++-mingw-w64-x86-64-posix   # the cross compiler, with C++ threads
  wine wine64                  # runs the Windows programs and their tests
  dpkg-dev                     # dpkg-source, which unpacks the source packages
  cmake xvfb xdotool           # the build, and the window test under wine
  fonts-dejavu-core            # the status area's font, shipped in the zip
)
source "$source/tools/packages.sh"
find_missing "${packages[@]}"
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "windows.sh: missing packages: ${missing[*]}" >&2
    echo "install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  say "installing: ${missing[*]}"
  apt_install "${missing[@]}"
fi

version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' packaging/changelog)
mkdir -p "$out"
prefix=$out/prefix
sources=$out/src
mkdir -p "$prefix" "$sources"

# ---- Source packages through an apt configuration kept in build-windows/apt ---------------
apt_dir=$out/apt
fetch_source() {  # package: unpacks its newest source into $sources/<package>-<version>/
  local package=$1
  if [ -z "$(source_dir "$package")" ]; then
    if [ ! -f "$apt_dir/updated" ]; then
      local codename
      codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
      mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,parts}
      echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "${DEBIAN_MIRROR:-http://deb.debian.org/debian} $codename main" >"$apt_dir/sources.list"
      own_apt update -q >&2
      touch "$apt_dir/updated"
    fi
    (cd "$sources" && own_apt source -q "$package" >&2)
  fi
}
own_apt() {
  apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts" \
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
    -o APT::Sandbox::User=root "$@"
}
source_dir() { compgen -G "$sources/$1-[0-9]*/" | head -n 1; }

start=$SECONDS
cross_env=("CC=$host-gcc-posix" "CXX=$host-g++-posix" "AR=$host-ar" "RANLIB=$host-ranlib"
           "RC=$host-windres" "WINDRES=$host-windres" "STRIP=$host-strip")

# SDL 1.2.15 as a DLL; its messages go to the console, not to stdout.txt beside the program.
if [ ! -f "$prefix/bin/SDL.dll" ]; then
  fetch_source libsdl1.2
  dir=$(source_dir libsdl1.2)
  say "building SDL 1.2 from $(basename "$dir")"
  (cd "$dir" && env "${cross_env[@]}" ./configure -q --host=$host --prefix="$prefix" \
      --disable-stdio-redirect --disable-static --enable-shared >&2 &&
   make -s -j"$jobs" >&2 && make -s install >&2)
fi

# zlib and libpng as static libraries, so --save needs no further DLL.
if [ ! -f "$prefix/lib/libz.a" ]; then
  fetch_source zlib
  dir=$(source_dir zlib)
  say "building zlib from $(basename "$dir")"
  # The dfsg source has no Windows makefile, and its configure script turns mingw away; the
  # library is just its C files.
  (cd "$dir" && rm -rf windows-objects && mkdir windows-objects &&
   for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
            inftrees trees uncompr zutil; do
     $host-gcc-posix -O2 -c $c.c -o windows-objects/$c.o || exit 1
   done &&
   $host-ar rcs "$prefix/lib/libz.a" windows-objects/*.o &&
   mkdir -p "$prefix/include" && cp zlib.h zconf.h "$prefix/include/")
fi
if [ ! -f "$prefix/lib/libpng16.a" ]; then
  fetch_source libpng1.6
  dir=$(source_dir libpng1.6)
  say "building libpng from $(basename "$dir")"
  (cd "$dir" && env "${cross_env[@]}" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
      ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static >&2 &&
   make -s -j"$jobs" >&2 && make -s install >&2)
fi

# FreeType and SDL_ttf as static libraries, for the status area's text in explore mode. FreeType
# uses none of the libraries it can for other formats but zlib, the one libpng's zlib above: its
# own copy would define the same functions again at the link.
if [ ! -f "$prefix/lib/libfreetype.a" ]; then
  fetch_source freetype
  dir=$(source_dir freetype)
  say "building FreeType from $(basename "$dir")"
  (cd "$dir" && env "${cross_env[@]}" ZLIB_CFLAGS="-I$prefix/include" \
      ZLIB_LIBS="-L$prefix/lib -lz" ./configure -q --host=$host --prefix="$prefix" \
      --disable-shared --enable-static --enable-freetype-config --with-zlib=yes --with-bzip2=no \
      --with-png=no --with-harfbuzz=no --with-brotli=no --with-librsvg=no >&2 &&
   make -s -j"$jobs" >&2 && make -s install >&2)
fi
if [ ! -f "$prefix/lib/libSDL_ttf.a" ]; then
  fetch_source sdl-ttf2.0
  dir=$(source_dir sdl-ttf2.0)
  say "building SDL_ttf from $(basename "$dir")"
  # Its configure script is upstream's, which asks freetype-config, and that asks pkg-config:
  # of the prefix's libraries only. DECLSPEC empty: SDL's headers would mark SDL_ttf's functions
  # for export, and every program linking it would export them.
  (cd "$dir" && env "${cross_env[@]}" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
      CFLAGS="-O2 -DDECLSPEC=" \
      ./configure -q --host=$host --prefix="$prefix" --with-sdl-prefix="$prefix" \
      --with-freetype-prefix="$prefix" --disable-shared --enable-static >&2 &&
   make -s -j"$jobs" libSDL_ttf.la >&2 &&
   make -s install-libLTLIBRARIES install-libSDL_ttfincludeHEADERS >&2)
fi

toolchain=$source/cmake/mingw-w64-x86_64.cmake

# ---- What LICENSE.txt says of the libraries: version, licence, the source they came from ----
# Debian's version of a source package, and where it stays to be had (the LGPL asks that SDL's
# source can be had by whoever gets SDL.dll).
debian_version() { dpkg-parsechangelog -l "$(source_dir "$1")debian/changelog" -S Version; }
debian_pool() {  # the pool folder of a source package: libs/libsdl1.2, libp/libpng1.6, z/zlib
  case $1 in
    lib*) echo "${1:0:4}/$1" ;;
    *) echo "${1:0:1}/$1" ;;
  esac
}
source_lines() {  # package: the lines naming its source package and where it is
  local version
  version=$(debian_version "$1")
  echo "  Debian's source package $1, version $version, as Debian ships it:"
  echo "    https://snapshot.debian.org/package/$1/${version/:/%3A}/"
  echo "    https://deb.debian.org/debian/pool/main/$(debian_pool "$1")/"
}
title() { printf '%s\n%s\n\n' "$1" "$(printf '%s' "$1" | tr -c '\n' '=')"; }
header_value() { sed -n "s/^#define $2[[:space:]]*//p" "$prefix/include/$1" | tr -d '"' | head -n 1; }
sdl_header=SDL/SDL_version.h
sdl_version=$(header_value $sdl_header SDL_MAJOR_VERSION).$(header_value $sdl_header SDL_MINOR_VERSION)
sdl_version=$sdl_version.$(header_value $sdl_header SDL_PATCHLEVEL)
png_version=$(header_value png.h PNG_LIBPNG_VER_STRING)
zlib_version=$(header_value zlib.h ZLIB_VERSION)
ttf_header=SDL/SDL_ttf.h
ttf_version=$(header_value $ttf_header SDL_TTF_MAJOR_VERSION).$(header_value $ttf_header SDL_TTF_MINOR_VERSION)
ttf_version=$ttf_version.$(header_value $ttf_header SDL_TTF_PATCHLEVEL)
ft_header=freetype2/freetype/freetype.h
ft_version=$(header_value $ft_header FREETYPE_MAJOR).$(header_value $ft_header FREETYPE_MINOR)
ft_version=$ft_version.$(header_value $ft_header FREETYPE_PATCH)
# The FreeType License asks for its credit line with the year of the version used.
ft_year=$(sed -n 's/^ \* Copyright (C) [0-9]*-\([0-9]*\) by$/\1/p' "$prefix/include/$ft_header")
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
font_version=$(dpkg-query -W -f='${Version}' fonts-dejavu-core)
notices=$out/third-party-notices.txt
{
  title "Libraries in this zip"
  cat <<NOTICES
SDL.dll is SDL (Simple DirectMedia Layer) $sdl_version, under the GNU Lesser General Public
License version 2.1 (below). Its own version information says 1.2.14.0, which SDL
$sdl_version's sources left as it was. Built as it is, from
$(source_lines libsdl1.2)
  and upstream: https://www.libsdl.org/release/SDL-$sdl_version.tar.gz
The programs load SDL.dll from their folder: another build of SDL 1.2 put in its place is
used instead.

The two viewers have libpng $png_version and zlib $zlib_version built in, for --save.
libpng $png_version is under the PNG Reference Library License version 2, built from
$(source_lines libpng1.6)
zlib $zlib_version is under the zlib License, built from
$(source_lines zlib)
Both licences follow below.

They also have SDL_ttf $ttf_version and FreeType $ft_version built in, for the text of explore
mode's status area. SDL_ttf $ttf_version is under the zlib License, built from
$(source_lines sdl-ttf2.0)
FreeType $ft_version is under the FreeType License (the FTL; FreeType's other choice, the GNU
GPL version 2, is not taken), built from
$(source_lines freetype)
Portions of this software are copyright (C) $ft_year The FreeType Project
(www.freetype.org). All rights reserved.
Both licences follow below.

DejaVuSansMono.ttf is the font DejaVu Sans Mono, of the DejaVu fonts
(https://dejavu-fonts.github.io/), as Debian's package fonts-dejavu-core, version
$font_version, ships it: Bitstream Vera's font licence, with DejaVu's changes in the public
domain, as that package lists it below.

Every program has the compiler's runtime built in: GCC's libstdc++ and libgcc, under the GNU
General Public License version 3 with the GCC Runtime Library Exception, which asks nothing of
programs compiled with GCC, and the mingw-w64 runtime (its C runtime, getopt and
winpthreads), whose licences follow at the end as Debian's package mingw-w64-common lists
them.


NOTICES
  title "SDL $sdl_version: GNU Lesser General Public License version 2.1"
  cat "$(source_dir libsdl1.2)COPYING"
  printf '\n\n'
  title "libpng $png_version: PNG Reference Library License version 2"
  cat "$(source_dir libpng1.6)LICENSE"
  printf '\n\n'
  title "zlib $zlib_version: zlib License"
  cat "$(source_dir zlib)LICENSE"
  printf '\n\n'
  title "SDL_ttf $ttf_version: zlib License"
  cat "$(source_dir sdl-ttf2.0)COPYING"
  printf '\n\n'
  title "FreeType $ft_version: the FreeType License"
  cat "$(source_dir freetype)docs/FTL.TXT"
  printf '\n\n'
  title "The DejaVu fonts, as Debian's package fonts-dejavu-core lists their licence"
  cat /usr/share/doc/fonts-dejavu-core/copyright
  printf '\n\n'
  title "The mingw-w64 runtime, as Debian lists its licences"
  cat /usr/share/doc/mingw-w64-common/copyright
} >"$notices.new"
mv "$notices.new" "$notices"

# GoogleTest from Debian's own source of it, for the unit tests under wine.
if [ ! -f "$prefix/lib/libgtest.a" ]; then
  say "building GoogleTest from /usr/src/googletest"
  cmake -S /usr/src/googletest -B "$out/googletest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF >&2
  cmake --build "$out/googletest" --parallel "$jobs" >&2
  cmake --install "$out/googletest" >&2
fi
say "libraries ready ($((SECONDS - start)) s)"

# ---- The suite ------------------------------------------------------------------------------
start=$SECONDS
suite=$out/suite
suite_flags=()  # SUITE_WARNINGS_AS_ERRORS=ON (as CI sets it) makes the build fail on a warning
[ -z "${SUITE_WARNINGS_AS_ERRORS:-}" ] ||
  suite_flags+=("-DSUITE_WARNINGS_AS_ERRORS=$SUITE_WARNINGS_AS_ERRORS")
cmake -S . -B "$suite" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DSUITE_WINE_PREFIX="$out/wine" \
  -DSUITE_WINDOWS_NOTICES="$notices" -DSUITE_WINDOWS_FONT="$font" "${suite_flags[@]}" >&2
cmake --build "$suite" --parallel "$jobs" >&2
say "suite built ($((SECONDS - start)) s)"

# ---- Wine: one prefix per build folder, made once ---------------------------------------------
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  start=$SECONDS
  say "making the wine prefix in $WINEPREFIX"
  env -u DISPLAY timeout -k 10 300 wine wineboot --init </dev/null >&2
  timeout -k 10 120 wineserver --wait
  say "wine prefix ready ($((SECONDS - start)) s)"
fi

# ---- The checks: unit tests under wine, then the programs under wine from Linux -------------
start=$SECONDS
ctest --test-dir "$suite" --output-on-failure --parallel "$jobs" --timeout 300
linux=${LINUX_BUILD:-$source/build}
# Configured again: a build made before mingw-w64 and wine were installed has no wine tests yet,
# and one that ./run.sh made has no tests at all.
if [ -f "$linux/CMakeCache.txt" ]; then
  cmake "$linux" -DBUILD_TESTING=ON >&2
else
  cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$linux" --parallel "$jobs" --target windows_console_tests windows_window_tests >&2
ctest --test-dir "$linux" --output-on-failure --parallel "$jobs" --timeout 300 -R '^windows\.'
say "checks done ($((SECONDS - start)) s)"

# ---- The zip --------------------------------------------------------------------------------
# The six programs, the two explore launchers, SDL.dll, the font, README-windows.txt with the
# viewers' pictures, and LICENSE.txt.
stage=$out/trisum-suite-$version-win64
rm -rf "$stage"
cmake --install "$suite" --prefix "$stage" --strip >&2
$host-strip --strip-unneeded "$stage/SDL.dll"
zip=$out/trisum-suite-$version-win64.zip
rm -f "$zip"
(cd "$out" && find "$(basename "$stage")" -type f | LC_ALL=C sort >zip-files.txt &&
 cmake -E tar cf "$zip" --format=zip --files-from=zip-files.txt && rm zip-files.txt)
tests/windows/zip_check.sh "$zip" "$out/wine" "$prefix"
timeout -k 5 30 wineserver -k 2>/dev/null || true  # nothing of this run stays behind
say "made $zip"

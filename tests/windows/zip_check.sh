#!/usr/bin/env bash
# Checks the Windows zip from outside: tests/windows/zip_check.sh ZIP PREFIX LIBRARIES
# It holds one folder with the six programs, the two explore launchers, SDL.dll, the font
# (Debian's DejaVuSansMono.ttf as it is), README-windows.txt with the viewers' pictures and
# LICENSE.txt, both text files with Windows' line ends, the licence naming SDL, libpng, zlib,
# SDL_ttf and FreeType as built (their headers in LIBRARIES/include) and where their source is,
# and the font's; the programs need no DLL beyond SDL.dll and Windows' own (the C++ runtime is
# linked in); and triples_1000.exe and a launcher unpacked from it run under wine (in the wine
# prefix PREFIX).
set -euo pipefail
zip=$1
prefix=$2
libraries=$3
here=$(cd "$(dirname "$0")" && pwd)
folder=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "zip_check.sh: $*" >&2; exit 1; }

(cd "$work" && cmake -E tar xf "$zip")
expected=("$folder/DejaVuSansMono.ttf" "$folder/LICENSE.txt" "$folder/README-windows.txt"
  "$folder/SDL.dll"
  "$folder/docs/explore.png" "$folder/docs/trigrid_view.png" "$folder/docs/trisum_view-1.png"
  "$folder/docs/trisum_view-2.png"
  "$folder/trigrid_view explore.exe" "$folder/trigrid_view.exe"
  "$folder/triples_1000.exe" "$folder/triples_10000.exe"
  "$folder/triples_sorted.exe" "$folder/trisum_pairs.exe"
  "$folder/trisum_view explore.exe" "$folder/trisum_view.exe")
actual=$(cd "$work" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$actual" = "${expected[*]} " ] || fail "the zip holds: $actual"

for text in README-windows.txt LICENSE.txt; do
  file=$work/$folder/$text
  lines=$(tr -cd '\n' <"$file" | wc -c)
  crlf=$(grep -c $'\r$' "$file" || true)
  [[ $lines -gt 10 && $lines = "$crlf" ]] ||
    fail "$text: $crlf of its $lines lines end in CR LF"
done
grep -q 'trisum_view --save DIR writes DIR\\trisum_view-1.png' "$work/$folder/README-windows.txt" ||
  fail "README-windows.txt does not say where --save writes"
for launcher in "trisum_view explore.exe" "trigrid_view explore.exe"; do
  grep -qF "$launcher" "$work/$folder/README-windows.txt" ||
    fail "README-windows.txt does not name $launcher"
done
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
cmp -s "$font" "$work/$folder/DejaVuSansMono.ttf" || fail "DejaVuSansMono.ttf is not $font"

# Each library as its header names it, with its licence and its Debian source package.
header_value() { sed -n "s/^#define $2[[:space:]]*//p" "$libraries/include/$1" | tr -d '"' | head -n 1; }
sdl=$(header_value SDL/SDL_version.h SDL_MAJOR_VERSION).$(header_value SDL/SDL_version.h SDL_MINOR_VERSION)
sdl=$sdl.$(header_value SDL/SDL_version.h SDL_PATCHLEVEL)
ttf=$(header_value SDL/SDL_ttf.h SDL_TTF_MAJOR_VERSION).$(header_value SDL/SDL_ttf.h SDL_TTF_MINOR_VERSION)
ttf=$ttf.$(header_value SDL/SDL_ttf.h SDL_TTF_PATCHLEVEL)
ft_header=freetype2/freetype/freetype.h
ft=$(header_value $ft_header FREETYPE_MAJOR).$(header_value $ft_header FREETYPE_MINOR)
ft=$ft.$(header_value $ft_header FREETYPE_PATCH)
licence=$(tr -d '\r' <"$work/$folder/LICENSE.txt")
for wanted in "MIT License" "$(grep -m 1 '^Copyright ' "$here/../../LICENSE")" \
    "SDL (Simple DirectMedia Layer) $sdl" "GNU LESSER GENERAL PUBLIC LICENSE" \
    "https://snapshot.debian.org/package/libsdl1.2/" \
    "libpng $(header_value png.h PNG_LIBPNG_VER_STRING)" "PNG Reference Library License version 2" \
    "https://snapshot.debian.org/package/libpng1.6/" \
    "zlib $(header_value zlib.h ZLIB_VERSION)" "Jean-loup Gailly and Mark Adler" \
    "https://snapshot.debian.org/package/zlib/" \
    "SDL_ttf $ttf is under the zlib License" "https://snapshot.debian.org/package/sdl-ttf2.0/" \
    "FreeType $ft is under the FreeType License" "The FreeType Project LICENSE" \
    "Portions of this software are copyright (C) 20" "https://snapshot.debian.org/package/freetype/" \
    "DejaVu Sans Mono" "fonts-dejavu-core" "Bitstream Vera" "DejaVu changes are in public domain" \
    "winpthreads"; do
  grep -qF -- "$wanted" <<<"$licence" || fail "LICENSE.txt does not name '$wanted'"
done

for exe in "$work/$folder"/*.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | LC_ALL=C sort |
         tr '\n' ' ')
  for dll in $dlls; do
    case $dll in
      KERNEL32.dll | USER32.dll | msvcrt.dll | SDL.dll) ;;  # Windows' own, and SDL
      *) fail "$(basename "$exe") needs $dll" ;;
    esac
  done
done

"$here/wine_run.sh" "$prefix" "$work/$folder/triples_1000.exe" </dev/null >"$work/out.txt"
lines=$(tr -cd '\n' <"$work/out.txt" | wc -c)
crlf=$(grep -c $'\r$' "$work/out.txt" || true)
[[ $lines = 158 && $crlf = 158 ]] ||
  fail "triples_1000.exe from the zip wrote $lines lines, $crlf of them ending in CR LF"
# The launcher finds its viewer beside it and hands it its arguments, output and status.
"$here/wine_run.sh" "$prefix" "$work/$folder/trigrid_view explore.exe" --version </dev/null \
  >"$work/out.txt" || fail "trigrid_view explore.exe --version failed"
head -n 1 "$work/out.txt" | grep -q '^trigrid_view ' ||
  fail "trigrid_view explore.exe --version wrote: $(head -c 200 "$work/out.txt")"
echo "zip_check.sh: $(basename "$zip") holds what it should, and its programs run"

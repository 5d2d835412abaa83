#!/usr/bin/env bash
# A cross build for arm64 from a copy of the source, as a fresh clone would make it: configured
# with cmake/aarch64-linux-gnu.cmake against Debian's multiarch arm64 libraries and no emulator,
# as a distribution's builder has none, every target built (nothing of the target may run
# then: the tests are listed when they run) and packaged; then the console programs run under
# qemu-aarch64-static against the native build's output, and the unit tests with qemu as the
# build's emulator.
# Usage: cross_test.sh SOURCE WORK BUILD
#   SOURCE the source folder; WORK a folder of the test's own; BUILD the native build folder
# Skips (the first line says why, status 0) where the cross tools or libraries are missing.
set -euo pipefail
exec </dev/null
source=$1 work=$2 build=$3
arch=arm64 triplet=aarch64-linux-gnu
source "$(dirname "$0")/loaded_later.sh"
status=0
fail() {
  echo "cross_test: $*" >&2
  status=1
}

missing=()
command -v "$triplet-g++" >/dev/null || missing+=("$triplet-g++")
command -v qemu-aarch64-static >/dev/null || missing+=(qemu-aarch64-static)
for lib in libSDL.so libSDL_ttf.so libX11.so libgtest.a; do
  [ -e "/usr/lib/$triplet/$lib" ] || missing+=("$lib for $arch")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: no cross build for $arch without ${missing[*]} (tools/install-cross-deps.sh $arch installs them)"
  exit 0
fi

rm -rf "$work" && mkdir -p "$work/source"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -)
else
  tar -C "$source" --exclude='./build*' -cf - .
fi | tar -xf - -C "$work/source" || { echo "cross_test: cannot copy the source" >&2; exit 1; }

cross=$work/source/build-$arch
# QEMU_AARCH64 set to not found: the toolchain file then names no emulator.
if ! { cmake -S "$work/source" -B "$cross" --toolchain "$work/source/cmake/$triplet.cmake" \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEMU_AARCH64=QEMU_AARCH64-NOTFOUND &&
       cmake --build "$cross" --parallel "$(nproc)" &&
       cmake --build "$cross" --target package; } >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  echo "cross_test: the cross build without an emulator failed (log: $work/build.log)" >&2
  exit 1
fi
# A test program run to list its tests leaves its list beside it; where binfmt_misc runs arm64
# programs unasked, such a run would not fail the build, but the list would be there.
listed=$(find "$cross" -name '*_tests.cmake' -print -quit)
[ -z "$listed" ] || fail "the build ran test programs of the target to list their tests: $listed"

version=$(dpkg-parsechangelog -l "$source/packaging/changelog" -S Version)
file=$cross/trisum-suite_${version}_$arch.deb
[ -f "$file" ] || { fail "no $file: $(ls "$cross"/*.deb 2>&1)"; exit 1; }
[ "$(dpkg-deb -f "$file" Architecture)" = "$arch" ] || fail "Architecture is $(dpkg-deb -f "$file" Architecture)"
grep -q 'ARM aarch64' <<<"$(file "$cross/bin/trisum_pairs")" || fail "the programs are not built for $arch"

# Depends as dpkg-shlibdeps finds it for the arm64 programs, with what they load only when they
# need it, and on arm64's own packages.
root=$work/root
dpkg-deb -x "$file" "$root"
mkdir -p "$work/shlibs/debian" && touch "$work/shlibs/debian/control"
expected=$(cd "$work/shlibs" && DEB_HOST_ARCH=$arch dpkg-shlibdeps -O "$root"/usr/bin/* 2>&1 | sed -n 's/^shlibs:Depends=//p') ||
  true  # a failed dpkg-shlibdeps leaves it empty, which the next check reports
later=$(DEB_HOST_ARCH=$arch loaded_later_depends "$triplet-g++" "$work") || later=""
[[ -n $expected && -n $later &&
  $(depends_entries "$(dpkg-deb -f "$file" Depends)") = $(sort -u <(depends_entries "$expected") <(echo "$later")) ]] ||
  fail "Depends is '$(dpkg-deb -f "$file" Depends)', dpkg-shlibdeps for $arch says '$expected' and the viewers load '${later//$'\n'/, }'"
grep -q 'libc6 (>= ' <<<"$expected" || fail "no dependency on libc6: $expected"

# The console programs print the same bytes as the native ones.
for p in trisum_pairs triples_1000 triples_10000 triples_sorted; do
  rc=0
  timeout 120 qemu-aarch64-static "$root/usr/bin/$p" >"$work/$p.$arch.out" 2>"$work/$p.$arch.err" || rc=$?
  [ "$rc" -eq 0 ] || fail "$p under qemu: status $rc: $(head -c 300 "$work/$p.$arch.err")"
  timeout 60 "$build/bin/$p" >"$work/$p.native.out" 2>/dev/null || fail "$p (native): status $?"
  cmp -s "$work/$p.native.out" "$work/$p.$arch.out" || fail "$p: arm64 output differs from the native one"
done
[ "$(wc -c <"$work/trisum_pairs.$arch.out")" -eq 1039 ] || fail "trisum_pairs under qemu: not 1039 bytes"

# The unit tests, listed now by running the arm64 test programs through the toolchain's emulator.
cmake "$cross" -DQEMU_AARCH64="$(command -v qemu-aarch64-static)" >>"$work/build.log" 2>&1 ||
  fail "cannot configure the cross build with qemu as its emulator (log: $work/build.log)"
ctest --test-dir "$cross" -R '^(grid|pattern|canvas|desktop|explore|command_line|status_area)\.' -E 'Program\.' --timeout 120 \
  >"$work/ctest.log" 2>&1 || { tail -n 30 "$work/ctest.log" >&2; fail "arm64 unit tests failed"; }
grep -qE '100% tests passed, 0 tests failed out of [1-9]' "$work/ctest.log" ||
  fail "no arm64 unit test ran: $(tail -n 5 "$work/ctest.log")"
exit "$status"

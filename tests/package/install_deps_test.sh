#!/usr/bin/env bash
# The install scripts (tools/install-deps.sh, tools/install-cross-deps.sh) against stand-ins for
# dpkg-query, dpkg, id and apt-get: which dpkg statuses count as installed, that apt waits for
# the dpkg lock, that nothing reaches standard output, and that ./run.sh asks for what building
# and running need while ./test.sh adds the test tools.
# Usage: install_deps_test.sh SOURCE WORK
set -euo pipefail
exec </dev/null
source=$1 work=$2
status=0
fail() {
  echo "install_deps_test: $*" >&2
  status=1
}

rm -rf "$work" && mkdir -p "$work/bin"
# dpkg-query -W -f='${Status}' NAME prints $FAKE_STATUS for every package; an empty one is a
# package dpkg does not know (status 1, as dpkg-query has then).
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
[ -n "$FAKE_STATUS" ] || { echo "dpkg-query: no packages found matching $4" >&2; exit 1; }
printf '%s' "$FAKE_STATUS"
STUB
cat >"$work/bin/id" <<'STUB'
#!/bin/sh
echo "$FAKE_UID"
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$FAKE_LOG"
echo "Reading package lists... Done"  # apt's chatter, on its standard output
STUB
cat >"$work/bin/dpkg" <<'STUB'
#!/bin/sh
case $1 in
  --print-foreign-architectures) echo arm64 ;;
  *) echo "dpkg $*" >>"$FAKE_LOG" ;;
esac
STUB
chmod +x "$work"/bin/*

# dpkg-query's "want error state", and whether the package is there to use.
statuses=(
  "install ok installed|installed"
  "install ok triggers-pending|installed"   # another apt run has yet to run its triggers
  "install ok triggers-awaited|installed"
  "hold ok installed|installed"
  "deinstall ok installed|installed"        # marked for removal, still there
  "install ok unpacked|missing"
  "install ok half-configured|missing"
  "install reinstreq half-installed|missing"
  "deinstall ok config-files|missing"
  "unknown ok not-installed|missing"
  "|missing"                                # dpkg has never heard of it
)
scripts=(install-deps.sh "install-deps.sh run" "install-deps.sh test" "install-cross-deps.sh arm64")

run() {  # run UID STATUS SCRIPT [ARG]: the status, with standard output and error in files
  local uid=$1 fake=$2 script=$3
  shift 3
  : >"$work/log"
  env PATH="$work/bin:$PATH" FAKE_UID="$uid" FAKE_STATUS="$fake" FAKE_LOG="$work/log" \
    "$source/tools/$script" "$@" >"$work/out" 2>"$work/err"
}

for script in "${scripts[@]}"; do
  read -ra words <<<"$script"  # the script's name and its argument
  for row in "${statuses[@]}"; do
    fake=${row%|*} expected=${row#*|}
    rc=0
    run 1000 "$fake" "${words[@]}" || rc=$?
    case $expected in
      installed)
        [ "$rc" -eq 0 ] || fail "$script, '$fake': status $rc, expected 0: $(head -c 300 "$work/err")"
        [ ! -s "$work/err" ] || fail "$script, '$fake': printed $(head -c 300 "$work/err")"
        ;;
      missing)
        [ "$rc" -eq 1 ] || fail "$script, '$fake': status $rc as a user, expected 1"
        grep -q '^missing packages: ' "$work/err" || fail "$script, '$fake': no list of missing packages"
        ;;
    esac
    [ ! -s "$work/out" ] || fail "$script, '$fake': standard output: $(head -c 300 "$work/out")"
  done

  # As root, the missing packages are installed by an apt that waits for the lock, and apt's
  # own text goes to standard error too.
  rc=0
  run 0 "install ok half-configured" "${words[@]}" || rc=$?
  [ "$rc" -eq 0 ] || fail "$script as root: status $rc: $(head -c 300 "$work/err")"
  [ ! -s "$work/out" ] || fail "$script as root: standard output: $(head -c 300 "$work/out")"
  grep -q 'Reading package lists' "$work/err" || fail "$script as root: apt's text is not on standard error"
  for command in update install; do
    grep -qE "^apt-get -o DPkg::Lock::Timeout=[1-9][0-9]+ ($command|.* $command )" "$work/log" ||
      fail "$script as root: no 'apt-get $command' waiting for the lock: $(cat "$work/log")"
  done
done
# What a user on a fresh machine is asked to install: by ./run.sh what building and running the
# programs need and none of the test tools, by ./test.sh both. Each stops there, having built
# nothing.
build_needs=(cmake g++ dpkg-dev libsdl1.2-compat-dev libpng-dev libx11-dev libsdl-ttf2.0-dev
  fonts-dejavu-core)
test_tools=(googletest libgtest-dev libbenchmark-dev xvfb xdotool imagemagick openbox lintian
  devscripts python3-debian desktop-file-utils man-db clang-format clang-tidy shellcheck strace
  cmake-format)
asked_for() {  # asked_for COMMAND...: the packages it lists as missing, one a line
  : >"$work/log"
  env PATH="$work/bin:$PATH" FAKE_UID=1000 FAKE_STATUS="" FAKE_LOG="$work/log" "$@" \
    >"$work/out" 2>"$work/err" || true  # it stops at the missing packages, which it lists
  sed -n 's/^missing packages: //p' "$work/err" | tr ' ' '\n'
}
run_list=$(asked_for "$source/run.sh" trisum_pairs)
test_list=$(asked_for "$source/test.sh")
[ -n "$run_list" ] || fail "./run.sh listed no missing packages: $(head -c 300 "$work/err")"
[ -n "$test_list" ] || fail "./test.sh listed no missing packages: $(head -c 300 "$work/err")"
for package in "${build_needs[@]}"; do
  grep -qx -- "$package" <<<"$run_list" || fail "./run.sh does not install $package"
  grep -qx -- "$package" <<<"$test_list" || fail "./test.sh does not install $package"
done
for package in "${test_tools[@]}"; do
  ! grep -qx -- "$package" <<<"$run_list" || fail "./run.sh installs the test tool $package"
  grep -qx -- "$package" <<<"$test_list" || fail "./test.sh does not install $package"
done
while read -r package; do
  grep -qx -- "$package" <<<"$test_list" || fail "./test.sh leaves out $package, which ./run.sh installs"
done <<<"$run_list"

rc=0
run 1000 "install ok installed" install-deps.sh everything || rc=$?
[ "$rc" -eq 2 ] || fail "install-deps.sh everything: status $rc, expected 2 for an unknown set"
exit "$status"

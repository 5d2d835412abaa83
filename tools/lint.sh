#!/usr/bin/env bash
# The tree's checks besides the tests: tools/lint.sh [format] [tidy] [shell] [cmake]   (all four
# by default)
#   format  clang-format --dry-run --Werror over every C and C++ file (.clang-format)
#   tidy    clang-tidy (.clang-tidy) over the Linux build's compile database (build/, or
#           LINUX_BUILD; configured with the tests first, as ./test.sh does), and over the files
#           only the Windows build compiles with the mingw build's database (build-windows/suite,
#           or WINDOWS_BUILD), where tools/windows.sh has configured it, and likewise the files
#           only the web build compiles (build-web, or WEB_BUILD, made by tools/web.sh)
#   shell   shellcheck (.shellcheckrc) over every shell script
#   cmake   cmake-format --check over every CMake file (.cmake-format.py)
# Every step runs and says what it found; the status is 1 if any found something. The tools come
# with tools/install-deps.sh test (./test.sh runs it).
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

say() { echo "lint.sh: $*"; }
failed=()

# The files git knows (a fresh clone's, and those added but not yet committed).
tree_files() { git ls-files --cached --others --exclude-standard -- "$@"; }

check_format() {
  local files=() bad=() f
  mapfile -t files < <(tree_files '*.c' '*.cpp' '*.h')
  for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf '  %s\n' "${bad[@]}"
    say "format: ${#bad[@]} of ${#files[@]} files differ from .clang-format" \
      "(clang-format --dry-run FILE shows how, clang-format -i FILE mends it)"
    return 1
  fi
  say "format: all ${#files[@]} C and C++ files as .clang-format has them"
}

# The source files a compile database names, one a line, build folders left out.
database_files() {
  sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$1/compile_commands.json" | LC_ALL=C sort -u |
    grep "^$source/" | grep -v "^$source/build" || true
}

# tidy_files BUILD [EXTRA_ARGUMENT]... -- FILE...: clang-tidy over each file, as many at once as
# there are cores; a file's report is printed whole, and only when it has findings.
tidy_files() {
  local build=$1
  shift
  local arguments=(--quiet -p "$build")
  while [ "$1" != -- ]; do
    arguments+=("$1")
    shift
  done
  shift
  [ $# -gt 0 ] || { say "tidy: no files in $build's compile database"; return 1; }
  # shellcheck disable=SC2016  # the script is the inner bash's
  printf '%s\0' "$@" | xargs -0 -r -n 1 -P "$(nproc)" bash -c '
    report=$(clang-tidy "$@" 2>&1) && exit 0
    grep -v "^[0-9]* warnings\{0,1\}\( and [0-9]* errors\{0,1\}\)\{0,1\} generated\.$" <<<"$report"
    exit 1' clang-tidy "${arguments[@]}"
}

check_tidy() {
  local status=0 linux=${LINUX_BUILD:-build} windows=${WINDOWS_BUILD:-build-windows/suite}
  local configure=(-S . -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON)
  [ ! -f "$linux/CMakeCache.txt" ] || configure=("$linux" -DBUILD_TESTING=ON)
  cmake "${configure[@]}" >/dev/null || { say "tidy: cannot configure $linux"; return 1; }
  local files=()
  mapfile -t files < <(database_files "$linux")
  if tidy_files "$linux" -- "${files[@]}"; then
    say "tidy: ${#files[@]} files of $linux's compile database, nothing found"
  else
    say "tidy: findings in $linux's compile database"
    status=1
  fi

  local mingw=x86_64-w64-mingw32-g++-posix
  if [ ! -f "$windows/compile_commands.json" ] || ! command -v "$mingw" >/dev/null; then
    say "tidy: no Windows build in $windows (tools/windows.sh makes it): its own files unchecked"
    check_tidy_web "$linux" || status=1
    return "$status"
  fi
  # Only what the Linux build does not compile: the Windows files and the Windows tests.
  mapfile -t files < <(LC_ALL=C comm -23 <(database_files "$windows") <(database_files "$linux"))
  # clang finds mingw-w64's C headers by itself, but not the C++ headers of Debian's -posix
  # compiler: those come from the compiler's own search list.
  local extra=() dir
  while read -r dir; do
    [[ $dir != */c++* ]] || extra+=("--extra-arg=-isystem$dir")
  done < <("$mingw" -E -x c++ -v - </dev/null 2>&1 |
    sed -n '/^#include <\.\.\.> search starts here:$/,/^End of search list\.$/s/^ //p')
  if tidy_files "$windows" "${extra[@]}" -- "${files[@]}"; then
    say "tidy: ${#files[@]} Windows files of $windows's compile database, nothing found"
  else
    say "tidy: findings in the Windows files of $windows's compile database"
    status=1
  fi
  check_tidy_web "$linux" || status=1
  return "$status"
}

# The files only the web build compiles, with the target, definitions and headers em++ gives
# its clang (em++ --cflags), less the options meant for its own clang's back end.
check_tidy_web() {
  local linux=$1 web=${WEB_BUILD:-build-web}
  if [ ! -f "$web/compile_commands.json" ] || ! command -v em++ >/dev/null; then
    say "tidy: no web build in $web (tools/web.sh makes it): its own files unchecked"
    return 0
  fi
  local flags=() extra=() i sysroot=''
  read -r -a flags < <(em++ --cflags)
  for ((i = 0; i < ${#flags[@]}; i++)); do
    [[ ${flags[i]} != --sysroot=* ]] || sysroot=${flags[i]#--sysroot=}
  done
  for ((i = 0; i < ${#flags[@]}; i++)); do
    case ${flags[i]} in
      -mllvm) i=$((i + 1)) ;;
      --sysroot=*) extra+=("--extra-arg=${flags[i]}") ;;
      -Xclang)
        i=$((i + 1))
        # -iwithsysroot/include/SDL: a system header folder below the sysroot
        [[ ${flags[i]} != -iwithsysroot* ]] ||
          extra+=("--extra-arg=-isystem$sysroot${flags[i]#-iwithsysroot}")
        ;;
      -target) extra+=("--extra-arg=-target" "--extra-arg=${flags[i + 1]}") && i=$((i + 1)) ;;
      -D* | -U*) extra+=("--extra-arg=${flags[i]}") ;;
    esac
  done
  local files=()
  mapfile -t files < <(LC_ALL=C comm -23 <(database_files "$web") <(database_files "$linux"))
  if tidy_files "$web" "${extra[@]}" -- "${files[@]}"; then
    say "tidy: ${#files[@]} web files of $web's compile database, nothing found"
  else
    say "tidy: findings in the web files of $web's compile database"
    return 1
  fi
}

# Every CMake file as cmake-format would lay it out; a file it would change is refused.
check_cmake() {
  local files=() bad=() f
  mapfile -t files < <(tree_files CMakeLists.txt '*/CMakeLists.txt' '*.cmake' '*.cmake.in')
  for f in "${files[@]}"; do
    cmake-format --check "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf '  %s\n' "${bad[@]}"
    say "cmake: ${#bad[@]} of ${#files[@]} CMake files differ from .cmake-format.py" \
      "(cmake-format FILE | diff FILE - shows how, cmake-format -i FILE mends it)"
    return 1
  fi
  say "cmake: all ${#files[@]} CMake files as .cmake-format.py has them"
}

check_shell() {
  # Scripts by name (*.sh) and by their first line (.ci/run).
  local scripts=() f first
  while read -r f; do
    case ${f##*/} in
      *.sh) scripts+=("$f") ;;
      *.*) ;;
      *)
        first=''
        read -r first <"$f" || true
        [[ $first != '#!'*sh ]] || scripts+=("$f")
        ;;
    esac
  done < <(tree_files)
  shellcheck "${scripts[@]}" || { say "shell: shellcheck's findings above"; return 1; }
  say "shell: ${#scripts[@]} scripts, nothing found"
}

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(format tidy shell cmake)
for step in "${steps[@]}"; do
  case $step in
    format | tidy | shell | cmake) "check_$step" || failed+=("$step") ;;
    *)
      echo "usage: tools/lint.sh [format] [tidy] [shell] [cmake]" >&2
      exit 2
      ;;
  esac
done
[ ${#failed[@]} -eq 0 ] || { say "failed: ${failed[*]}"; exit 1; }

# Sourced by the benchmark scripts that need a display; not run on its own.
# shellcheck shell=bash
# start_private_xvfb NAME [SCREEN]: starts Xvfb on a free display (its screen SCREEN, as Xvfb's
# -screen takes it, 1024x768x24 unless given), points DISPLAY at it and sets `server` to its pid
# for the caller's cleanup; if it does not start, says so as NAME and exits 1.
start_private_xvfb() {
  # Xvfb prints the display number once it accepts clients.
  exec 3< <(exec Xvfb -displayfd 1 -screen 0 "${2:-1024x768x24}" -nolisten tcp 2>/dev/null)
  # shellcheck disable=SC2034  # server is for the caller, which sources this file
  server=$!
  local number
  read -r -t 20 number <&3 || { echo "$1: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$number
  unset WAYLAND_DISPLAY
}

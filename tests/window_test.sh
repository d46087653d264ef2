#!/usr/bin/env bash
# The window program under a real X server (Xvfb), driven by real key events (xdotool):
#  - Print Screen saves LOBEMAP1.PNG, LOBEMAP2.PNG, ..., each the very PNG lobemap-script
#    makes for the keys typed so far (F7 F7); the window itself, read back with xwd, must
#    show that raster;
#  - F5 ends the program with status 0 and the title left on standard output;
#  - ending the session from outside (SIGTERM, which reaches the program as the close button
#    does) while a prompt waits runs the closing sequence too.
#  - without a display the program ends at once with "VGA required!" and status 1.
# Usage: window_test.sh LOBEMAP LOBEMAP_SCRIPT [LOBEMAP_TESTS]. Exit 77 (skip) without Xvfb or
# xdotool.
set -u

lobemap=$1
script=$2
tests=${3:-}

# 0. Without a display the program's start-up fails with "VGA required!" on the terminal.
# (Skipped where a DRM device could give SDL a console display of its own.)
if [ ! -e /dev/dri ]; then
  out=$(cd "${TMPDIR:-/tmp}" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
        timeout 30 "$lobemap" 2>/dev/null)
  status=$?
  [ "$status" -eq 1 ] || { echo "FAIL: exit status $status without a display"; exit 1; }
  [ "$(head -1 <<<"$out")" = "VGA required!" ] ||
    { echo "FAIL: no \"VGA required!\" without a display: $out"; exit 1; }
  grep -q '^LOBEMAP 1\.3 ' <<<"$out" || { echo "FAIL: no title without a display: $out"; exit 1; }
fi

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/run*/stderr "$work"/xvfb.log; do
    [ -s "$f" ] && { echo "--- $f"; cat "$f"; }
  done
  exit 1
}

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display number itself and writes it to fd 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy

shots=0
# Presses Print Screen and waits for the next LOBEMAPn.PNG.
shoot() {
  shots=$((shots + 1))
  xdotool key --window "$window" Print
  wait_for 100 grep -q "saved as LOBEMAP$shots.PNG" stderr || fail "no LOBEMAP$shots.PNG after Print"
}

# Starts the window program in a fresh directory, finds its window and waits until the
# program takes keys: Print Screen is answered only once the program polls the keyboard, so
# it is repeated until the first screenshot appears.
start() {
  mkdir -p "$work/$1"
  cd "$work/$1" || fail "no directory $1"
  "$lobemap" >stdout 2>stderr &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^lobemap$' | head -1)
  [ -n "$window" ] || fail "no lobemap window"
  for _ in $(seq 20); do
    xdotool key --window "$window" Print
    wait_for 10 test -s LOBEMAP1.PNG && break
  done
  wait_for 20 grep -q 'saved as LOBEMAP1.PNG' stderr || fail "the program takes no keys"
  sleep 0.5
  shots=$(grep -c 'saved as LOBEMAP' stderr)
  expect_same_png "LOBEMAP$shots.PNG" ''
}

# Waits for the program to end and checks it closed normally, leaving the title behind.
expect_closed() {
  local status=0
  wait_for 200 bash -c "! kill -0 $app_pid 2>/dev/null" || fail "the program did not end"
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
  head -1 stdout | grep -q '^LOBEMAP 1\.3 ' || fail "no title on standard output after $1: $(cat stdout)"
}

# Compares a screenshot the window saved with the one lobemap-script saves for the same keys.
expect_same_png() {
  "$script" --keys "$2" --screenshot script.png 2>script.err || fail "lobemap-script --keys '$2' failed"
  cmp -s "$1" script.png || fail "$1 differs from lobemap-script's PNG for '$2'"
}

# 1. F7 F7, Print Screen, F5.
start run1
xdotool key --window "$window" F7 F7
shoot
expect_same_png "LOBEMAP$shots.PNG" '{F7}{F7}'
# The window's own pixels against the raster, at its first size and, resized, letter-boxed.
compare_window() {
  local log
  for _ in 1 2 3 4 5; do
    xwd -id "$window" -silent >window.xwd || fail "xwd could not read the window"
    log=$(LOBEMAP_WINDOW_XWD=$PWD/window.xwd LOBEMAP_WINDOW_PNG=$PWD/script.png \
      "$tests" --gtest_filter='WindowCapture.*' 2>&1) && break
    sleep 0.5
  done || { echo "$log"; fail "the window does not show the raster ($1)"; }
  grep -q '\[  SKIPPED \]' <<<"$log" && fail "the capture comparison did not run"
  grep -q 'at scale 2 ' <<<"$log" || [ "$1" != "first size" ] || fail "not shown at twice the size"
}
if [ -n "$tests" ] && command -v xwd >/dev/null; then
  compare_window "first size"
  xdotool windowsize "$window" 1000 700
  wait_for 50 bash -c "xdotool getwindowgeometry $window | grep -q 'Geometry: 1000x700'" || fail "no resize"
  compare_window "resized to 1000 x 700"
else
  echo "note: xwd or the test binary missing, the window's own pixels are not compared"
fi
# A refused antenna file beeps (here through SDL's dummy audio) and the program goes on.
xdotool key --window "$window" F4 N O P E Return 0 Return 0 Return
shoot
expect_same_png "LOBEMAP$shots.PNG" '{F7}{F7}{F4}NOPE{ENTER}0{ENTER}0{ENTER}'
xdotool key --window "$window" F5
expect_closed F5

# 2. No audio device at all: the beep is silent and nothing fails. Then a prompt waits (F1, a
# partly typed answer) when the session is ended from outside.
SDL_AUDIODRIVER=no-such-audio-driver start run2
xdotool key --window "$window" F4 N O P E Return 0 Return 0 Return F1 1 2
shoot
expect_same_png "LOBEMAP$shots.PNG" '{F4}NOPE{ENTER}0{ENTER}0{ENTER}{F1}12'
kill -TERM "$app_pid"
expect_closed "SIGTERM at a prompt"

# 3. A normal run with the audio drivers SDL picks itself: a beep and F5 leave nothing on
# standard error but the program's own screenshot lines (no library's complaints about a
# missing sound card).
unset SDL_AUDIODRIVER
start run3
xdotool key --window "$window" F4 N O P E Return 0 Return 0 Return
shoot
xdotool key --window "$window" F5
expect_closed "F5 after a beep"
noise=$(grep -v '^lobemap: screen saved as LOBEMAP[0-9]*\.PNG$' stderr)
[ -z "$noise" ] || fail "standard error holds more than the program's own lines: $noise"

echo "window test passed"

#!/usr/bin/env bash
# Drives the real demonstration program on an X display (run it under
# xvfb-run): types into the edit box, presses "Изменить", reads the digits off
# a screenshot, tries a bad text, and closes the window with "Закрыть".
# Usage: end_to_end.sh <program> <work dir>
set -euo pipefail
program=$1
work=$2
mkdir -p "$work"
cd "$work"

fail() { echo "end-to-end: $*" >&2; exit 1; }

"$program" > program.log 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) ||
  fail "the window Form1 did not appear"
eval "$(xdotool getwindowgeometry --shell "$wid")" # X, Y: the client area's corner

click() { # a point in the window's client coordinates
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
  sleep 0.2
}
type_into_edit() {
  click 82 227
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 30 "$1"
}

# The indicator is at (16, 17), 100 x 80, two cells 44 wide, 12 apart.
# Centres of the segments a to g of a cell, relative to the cell.
seg_x=(22 39 39 22 5 5 22)
seg_y=(5 22 58 75 58 22 40)

# Prints the segment code a screenshot shows in the cell at offset $1.
code_of_cell() {
  local shot=$1 offset=$2 code="" k px r g b
  for k in 0 1 2 3 4 5 6; do
    px=$(convert "$shot" -format "%[pixel:p{$((X + 16 + offset + seg_x[k])),$((Y + 17 + seg_y[k]))}]" info:)
    read -r r g b < <(echo "$px" | tr -c '0-9\n' ' ')
    # Lit is the stored dark green 0x244024; unlit is a faint green on grey.
    if [ "$r" -lt 90 ] && [ "$g" -lt 110 ] && [ "$b" -lt 90 ]; then code+=1; else code+=0; fi
  done
  echo "$code"
}

type_into_edit 42
click 84 259 # Изменить
import -window root shot-42.png
left=$(code_of_cell shot-42.png 0)
right=$(code_of_cell shot-42.png 56)
[ "$left" = 0110011 ] || fail "left cell shows $left, not 4 (0110011)"
[ "$right" = 1101101 ] || fail "right cell shows $right, not 2 (1101101)"
echo "end-to-end: 42 shown as $left $right"

# Bad text: the error box comes, OK dismisses it, the value stays.
type_into_edit abc
click 84 259
timeout 10 xdotool search --sync --onlyvisible --name '^sevseg-demo$' > /dev/null ||
  fail "no error box for 'abc'"
xdotool key Return
sleep 0.3
import -window root shot-after-error.png
[ "$(code_of_cell shot-after-error.png 0)$(code_of_cell shot-after-error.png 56)" = 01100111101101 ] ||
  fail "the value changed after a bad text"
kill -0 $pid 2>/dev/null || fail "the program ended after the error box"
echo "end-to-end: 'abc' reported, 42 kept"

click 156 579 # Закрыть
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && fail "the program did not end after Закрыть"
trap - EXIT
wait $pid && rc=0 || rc=$?
[ "$rc" -eq 0 ] || fail "the program ended with exit code $rc"
echo "end-to-end: closed with exit code 0"

#!/usr/bin/env bash
# What the window costs while warping: the program in a real window on a
# virtual 1366x768 X display (no graphics processor, so SDL draws in
# software) with a small window manager, warp started with Space, and the
# CPU time of the program's process and of the X server over a span of
# seconds, from /proc/PID/stat, as a share of one core.
#   scripts/window-cost.sh [PROGRAM] [SECONDS] -- [OPTIONS...]
# e.g. scripts/window-cost.sh build/vicinoscope 20 -- --scale 1
# Prints one line: the window's inside, the program's and the X server's share.
set -euo pipefail
program=$(realpath "${1:-build/vicinoscope}")
seconds=${2:-20}
shift $(($# >= 2 ? 2 : $#))
[ "${1:-}" = "--" ] && shift
work=$(mktemp -d)
trap 'kill "${pid:-}" "${wm_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "window-cost: $*" >&2; exit 1; }

exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
HOME="$work" jwm >/dev/null 2>&1 &
wm_pid=$!
sleep 1

(cd "$work" && exec "$program" --no-intro "$@") >"$work/out.txt" 2>&1 &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$pid" --name '^Vicinoscope' 2>/dev/null | tail -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
# The host may replace its first window while it settles (fullscreen): take the last one.
sleep 1
window=$(xdotool search --onlyvisible --pid "$pid" --name '^Vicinoscope' | tail -n1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# The pointer out of the way on the picture's centre, so the view does not turn.
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2))
sleep 0.5
xdotool key --window "$window" space
sleep 2

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
p0=$(ticks "$pid") x0=$(ticks "$xvfb_pid")
sleep "$seconds"
p1=$(ticks "$pid") x1=$(ticks "$xvfb_pid")
kill -0 "$pid" 2>/dev/null || fail "the program ended early: $(cat "$work/out.txt")"
awk -v w="$WIDTH" -v h="$HEIGHT" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "%dx%d: program %.1f%%, X server %.1f%%\n", w, h, 100 * p / hz / s, 100 * x / hz / s }'

#!/usr/bin/env bash
# Starts the program in a real window on a virtual X display with a small
# window manager, types into it and checks that it reacted: the program's
# keys, fullscreen on and off (F11, Alt-Enter), the system pointer following
# the program's '=', the pointer held at the edge the system pointer left by,
# an F12 screenshot, the key reference swallowing the key that closes it,
# and the exit with code 0.
set -euo pipefail
program=$(realpath "${1:-build/vicinoscope}")
work=$(mktemp -d)
trap 'kill "${pid:-}" "${wm_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "smoke: $*"; cat "$work/out.txt" 2>/dev/null || true; exit 1; }

# Xvfb picks a free display number and reports it, so runs never collide.
exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
# Fullscreen is the window manager's business; jwm is small and does it.
HOME="$work" jwm >/dev/null 2>&1 &
wm_pid=$!
sleep 1
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

mkdir "$work/pictures"
(cd "$work" && XDG_PICTURES_DIR="$work/pictures" exec "$program" --state "$work/state.json") >"$work/out.txt" 2>&1 &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$pid" --name '^Vicinoscope$' 2>/dev/null | tail -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
sleep 0.5

size() { eval "$(xdotool getwindowgeometry --shell "$window")"; echo "$WIDTH $HEIGHT"; }
# 'o' then 'k' skip the opening flight, which would otherwise read and drop
# the keys below for half a minute.
xdotool key --window "$window" o
sleep 0.3
xdotool key --window "$window" k
sleep 0.5
# '7' sets warp speed level 7 (stored as 6); F1 cycles the command bar to none.
xdotool key --window "$window" 7
sleep 0.3
xdotool key --window "$window" F1
sleep 0.3
# Shift-K: the constellation figures, lines only.
xdotool key --window "$window" shift+k
sleep 0.3

# Fullscreen on and off, with F11 and with Alt-Enter.
read -r window_w window_h < <(size)
for keys in F11 alt+Return; do
  xdotool key --window "$window" "$keys"
  sleep 1
  [ "$(size)" = "$screen_w $screen_h" ] || fail "$keys did not fill the screen: $(size)"
  xdotool key --window "$window" "$keys"
  sleep 1
  [ "$(size)" = "$window_w $window_h" ] || fail "$keys did not give the window back: $(size)"
done

# '=' puts the program's pointer in the centre; the system pointer follows.
xdotool mousemove --window "$window" 20 20
sleep 0.3
xdotool key --window "$window" equal
sleep 0.5
eval "$(xdotool getmouselocation --shell)"; moved_x=$X; moved_y=$Y
xdotool mousemove --window "$window" $((window_w / 2)) $((window_h / 2))
sleep 0.3
eval "$(xdotool getmouselocation --shell)"
[ $((moved_x - X)) -ge -2 ] && [ $((moved_x - X)) -le 2 ] && [ $((moved_y - Y)) -ge -2 ] && [ $((moved_y - Y)) -le 2 ] ||
  fail "the system pointer did not follow '=': at $moved_x,$moved_y, centre $X,$Y"

# Leaving the window sideways keeps the program's pointer on that edge.
# Screenshots with the pointer gone out to the right and to the left.
shot() {
  local before
  before=$(ls "$work/pictures" | wc -l)
  xdotool key --window "$window" F12
  for _ in $(seq 30); do [ "$(ls "$work/pictures" | wc -l)" -gt "$before" ] && break; sleep 0.1; done
  ls -t "$work/pictures"/vicinoscope-*.png 2>/dev/null | head -n1
}
xdotool mousemove --window "$window" $((window_w + 60)) $((window_h / 2))
sleep 0.5
right_shot=$(shot)
[ -n "$right_shot" ] || fail "F12 wrote no screenshot"
xdotool getwindowname "$window" | grep -q "saved" || fail "the title does not say where the screenshot went"
sleep 1.1  # a second screenshot in the same second gets its own name anyway; keep them apart
xdotool mousemove --window "$window" $((window_w / 2)) $((window_h / 2))
sleep 0.3
xdotool mousemove --window "$window" -- -60 $((window_h / 2))
sleep 0.5
left_shot=$(shot)
[ "$left_shot" != "$right_shot" ] || fail "the second screenshot is missing"
python3 - "$right_shot" "$left_shot" <<'EOF' || fail "the pointer was not held at the edges"
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 2, "expected 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows

w1, h1, right = read_png(sys.argv[1])
w2, h2, left = read_png(sys.argv[2])
assert (w1, h1) == (640, 480) and (w2, h2) == (640, 480), "screenshots are 640x480"
# The pictures differ where the pointer is: at the right edge in the first,
# at the left edge in the second, about halfway down.
changed = [(x, y) for y in range(200, 280) for x in range(640) if right[y][3 * x:3 * x + 3] != left[y][3 * x:3 * x + 3]]
assert any(x >= 630 for x, _ in changed), "no pointer at the right edge"
assert any(x <= 9 for x, _ in changed), "no pointer at the left edge"
EOF
xdotool mousemove --window "$window" $((window_w / 2)) $((window_h / 2))
sleep 0.3

# '?' shows the key reference; the key that closes it ('b') does nothing else.
xdotool key --window "$window" question
sleep 0.5
xdotool key --window "$window" b
sleep 0.5

# Esc asks whether to exit and 'y' confirms.
xdotool key --window "$window" Escape
sleep 0.5
# The program may close its window between the key's press and release.
xdotool key --window "$window" y 2>/dev/null || true

status=0
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  fail "the program did not exit"
fi
wait $pid || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
grep -q '"speedLevel": 6' "$work/state.json" || fail "the speed key was not seen: $(cat "$work/state.json")"
grep -q '"commandBarMode": 0' "$work/state.json" || fail "F1 was not seen"
grep -q '"figureMode": 1' "$work/state.json" || fail "K did not switch the constellation figures on"
grep -q '"plainLabelColours": 0' "$work/state.json" || fail "the key closing the key reference reached the program"
grep -q '"quitRequested": 1' "$work/state.json" || fail "the exit was not confirmed"
# A skipped flight stops far out; a whole one ends at the Earth's orbit.
awk -F': ' '/"distanceFromSunLy"/ { far = $2 + 0 > 1000 } END { exit !far }' "$work/state.json" ||
  fail "the opening flight was not skipped: $(cat "$work/state.json")"
echo "smoke: window skipped the opening flight, reacted to keys, fullscreen, pointer, screenshot and help, and exited with code 0"

# --- The mouse: a click on a star in the window turns the view so that the
# star comes to the centre. Headless runs with the same key find a named
# star's pixel (from its label) and the star the program finds under that
# pixel; the window run must then centre that star, and the pointer, put
# back on the centre, rests on it.
mouse_keys='<Tab>'
"$program" --headless --no-intro --script "<frames 1>$mouse_keys" --screen-text "$work/view.txt" >/dev/null
read -r star_x star_y < <(python3 - "$work/view.txt" <<'PY'
import re, sys
# Labels are "x,y: name", the text starting 3 pixels per letter left of the
# star and 2 rows below it. Take one in the open field, off the centre.
for line in open(sys.argv[1]):
    m = re.match(r"^(\d+),(\d+): ([A-Za-z][A-Za-z0-9 ]*)$", line.rstrip("\n"))
    if not m:
        continue
    x, y = int(m[1]) + 3 * len(m[3]), int(m[2]) - 2
    if 100 <= x <= 540 and 60 <= y <= 400 and abs(x - 320) + abs(y - 240) >= 60:
        print(x, y)
        break
PY
) || true
[ -n "${star_y:-}" ] || { echo "smoke: no labelled star to click"; cat "$work/view.txt"; exit 1; }
"$program" --headless --no-intro --script "<frames 1>$mouse_keys<ms 300><move $star_x $star_y><ms 300>" \
  --state "$work/hover.json" >/dev/null
star=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["hoverStar"])' "$work/hover.json")
[ "$star" -ge 0 ] || { echo "smoke: no star under ($star_x, $star_y)"; exit 1; }

"$program" --no-intro --state "$work/mouse.json" >"$work/mouse-out.txt" 2>&1 &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$pid" --name '^Vicinoscope$' 2>/dev/null | tail -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "smoke: no window for the mouse run"; kill $pid 2>/dev/null || true; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
sleep 0.5
# The window shows each screen pixel as scale x scale, the largest scale that
# fits the screen. The pointer starts on the centre, as in the headless runs
# (left outside, it would hold the view turning at an edge).
read -r mouse_w _ < <(size)
scale=$((mouse_w / 640))
xdotool mousemove --window "$window" $((scale * 320)) $((scale * 240))
sleep 0.5
xdotool key Tab
sleep 0.5
xdotool mousemove --window "$window" $((scale * star_x + scale / 2)) $((scale * star_y + scale / 2))
sleep 0.5
xdotool click 1
sleep 1
xdotool key Escape
# The question throws away keys typed ahead of it: give it time.
sleep 1.5
xdotool key y 2>/dev/null || true
for _ in $(seq 30); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
# A 'y' that arrived while the question was still being put was thrown away.
kill -0 $pid 2>/dev/null && { echo "smoke: answering the exit question again"; xdotool key y 2>/dev/null || true; }
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "smoke: the mouse run did not exit"; kill $pid; exit 1; fi
status=0
wait $pid || status=$?
[ "$status" -eq 0 ] || { echo "smoke: mouse run exit code $status"; cat "$work/mouse-out.txt"; exit 1; }
python3 - "$work/mouse.json" "$star" <<'PY' || { echo "smoke: the click did not centre star $star"; cat "$work/mouse.json"; exit 1; }
import json, sys
state = json.load(open(sys.argv[1]))
star = int(sys.argv[2])
sys.exit(0 if state["centreStar"] == star and state["hoverStar"] == star else 1)
PY
echo "smoke: a click on star $star in the window brought it to the centre"

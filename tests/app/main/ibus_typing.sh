#!/usr/bin/env bash
# Japanese typed through a real input method (ibus with its anthy engine in
# hiragana mode) into the drawing window under a virtual X server.
# 1. The real program: "buhin", Space converts, Return commits "部品". The
#    program must live on.
# 2. The probe, which runs the same windows and prints the drawing: at the
#    note command's text, "buhin" Space Return Return makes a note of 部品,
#    once. Then, at the next note's point, "buhin" is left unconverted and
#    the point picked with the mouse: the word is dropped, so "a" Return
#    Return makes a note of あ, not ぶひんあ. Typed without the input method
#    the notes would read "buhin " and "a".
# 3. The probe again, with the NC decimals' spin box: the word ４ committed
#    is refused with the reason the number fields give, 2 made half-width
#    is taken and written at the exit.
# usage: ibus_typing.sh /path/to/jorvak /path/to/Lang /path/to/jorvak-probe
# Needs Debian's ibus, ibus-anthy, dbus-x11 (dbus-run-session), xdotool,
# xvfb and x11-utils (tools/packages.txt). One missing is named; under CI
# (CI=true) that fails the test, elsewhere it skips it (status 77).
set -uo pipefail
exe=$1
lang=$2
probe=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$here/ibus_session.sh"
need_ibus
make_work

inner=$(cat <<'INNER'
set -uo pipefail
work=$1 exe=$2 probe=$3
source "$4"
source "$5"
start_ibus anthy
# Into the drawing window (the middle of the main window), then the keys
# one by one, as a hand types them.
# The window passes over the first move after a click: the cursor comes
# from the next pixel.
click_middle() {
  read -r w h < <(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  local x=$((w / 2 + $1)) y=$((h / 2 + $2))
  xdotool mousemove --window "$id" $((x + 1)) "$y"; sleep 0.2
  xdotool mousemove --window "$id" "$x" "$y" click 1; sleep 0.5
}
convert_buhin() {
  xdotool type --delay 100 buhin; sleep 0.7
  xdotool key space; sleep 0.7
  xdotool key Return; sleep 1
}

# 1. The real program.
JORVAK_HOME=$work/home/ "$exe" >"$work/program.out" 2>&1 &
pid=$!
wait_for_main_window "$pid"
sleep 1
click_middle 0 0
convert_buhin
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "jorvak ended while typing, status $?"
  cat "$work/program.out"
  exit 12
fi
# The click placed a point: an end would ask to save it. The program is
# ended here; that it lived through the commit is what is asked.
kill -KILL "$pid"
wait "$pid" 2>/dev/null
echo "alive after the commit"

# start_probe HOME SCRIPT OUT [OPTION...]: the probe on SCRIPT in the
# program folder HOME, its log in OUT, serving with its main window in focus.
start_probe() {
  local home=$1 script=$2 out=$3
  shift 3
  QT_QPA_PLATFORM=xcb "$probe" --home "$home" --listen --log "$@" "$script" >"$out" 2>&1 &
  pid=$!
  wait_for_main_window "$pid"
  for _ in $(seq 1 100); do grep -q '^serving' "$out" && break; sleep 0.2; done
  xdotool windowfocus --sync "$id"; sleep 1
}
# Ends the probe as a session's end does (SIGTERM); its status in rc.
end_probe() {
  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$pid" 2>/dev/null && { echo "the probe did not end on SIGTERM"; kill -KILL "$pid"; }
  wait "$pid"
  rc=$?
}

# 2. The probe: a note's point given by the script, its text typed.
printf 'command 6000\nclick 10 10\nanswer ok\nserve\n' >"$work/note.probe"
start_probe "$work/probe/" "$work/note.probe" "$work/probe.out" --dump
convert_buhin
xdotool key Return; sleep 1
# The next note: the word left unconverted, the point picked.
xdotool type --delay 100 buhin; sleep 0.7
click_middle 60 40
xdotool type --delay 100 a; sleep 0.7
xdotool key Return; sleep 0.7
xdotool key Return; sleep 1
end_probe
notes=$(grep -o '^element [0-9]* type=32 .* text1="[^"]*"' "$work/probe.out" | sed 's/.*text1=//')
expected=$(printf '"部品"\n"あ"')
if [[ $rc -ne 0 || "$notes" != "$expected" ]]; then
  echo "the notes typed through the input method are not 部品 and あ (probe status $rc):"
  cat "$work/probe.out"
  exit 13
fi
echo "the notes read 部品 and あ"

# 3. The NC decimals' spin box, emptied by the script: "4" typed in
#    hiragana mode is the word ４, which Return commits; the box refuses it
#    with the fields' reason and shows its value again. "2", made half-width
#    by F10 before Return, is taken, and the exit writes it.
printf 'field FloatPoint\nserve\n' >"$work/decimals.probe"
start_probe "$work/decimals/" "$work/decimals.probe" "$work/decimals.out"
xdotool type --delay 100 4; sleep 0.7
xdotool key Return; sleep 1
xdotool type --delay 100 2; sleep 0.7
xdotool key F10; sleep 0.7
xdotool key Return; sleep 1
end_probe
refused=$(grep -c "^note text=\"数値ではありません。 '４'\"$" "$work/decimals.out")
if [[ $rc -ne 0 || "$refused" != 1 ]] || ! grep -q $'^FloatPoint=2\r$' "$work/decimals/Jorvak.ini"; then
  echo "the decimals typed through the input method: ４ not refused once, or 2 not taken (probe status $rc):"
  cat "$work/decimals.out"
  cat "$work/decimals/Jorvak.ini"
  exit 14
fi
echo "the decimals refused ４ and took 2"
INNER
)

mkdir -p "$work/home" "$work/probe" "$work/decimals"
cp -r "$lang" "$work/home/Lang"
cp -r "$lang" "$work/probe/Lang"
cp -r "$lang" "$work/decimals/Lang"
in_ibus_session "$work" "$inner" "$work" "$exe" "$probe" "$here/main_window.sh" "$here/ibus_session.sh"
rc=$?
[[ $rc -eq 0 ]] || { echo "ibus typing failed ($rc)"; exit 1; }

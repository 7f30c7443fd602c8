#!/usr/bin/env bash
# Japanese typed through a real input method (ibus with its anthy engine in
# hiragana mode) into the drawing window of the real program under a virtual
# X server: "buhin", Space converts, Return commits "部品". The program must
# live on.
# usage: ibus_typing.sh /path/to/jorvak /path/to/Lang
# Needs Debian's ibus, ibus-anthy, dbus-x11 (dbus-run-session), xdotool,
# xvfb and x11-utils (tools/packages.txt). One missing is named; under CI
# (CI=true) that fails the test, elsewhere it skips it (status 77).
set -uo pipefail
exe=$1
lang=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

missing=""
for tool in ibus-daemon ibus dbus-run-session xdotool xvfb-run xwininfo gsettings; do
  command -v "$tool" >/dev/null 2>&1 || missing+=" $tool"
done
[[ -d /usr/share/ibus/component && -n "$(ls /usr/share/ibus/component | grep -i anthy)" ]] || missing+=" ibus-anthy"
if [[ -n "$missing" ]]; then
  echo "missing:$missing (apt-get install ibus ibus-anthy dbus-x11 xdotool xvfb x11-utils)"
  [[ "${CI:-}" == "true" ]] && exit 1
  exit 77
fi

work=$(mktemp -d)
# The session's document portal may still hold its folder a moment.
trap 'fusermount -u -z "$work/xdg/doc" 2>/dev/null; rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }' EXIT

inner=$(cat <<'INNER'
set -uo pipefail
source "$3"
ibus-daemon --panel=disable --xim -r -d >/dev/null 2>&1
for _ in $(seq 1 60); do ibus list-engine 2>/dev/null | grep -q anthy && break; sleep 0.5; done
# "ibus engine NAME" may say it failed where it did not: the engine in use is
# asked for.
for _ in $(seq 1 20); do
  ibus engine anthy >/dev/null 2>&1
  [[ "$(ibus engine 2>/dev/null)" == anthy ]] && break
  sleep 0.5
done
[[ "$(ibus engine 2>/dev/null)" == anthy ]] || { echo "the anthy engine did not start"; exit 20; }
export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
JORVAK_HOME=$1/home/ "$2" >"$1/program.out" 2>&1 &
pid=$!
wait_for_main_window "$pid"
sleep 1
# Into the drawing window (the middle of the main window), then the keys
# one by one, as a hand types them.
read -r w h < <(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
xdotool mousemove --window "$id" $((w / 2)) $((h / 2)) click 1; sleep 0.5
xdotool type --delay 100 buhin; sleep 0.7
xdotool key space; sleep 0.7
xdotool key Return; sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "jorvak ended while typing, status $?"
  cat "$1/program.out"
  exit 12
fi
# The click placed a point: an end would ask to save it. The program is
# ended here; that it lived through the commit is what is asked.
kill -KILL "$pid"
wait "$pid" 2>/dev/null
echo "alive after the commit"
INNER
)

mkdir -p "$work/home" "$work/xdg" "$work/user"
chmod 700 "$work/xdg"
cp -r "$lang" "$work/home/Lang"
# The engine runs on the system's python3; the input mode is hiragana.
export PATH=/usr/bin:/bin:/usr/sbin:/sbin:$PATH
export XDG_RUNTIME_DIR=$work/xdg HOME=$work/user GSETTINGS_BACKEND=keyfile
gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0
timeout 150 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
  dbus-run-session -- bash -c "$inner" inner "$work" "$exe" "$here/main_window.sh"
rc=$?
[[ $rc -eq 0 ]] || { echo "ibus typing failed ($rc)"; exit 1; }

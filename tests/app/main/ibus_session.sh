# Sourced by the scripts that type through a real input method (ibus and its
# anthy engine) under a virtual X server.

# Ends the script when a tool is missing, naming it: under CI (CI=true) that
# fails the test, elsewhere it skips it (status 77).
need_ibus() {
  local missing="" tool
  for tool in ibus-daemon ibus dbus-run-session xdotool xvfb-run xwininfo gsettings; do
    command -v "$tool" >/dev/null 2>&1 || missing+=" $tool"
  done
  [[ -d /usr/share/ibus/component && -n "$(ls /usr/share/ibus/component | grep -i anthy)" ]] || missing+=" ibus-anthy"
  [[ -z "$missing" ]] && return 0
  echo "missing:$missing (apt-get install ibus ibus-anthy dbus-x11 xdotool xvfb x11-utils)"
  [[ "${CI:-}" == "true" ]] && exit 1
  exit 77
}

# Sets `work` to a fresh folder, removed when the script ends.
make_work() {
  work=$(mktemp -d)
  # The session's document portal may still hold its folder a moment.
  trap 'fusermount -u -z "$work/xdg/doc" 2>/dev/null; rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }' EXIT
}

# in_ibus_session WORK INNER ARGS...: runs the bash text INNER with ARGS
# under a virtual X server, in a session bus of its own, its folders in
# WORK; anthy's input mode is hiragana. INNER starts ibus with
# start_ibus (it may source this file). Returns INNER's status.
in_ibus_session() {
  local work=$1 inner=$2
  shift 2
  mkdir -p "$work/xdg" "$work/user"
  chmod 700 "$work/xdg"
  # The engine runs on the system's python3.
  export PATH=/usr/bin:/bin:/usr/sbin:/sbin:$PATH
  export XDG_RUNTIME_DIR=$work/xdg HOME=$work/user GSETTINGS_BACKEND=keyfile
  gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0
  timeout 170 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
    dbus-run-session -- bash -c "$inner" inner "$@"
}

# Inside the session: ibus up, with the engine NAME in use.
start_ibus() {
  ibus-daemon --panel=disable --xim -r -d >/dev/null 2>&1
  for _ in $(seq 1 60); do ibus list-engine 2>/dev/null | grep -q anthy && break; sleep 0.5; done
  use_engine "$1"
  export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
}

# "ibus engine NAME" may say it failed where it did not: the engine in use
# is asked for. Ends the script (status 20) when it never starts.
use_engine() {
  for _ in $(seq 1 20); do
    ibus engine "$1" >/dev/null 2>&1
    [[ "$(ibus engine 2>/dev/null)" == "$1" ]] && return 0
    sleep 0.5
  done
  echo "the engine $1 did not start"
  exit 20
}

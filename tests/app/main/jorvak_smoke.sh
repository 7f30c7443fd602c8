#!/usr/bin/env bash
# Starts the real program under a virtual X server with an empty program
# folder, waits for its main window, checks the caption, closes it and
# checks the exit status and the folders it must have made.
# usage: jorvak_smoke.sh /path/to/jorvak
set -uo pipefail
exe=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

inner=$(cat <<'INNER'
set -uo pipefail
source "$3"
JORVAK_HOME=$1 "$2" &
pid=$!
wait_for_main_window "$pid"
name=$(xprop -id "$id" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
echo "caption: $name"
case "$name" in
  "ジョルヴァク Ver1.20 - "*"/DRAW/NoName.jv1") ;;
  *) echo "unexpected caption"; kill -9 "$pid"; exit 12 ;;
esac
# Closing the window the way a session end does; the program closes its
# main window and ends normally.
kill -TERM "$pid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "jorvak did not end"; kill -9 "$pid"; exit 13; fi
wait "$pid"
rc=$?
[[ $rc -eq 0 ]] || { echo "exit status $rc"; exit 14; }
INNER
)

# A random first display number keeps parallel runs on one machine from
# racing for the same server. A virtual server on a loaded machine now and
# then goes away under the program at start, so a failed run is tried again
# in a fresh folder; a real fault fails every attempt.
for attempt in 1 2 3; do
  rm -rf "$home" && mkdir -p "$home"
  timeout 90 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" \
    bash -c "$inner" inner "$home" "$exe" "$here/main_window.sh" > "$home.out" 2>&1
  rc=$?
  echo "attempt $attempt:"
  cat "$home.out"
  [[ $rc -eq 0 ]] && break
done
rm -f "$home.out"
[[ $rc -eq 0 ]] || { echo "smoke run failed ($rc)"; exit 1; }
[[ -d "$home/DRAW" && -d "$home/DRAW/BACKUP" ]] || { echo "DRAW/BACKUP missing"; ls -R "$home"; exit 1; }
[[ -f "$home/Jorvak.ini" ]] || { echo "Jorvak.ini not written at exit"; exit 1; }
echo "smoke test passed"

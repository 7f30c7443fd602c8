# Sourced by the scripts that start the real program under a virtual X
# server, inside the server's session.
# wait_for_main_window PID: sets `id` to the program's main window, the
# top-level window whose name carries the version. Ends the script when the
# program ended first (status 10) or showed none within 30 s (11).
wait_for_main_window() {
  id=""
  for _ in $(seq 1 150); do
    id=$(xwininfo -root -tree 2>/dev/null | awk '/Ver1\.20/ {print $1; exit}')
    [[ -n "$id" ]] && return 0
    kill -0 "$1" 2>/dev/null || { echo "jorvak ended before showing its window"; exit 10; }
    sleep 0.2
  done
  echo "no main window within 30 s"
  kill -9 "$1"
  exit 11
}

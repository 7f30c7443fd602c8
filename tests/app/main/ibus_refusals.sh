#!/usr/bin/env bash
# Keys and words a step cannot take, typed through a real input method
# (ibus) under a virtual X server into the probe's windows: each is said
# once, with the step's own text, whether the input method committed it
# (anthy in hiragana mode: full-width digits) or passed the key on (its
# plain keyboard engine: half-width digits, the letters y and x).
# usage: ibus_refusals.sh /path/to/jorvak-probe /path/to/Lang
# Needs what ibus_typing.sh needs; one missing is named, and under CI
# (CI=true) that fails the test, elsewhere it skips it (status 77).
set -uo pipefail
probe=$1
lang=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$here/ibus_session.sh"
need_ibus
make_work

inner=$(cat <<'INNER'
set -uo pipefail
work=$1 probe=$2
source "$3"
source "$4"
start_ibus anthy
# Each row: its name, the engine, the probe's script (the command, and the
# focus given to the input box by the full-width blank where asked), the
# keys typed by xdotool, and the texts said, as the probe's notes.
pick='いまのステップは入力ボックスの値や文字を受け付けません。図面の上で指示して下さい。'
yes_no='いまのステップは「はい」か「いいえ」を尋ねています。y（はい）か n（いいえ）で答えて下さい。'
rows=(
  # the dimension's first step takes a pick alone
  "digits_typed_at_a_dimensions_pick|xkb:us::eng|command 5000|type 12|$pick '1'
$pick '2'"
  "digits_committed_at_a_dimensions_pick|anthy|command 5000|type 12;key Return|$pick '１２'"
  # the deletion of duplicates asks yes or no
  "letter_typed_at_a_yes_no|xkb:us::eng|command 9060|type x|$yes_no 'x'"
  "y_entered_in_the_box_at_a_yes_no|xkb:us::eng|command 9060\nkeys 　|type y;key Return|$yes_no 'y'"
)
failed=0
for row in "${rows[@]}"; do
  # The texts said are the last field, maybe of more than one line.
  IFS='|' read -r name engine script keys _ <<<"$row"
  said=${row##*|}
  use_engine "$engine"
  printf "$script\nserve\n" >"$work/$name.probe"
  mkdir -p "$work/$name"
  cp -r "$work/Lang" "$work/$name/Lang"
  QT_QPA_PLATFORM=xcb "$probe" --home "$work/$name/" --listen --log "$work/$name.probe" >"$work/$name.out" 2>&1 &
  pid=$!
  wait_for_main_window "$pid"
  for _ in $(seq 1 100); do grep -q '^serving' "$work/$name.out" && break; sleep 0.2; done
  xdotool windowfocus --sync "$id"; sleep 1
  IFS=';' read -ra steps <<<"$keys"
  for step in "${steps[@]}"; do
    case $step in
      type\ *) xdotool type --delay 100 "${step#type }" ;;
      key\ *) xdotool key "${step#key }" ;;
    esac
    sleep 0.7
  done
  sleep 0.5
  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$pid" 2>/dev/null && { echo "$name: the probe did not end on SIGTERM"; kill -KILL "$pid"; }
  wait "$pid"
  notes=$(sed -n 's/^note text="\(.*\)"$/\1/p' "$work/$name.out")
  if [[ "$notes" == "$said" ]]; then
    echo "$name: said once, with the step's own text"
  else
    echo "$name: the notes are not those meant:"
    printf '%s\n--- meant:\n%s\n--- the probe said:\n' "$notes" "$said"
    cat "$work/$name.out"
    failed=1
  fi
done
exit $failed
INNER
)

cp -r "$lang" "$work/Lang"
in_ibus_session "$work" "$inner" "$work" "$probe" "$here/main_window.sh" "$here/ibus_session.sh"
rc=$?
[[ $rc -eq 0 ]] || { echo "ibus refusals failed ($rc)"; exit 1; }

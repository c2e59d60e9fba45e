#!/usr/bin/env bash
# The setup under stress in a real terminal (tmux): in the main menu, in
# the line editor and during the About animation, each of SIGTERM, SIGHUP,
# SIGINT and SIGQUIT ends the program with the terminal mode as it was
# before (stty -g) and the cursor visible; SIGTSTP gives the terminal back
# while stopped and SIGCONT repaints the screen whole; a resize to 60x20
# shows the size notice and the way back repaints the screen whole. The
# settings file changes only through Save & Quit, compared byte for byte.
# Arguments: the quill binary, the source directory.
set -u
QUILL=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/support/tmux_lib.sh"
command -v perl >/dev/null || { echo "perl is not installed: skipped"; exit 77; }

failures=0
fail() {
  echo "FAIL: $*"
  tmux_text | sed 's/^/  | /'
  failures=$((failures + 1))
}

ROOT="$TMUX_WORK/root"
mkdir -p "$ROOT" "$TMUX_WORK/home"
export TMUX_ENV="QUILL_ROOT=$ROOT HOME=$TMUX_WORK/home"
SETTINGS="$ROOT/quill.cfg"

# A stored record whose derived code is stale: SeparatorAttr 14 (yellow)
# with an empty SeparatorCode, so that a save is seen in the file.
make_settings() {
  {
    printf '\x0c-=[ KEEP ]=-'
    head -c 60 /dev/zero
    printf '\x0e\x00\x00\x00'
    head -c 30 /dev/zero
  } >"$SETTINGS"
}
make_settings
[ "$(stat -c %s "$SETTINGS")" = 107 ] || { echo "bad test record"; exit 1; }
cp "$SETTINGS" "$TMUX_WORK/settings.before"
settings_unchanged() { cmp -s "$SETTINGS" "$TMUX_WORK/settings.before"; }

pane_tty() { _tmux display-message -p -t test '#{pane_tty}'; }
# Wipes the pane behind the program's back: only a repaint brings it back.
wipe_pane() { printf '\033[H\033[2J' >"$(pane_tty)"; }
# The pane without trailing blanks on each row.
pane() { tmux_text | sed 's/ *$//'; }

# The program under a job-control shell of our own, which does not put the
# terminal mode back itself when the job stops.
start() {
  rm -f "$TMUX_WORK/job.pid" "$TMUX_WORK/stopped" "$TMUX_WORK/go" "$TMUX_WORK/foreground"
  tmux_run "$TMUX_WORK" perl "$SOURCE/tests/driver/job_shell.pl" "$TMUX_WORK" "$QUILL" /s
  local tries=0
  while [ ! -s "$TMUX_WORK/job.pid" ] && [ $tries -lt 100 ]; do sleep 0.05; tries=$((tries + 1)); done
  JOB=$(cat "$TMUX_WORK/job.pid")
  tmux_wait_for "SaVe & QuiT" 10 || fail "main menu not shown"
}

# Brings the setup to the moment named and waits until it is on view.
go_to() {
  case $1 in
    menu) ;;
    editor)
      tmux_keys Enter
      tmux_wait_for "eNTeR YouR SePeRaToR-LiNe" 10 || fail "line editor not shown"
      tmux_wait_for "-=[ KEEP ]=-" 5 || fail "line editor: stored text not shown"
      ;;
    about)
      tmux_keys Down Down Down Enter
      # The group line is in the menu's banner as well: wait for a text
      # only the About screen shows, a few seconds into the animation.
      tmux_wait_for "tHe FiLeS.BBS-CoNVeRTeR" 10 || fail "About animation not under way"
      ;;
  esac
  sleep 0.3  # let the screen settle (the editor's cursor, the menu bar)
}

wait_for_file() {
  local file=$1 tries=0
  while [ ! -e "$file" ] && [ $tries -lt 200 ]; do sleep 0.05; tries=$((tries + 1)); done
  [ -e "$file" ]
}

# True when every non-blank row of the first screen is the same in the
# second: the animation may have shown more since, but nothing is missing.
rows_kept() {
  local before=$1 after=$2
  paste -d '\n' <(printf '%s\n' "$before") <(printf '%s\n' "$after") |
    awk 'NR % 2 == 1 { want = $0; next } want != "" && $0 != want { bad = 1 } END { exit bad }'
}

expect_ended() {
  local what=$1 code=$2
  tmux_wait_exit 10 || { fail "$what: did not end"; return; }
  [ "$TMUX_EXIT_CODE" = "$code" ] || fail "$what: exit code $TMUX_EXIT_CODE, expected $code"
  tmux_stty_restored || fail "$what: stty -g after the run differs from before"
  [ "$(tmux_cursor_visible)" = 1 ] || fail "$what: cursor not visible after the run"
  settings_unchanged || fail "$what: the settings file changed without Save & Quit"
}

tmux_begin

# Each ending signal at each moment.
for moment in menu editor about; do
  for pair in TERM:143 HUP:129 INT:255 QUIT:131; do
    signal=${pair%%:*}
    start
    go_to "$moment"
    kill -s "$signal" "$JOB"
    expect_ended "SIG$signal in the $moment" "${pair##*:}"
  done
done

# Stop, continue and resize at each moment; the editor run then saves.
for moment in menu editor about; do
  start
  go_to "$moment"
  what="the $moment"

  kill -s TSTP "$JOB"
  wait_for_file "$TMUX_WORK/stopped" || fail "SIGTSTP in $what: the program did not stop"
  [ "$(stty -g <"$(pane_tty)")" = "$(cat "$TMUX_WORK/stty.before")" ] ||
    fail "SIGTSTP in $what: terminal mode not given back while stopped"
  [ "$(tmux_cursor_visible)" = 1 ] || fail "SIGTSTP in $what: cursor not visible while stopped"
  expected=$(pane)  # the last screen, left on view while stopped
  case $moment in
    menu) marker="SaVe & QuiT" ;;
    editor) marker="-=[ KEEP ]=-" ;;
    about) marker="tHe FiLeS.BBS-CoNVeRTeR" ;;
  esac
  grep -qF -- "$marker" <<<"$expected" || fail "SIGTSTP in $what: the last screen was not left on view"
  wipe_pane
  sleep 0.2
  [ -z "$(pane | tr -d '\n')" ] || fail "SIGTSTP in $what: still drawing while stopped"
  touch "$TMUX_WORK/go"
  wait_for_file "$TMUX_WORK/foreground" || fail "the job shell did not hand the terminal back"
  kill -s CONT "$JOB"
  sleep 0.5
  if [ "$moment" = about ]; then
    rows_kept "$expected" "$(pane)" || fail "SIGCONT in $what: screen not repainted whole"
  else
    [ "$(pane)" = "$expected" ] || fail "SIGCONT in $what: screen not repainted whole"
  fi
  [ "$(tmux_cursor_visible)" = "$([ "$moment" = editor ] && echo 1 || echo 0)" ] ||
    fail "SIGCONT in $what: cursor visibility not taken back"
  [ "$(stty -g <"$(pane_tty)")" != "$(cat "$TMUX_WORK/stty.before")" ] ||
    fail "SIGCONT in $what: raw mode not taken back"

  expected=$(pane)
  wipe_pane
  tmux_resize 60 20
  sleep 0.5
  # A window too small gets the notice, not a clipped screen.
  [ "$(pane | tr '\n' ' ' | tr -s ' ')" = "quill needs a window of 80 x 25; this one is 60 x 20. Make it larger to see the screen. " ] ||
    fail "resize to 60x20 in $what: no size notice"
  wipe_pane
  tmux_resize 80 25
  sleep 0.5
  if [ "$moment" = about ]; then
    rows_kept "$expected" "$(pane)" || fail "resize back in $what: not repainted whole"
  else
    [ "$(pane)" = "$expected" ] || fail "resize back to 80x25 in $what: not repainted whole"
  fi
  settings_unchanged || fail "stop, continue and resize in $what changed the settings file"

  case $moment in
    menu | about)
      kill -s TERM "$JOB"
      expect_ended "SIGTERM after the stress in $what" 143
      ;;
    editor)
      # Leave the editor, then Save & Quit: now the file changes, and only
      # by the derived code of the stored colour.
      tmux_keys Enter
      tmux_wait_for "SaVe & QuiT" 10 || fail "main menu not back after the editor"
      tmux_keys End Enter
      tmux_wait_exit 10 || fail "Save & Quit did not end the setup"
      [ "$TMUX_EXIT_CODE" = 0 ] || fail "Save & Quit: exit code $TMUX_EXIT_CODE"
      tmux_stty_restored || fail "Save & Quit: stty -g after the run differs from before"
      [ "$(tmux_cursor_visible)" = 1 ] || fail "Save & Quit: cursor not visible after the run"
      {
        head -c 74 "$TMUX_WORK/settings.before"
        printf '\x0233'
        tail -c 30 "$TMUX_WORK/settings.before"
      } >"$TMUX_WORK/settings.saved"
      cmp "$SETTINGS" "$TMUX_WORK/settings.saved" || fail "Save & Quit wrote other bytes than expected"
      cp "$TMUX_WORK/settings.before" "$SETTINGS"
      ;;
  esac
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all stress checks passed"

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

# The pane without trailing blanks on each row.
pane() { tmux_text | sed 's/ *$//'; }

# The program under a job-control shell of our own, which does not put the
# terminal mode back itself when the job stops.
start() {
  rm -f "$TMUX_WORK/job.pid" "$TMUX_WORK/stopped" "$TMUX_WORK/go" "$TMUX_WORK/foreground"
  tmux_run "$TMUX_WORK" perl "$SOURCE/tests/driver/job_shell.pl" "$TMUX_WORK" "$QUILL" /s
  tmux_wait_until 10 test -s "$TMUX_WORK/job.pid" || fail "the job shell did not start the program"
  JOB=$(cat "$TMUX_WORK/job.pid")
  tmux_wait_for "SaVe & QuiT" 10 || fail "main menu not shown"
}

# Brings the setup to the moment named and waits until it is on view:
# the menu and the editor drawn whole (the bar, the editor's cursor), the
# About screen's first line, so the animation has most of its run ahead.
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
      # The group line is in the menu's banner as well: a text only the
      # About screen shows.
      tmux_wait_for "$ABOUT_MARKER" 10 || fail "About animation not under way"
      return
      ;;
  esac
  tmux_wait_settled 10 || fail "the $1 did not settle"
}
ABOUT_MARKER="WRiTTeN iN DeC"
second_about_line() { pane | sed -n 7p | grep -qF "GHoSTS oF THe WiRe"; }

wait_for_file() { tmux_wait_until 10 test -e "$1"; }

# True when every non-blank row of the first screen is the same in the
# second: the animation may have shown more since, but nothing is missing.
rows_kept() {
  local before=$1 after=$2
  paste -d '\n' <(printf '%s\n' "$before") <(printf '%s\n' "$after") |
    awk 'NR % 2 == 1 { want = $0; next } want != "" && $0 != want { bad = 1 } END { exit bad }'
}

# True when the pane is the screen before (for the About animation: holds
# all of it, and perhaps more).
repainted() {
  if [ "$moment" = about ]; then rows_kept "$1" "$(pane)"; else [ "$(pane)" = "$1" ]; fi
}

cursor_shown_is() { [ "$(tmux_cursor_visible)" = "$1" ]; }

shows_only_notice() {
  [ "$(pane | tr '\n' ' ' | tr -s ' ')" = "quill needs a window of 80 x 25; this one is 60 x 20. Make it larger to see the screen. " ]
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
  # A line the animation is done with comes back only by a repaint: wait
  # until the second one (row 7) is under way.
  if [ "$moment" = about ]; then
    tmux_wait_until 10 second_about_line || fail "About animation: the second line not shown"
  fi

  kill -s TSTP "$JOB"
  wait_for_file "$TMUX_WORK/stopped" || fail "SIGTSTP in $what: the program did not stop"
  tmux_sync || fail "SIGTSTP in $what: tmux did not catch up with the pane"
  [ "$(stty -g <"$(tmux_tty)")" = "$(cat "$TMUX_WORK/stty.before")" ] ||
    fail "SIGTSTP in $what: terminal mode not given back while stopped"
  [ "$(tmux_cursor_visible)" = 1 ] || fail "SIGTSTP in $what: cursor not visible while stopped"
  expected=$(pane)  # the last screen, left on view while stopped
  case $moment in
    menu) marker="SaVe & QuiT" ;;
    editor) marker="-=[ KEEP ]=-" ;;
    about) marker=$ABOUT_MARKER ;;
  esac
  grep -qF -- "$marker" <<<"$expected" || fail "SIGTSTP in $what: the last screen was not left on view"
  tmux_wipe
  tmux_sync || fail "SIGTSTP in $what: tmux did not take the wipe"
  tmux_stopped "$JOB" || fail "SIGTSTP in $what: a thread of the program still runs"
  [ -z "$(pane | tr -d '\n')" ] || fail "SIGTSTP in $what: still drawing while stopped"
  touch "$TMUX_WORK/go"
  wait_for_file "$TMUX_WORK/foreground" || fail "the job shell did not hand the terminal back"
  kill -s CONT "$JOB"
  tmux_wait_until 10 repainted "$expected" || fail "SIGCONT in $what: screen not repainted whole"
  tmux_wait_until 10 cursor_shown_is "$([ "$moment" = editor ] && echo 1 || echo 0)" ||
    fail "SIGCONT in $what: cursor visibility not taken back"
  [ "$(stty -g <"$(tmux_tty)")" != "$(cat "$TMUX_WORK/stty.before")" ] ||
    fail "SIGCONT in $what: raw mode not taken back"

  expected=$(pane)
  tmux_wipe
  tmux_resize 60 20
  # A window too small gets the notice, not a clipped screen.
  tmux_wait_until 10 shows_only_notice || fail "resize to 60x20 in $what: no size notice"
  tmux_wipe
  tmux_resize 80 25
  tmux_wait_until 10 repainted "$expected" || fail "resize back to 80x25 in $what: not repainted whole"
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

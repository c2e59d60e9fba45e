#!/usr/bin/env bash
# A whole setup session in a real terminal: edit the separator line with
# function-key symbols, pick the separator colour, map the PCBoard colours,
# watch the About screen, back out of the main menu, save, and compare the
# settings file byte for byte. Then Ctrl-C, which must save nothing.
# Arguments: the quill binary, the source directory.
set -u
QUILL=$1
SOURCE=$2
source "$SOURCE/tests/support/tmux_lib.sh"

fail() { echo "FAIL: $*" >&2; tmux_text >&2; exit 1; }

ROOT="$TMUX_WORK/root"
HOME_DIR="$TMUX_WORK/home"
mkdir -p "$ROOT" "$HOME_DIR"
export TMUX_ENV="QUILL_ROOT=$ROOT HOME=$HOME_DIR"
SETTINGS="$ROOT/quill.cfg"

tmux_begin

menu_shown() { tmux_wait_for "SaVe & QuiT" "${1:-10}" || fail "main menu not shown"; }
# The screen the last key led to, once it is there.
screen_after() { tmux_wait_for "$1" "${2:-10}" || fail "no screen showing: $1"; }

tmux_run "$TMUX_WORK" "$QUILL" /s
menu_shown
[ "$(tmux_cursor_visible)" = 0 ] || fail "cursor visible in the main menu"

# Esc only redraws the main menu, with the bar back on item 1. Row 5 holds
# item 1; its colours up to the box's right border show where the bar is
# (what follows the border depends on the order the cells were drawn in).
row5() { tmux_ansi | sed -n 5p | sed 's/│[^│]*$//'; }
# Waits until row 5 is (or, with "!", is no longer) the given line.
row5_is() { [ "$(row5)" = "$1" ]; }
row5_is_not() { [ "$(row5)" != "$1" ]; }
wait_row5() {
  if [ "$1" = "=" ]; then tmux_wait_until 10 row5_is "$2"; else tmux_wait_until 10 row5_is_not "$2"; fi
}
tmux_wait_settled || fail "the main menu did not settle"
bar_on_first=$(row5)
tmux_keys Down
wait_row5 "!" "$bar_on_first" || fail "Down did not move the bar off item 1"
tmux_keys Escape
wait_row5 "=" "$bar_on_first" || fail "Esc did not redraw the menu with item 1 highlighted"
[ ! -f "$TMUX_WORK/exit" ] || fail "Esc in the main menu ended the setup"

# 1: the separator line. Lower case is typed upper case; F1 ∙ (FAh), F9 ▄
# (DCh), Backspace takes the ▄ back and pads five blanks, F3 ■ (FEh).
tmux_keys Enter
screen_after "eNTeR YouR SePeRaToR-LiNe"
tmux_literal "-- quill --"
tmux_keys F1 F9 BSpace F3
screen_after "[-- QUILL --·■ "
tmux_keys Enter
menu_shown

# 2: the separator colour, YeLLoW (sixth entry).
tmux_keys Down Enter
screen_after "YeLLoW"
tmux_keys Down Down Down Down Down Enter
menu_shown

# 3: the fifteen PCBoard colours; entries 1..7 in turn for 1 to 14, Esc
# keeps colour 15 unmapped. Each colour's screen reads as the one before
# but for the colour of the prompt's block on row 4: the next one is there
# when that row is whole again and in other colours.
row4() { tmux_ansi | sed -n 4p; }
next_prompt() { [ "$(row4)" != "$1" ] && tmux_text | sed -n 4p | grep -qF "iNTo :"; }
tmux_keys Down Down Enter
prompt=""
for k in $(seq 1 15); do
  tmux_wait_until 10 next_prompt "$prompt" || fail "no prompt for PCB colour $k"
  prompt=$(row4)
  [ "$k" = 15 ] && break
  steps=$(( (k - 1) % 7 ))
  keys=()
  for _ in $(seq 1 $steps); do keys+=(Down); done
  tmux_keys "${keys[@]}" Enter
done
tmux_keys Escape
menu_shown

# 4: the About screen plays to its end and comes back to the menu.
tmux_keys Down Down Down Enter
screen_after "WRiTTeN iN DeC" 5
started=$(date +%s%N)
tmux_wait_for "SaVe & QuiT" 30 || fail "the About screen did not come back to the menu"
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
[ "$elapsed_ms" -ge 10000 ] || fail "the About screen ended after ${elapsed_ms} ms, before its pauses ran"

# 5: save and quit.
tmux_keys End Enter
tmux_wait_exit 10 || fail "the setup did not end"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "exit code $TMUX_EXIT_CODE"
tmux_text | head -1 | grep -qF "THNX FoR USiNG MY AWFuL TooL :)" || fail "no goodbye line"
tmux_stty_restored || fail "terminal modes not restored"
[ "$(tmux_cursor_visible)" = 1 ] || fail "cursor hidden after the setup"

# The record the session should have written: SeparatorText, SeparatorAttr,
# SeparatorCode, ColourMap, AnsiMap.
EXPECTED="$TMUX_WORK/expected.cfg"
{
  printf '\022-- QUILL --\372\376     '
  head -c 54 /dev/zero
  printf '\016\00233'
  printf '\002\003\004\005\011\016\017\002\003\004\005\011\016\017\000'
  printf '\002\006\001\005\004\003\007\002\006\001\005\004\003\007\000'
} >"$EXPECTED"
[ "$(stat -c %s "$EXPECTED")" = 107 ] || fail "expected record is not 107 bytes"
[ -f "$SETTINGS" ] || fail "no settings file at $SETTINGS"
if ! cmp -s "$EXPECTED" "$SETTINGS"; then
  echo "expected:" >&2; od -An -tx1 "$EXPECTED" >&2
  echo "written:" >&2; od -An -tx1 "$SETTINGS" >&2
  fail "settings file differs"
fi

# Ctrl-C ends the setup with 255 and leaves the file as it was.
cp "$SETTINGS" "$TMUX_WORK/before.cfg"
tmux_run "$TMUX_WORK" "$QUILL" /s
menu_shown
tmux_keys Down Enter
screen_after "YeLLoW"
tmux_keys Down C-c
tmux_wait_exit 10 || fail "Ctrl-C did not end the setup"
[ "$TMUX_EXIT_CODE" = 255 ] || fail "Ctrl-C gave exit code $TMUX_EXIT_CODE"
cmp -s "$TMUX_WORK/before.cfg" "$SETTINGS" || fail "Ctrl-C changed the settings file"
tmux_stty_restored || fail "terminal modes not restored after Ctrl-C"
[ "$(tmux_cursor_visible)" = 1 ] || fail "cursor hidden after Ctrl-C"

echo "setup session: ok"

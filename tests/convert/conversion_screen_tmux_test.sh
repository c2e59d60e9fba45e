#!/usr/bin/env bash
# The conversion screen in a real terminal after `quill` and `quill pcb`:
# its texts on their rows, its colours, exit code 0 and the terminal
# settings put back.
set -u
quill=$1
[ -x "$quill" ] || { echo "no binary at $quill: skipped"; exit 77; }
quill=$(cd "$(dirname "$quill")" && pwd)/$(basename "$quill")  # the tests change directory
. "$2/tests/support/tmux_lib.sh"
work=$(mktemp -d)
trap 'tmux_end; rm -rf "$work"' EXIT
mkdir -p "$work/root" "$work/area"
cp "$2/examples/quill.cfg" "$work/root/quill.cfg"  # a run without one says so below its screen
# 24-bit colours, so each VGA colour is told by its exact value.
TMUX_ENV="COLORTERM=truecolor QUILL_ROOT=$(printf %q "$work/root")"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

row() { tmux_text | sed -n "$1p"; }
expect_row() {  # row text-prefix
  case "$(row "$1")" in "$2"*) ;; *) fail "row $1 is '$(row "$1")', expected it to start with '$2'" ;; esac
}
# The colours of a piece of text on a row: the escape sequences tmux
# reports in front of it.
ansi_row() { tmux_ansi | sed -n "$1p"; }
# True when the text on the row starts in this foreground and background
# (24-bit "R;G;B"); the colour state is followed through the whole capture,
# since tmux writes a colour only where it changes.
has_colour() {  # row foreground background text
  tmux_ansi | python3 -c '
import re, sys
row, fg, bg, text = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
state = {"fg": "", "bg": ""}
for number, line in enumerate(sys.stdin.read().split("\n"), 1):
    plain, colours = "", []
    for piece in re.split(r"(\x1b\[[0-9;:]*m)", line):
        if piece.startswith("\x1b["):
            codes = piece[2:-1]
            for kind, value in re.findall(r"(38|48);2;(\d+;\d+;\d+)", codes):
                state["fg" if kind == "38" else "bg"] = value
            if codes in ("", "0"):
                state["fg"] = state["bg"] = ""
        else:
            for ch in piece:
                plain += ch
                colours.append((state["fg"], state["bg"]))
    if number == row:
        at = plain.find(text)
        sys.exit(0 if at >= 0 and colours[at] == (fg, bg) else 1)
sys.exit(1)
' "$@"
}

tmux_begin
for mode in plain pcb; do
  arg=""; [ $mode = pcb ] && arg=pcb
  printf 'Header @X0Cred\r\nFILE1.ZIP    [01]  First\r\n' >"$work/area/FILES.BBS"
  tmux_run "$work/area" "$quill" $arg
  if [ $mode = plain ]; then done_row=7; else done_row=11; fi
  tmux_wait_for "DoNe." 20 || { fail "$mode: no DoNe."; continue; }
  tmux_wait_exit 20 || { fail "$mode: did not exit"; continue; }
  [ "$TMUX_EXIT_CODE" = 0 ] || fail "$mode: exit code $TMUX_EXIT_CODE"
  tmux_stty_restored || fail "$mode: stty not restored"
  expect_row 1 "(■[≡QuiLL V0.3≡]■)      (C) 2026 QuiLL-CReW!      -─═φ GHoSTS oF THe WiRe φ═─-"
  expect_row 3 "0%       50%      100%"
  expect_row 4 "<∙∙∙∙∙∙∙∙∙■∙∙∙∙∙∙∙∙∙>        MeTHoD : CoNVeRT & SePeRaToR"
  expect_row 5 "█████████████████████"
  expect_row $done_row "DoNe."
  if [ $mode = pcb ]; then
    expect_row 7 "0%       50%      100%"
    expect_row 8 "<∙∙∙∙∙∙∙∙∙■∙∙∙∙∙∙∙∙∙>        MeTHoD : PCBoaRD-CoLoR-CoNVeRT"
    expect_row 9 "█████████████████████"
  else
    [ -z "$(row 9 | tr -d ' ')" ] || fail "plain: row 9 is not empty"
  fi
  # The bar in white on blue, the method in cyan, its label in light blue,
  # the title in green.
  has_colour 5 '255;255;255' '0;0;170' '█' || fail "$mode: bar not white on blue"
  has_colour 4 '85;85;255' '0;0;0' 'MeTHoD' || fail "$mode: method label not light blue"
  has_colour 4 '0;170;170' '0;0;0' 'CoNVeRT' || fail "$mode: method not cyan"
  has_colour 1 '0;170;0' '0;0;0' '(' || fail "$mode: title not green"
  has_colour 1 '85;255;85' '0;0;0' '(C)' || fail "$mode: authorship not light green"
  has_colour 3 '170;170;170' '0;0;0' '0%' || fail "$mode: scale not light grey"
  has_colour "$done_row" '170;170;170' '0;0;0' 'DoNe.' || fail "$mode: DoNe. not light grey on black"
  if [ $mode = pcb ]; then
    has_colour 9 '255;255;255' '0;0;170' '█' || fail "pcb: colour bar not white on blue"
    has_colour 8 '0;170;170' '0;0;0' 'PCBoaRD' || fail "pcb: colour method not cyan"
  fi
done

[ $failures -eq 0 ] && echo "all checks passed"
exit $((failures > 0))

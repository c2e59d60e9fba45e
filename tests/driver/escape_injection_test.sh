#!/usr/bin/env bash
# A separator text holding terminal controls (OSC, CSI, DCS, RIS, 8-bit
# CSI, BEL, SO/SI, BS, CR, LF, DEL) shown in the line editor reaches the
# terminal only as CP437 glyphs. Checked on the bytes the program sends
# (tmux pipe-pane), not only on the screen: no OSC, DCS or other non-CSI
# escape, no raw BEL or other control byte, no C1 control in the UTF-8, and
# every ESC starts a complete CSI sequence of the renderer.
# Arguments: the quill binary, the source directory.
set -u
QUILL=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/support/tmux_lib.sh"
command -v perl >/dev/null || { echo "perl is not installed: skipped"; exit 77; }

fail() { echo "FAIL: $*" >&2; tmux_text >&2; exit 1; }

ROOT="$TMUX_WORK/root"
mkdir -p "$ROOT" "$TMUX_WORK/home"
export TMUX_ENV="QUILL_ROOT=$ROOT HOME=$TMUX_WORK/home"
SENT="$TMUX_WORK/sent"

# The text: OSC title with BEL, clear screen, colour, 8-bit CSI, DCS,
# reset, SO, SI, BEL, BS, CR, LF, DEL, and a plain tail to find it by.
TEXT='\033]0;PWNED\007\033[2J\033[31m\233H\033Pq\033\\\033c\016\017\007\010\015\012\177END'
text_length=$(printf "$TEXT" | wc -c)
{
  printf "\\$(printf '%03o' "$text_length")"
  printf "$TEXT"
  head -c $((72 - text_length)) /dev/zero
  head -c 34 /dev/zero
} >"$ROOT/quill.cfg"
[ "$(stat -c %s "$ROOT/quill.cfg")" = 107 ] || { echo "bad test record"; exit 1; }

tmux_begin
# The program starts once the pipe is in place, so it gets every byte.
tmux_run "$TMUX_WORK" sh -c 'while [ ! -e "$1" ]; do sleep 0.05; done; exec "$0" /s' "$QUILL" "$TMUX_WORK/piped"
_tmux pipe-pane -o -t test "cat >>'$SENT'"
touch "$TMUX_WORK/piped"
tmux_wait_for "SaVe & QuiT" 10 || fail "main menu not shown"
tmux_keys Enter
tmux_wait_for "eNTeR YouR SePeRaToR-LiNe" 10 || fail "line editor not shown"

# On the screen: each byte as its CP437 glyph in the field.
glyphs='←]0;PWNED•←[2J←[31m¢H←Pq←\←c♫☼•◘♪◙⌂END'
tmux_wait_for "[$glyphs" 5 || fail "the field does not show the text as glyphs"

tmux_keys Enter
tmux_wait_for "SaVe & QuiT" 10 || fail "main menu not back"
tmux_keys End Enter
tmux_wait_exit 10 || fail "Save & Quit did not end the setup"
[ "$TMUX_EXIT_CODE" = 0 ] || fail "exit code $TMUX_EXIT_CODE"
# The pane's output reaches the pipe in order: once a line written after
# the program's last byte is in the file, all of the program's are.
printf 'END OF RUN\n' >"$(tmux_tty)"
sent_all() { grep -qF "END OF RUN" "$SENT"; }
tmux_wait_until 10 sent_all || fail "the pipe did not get the end of the run"
_tmux pipe-pane -t test
perl -0777 -pi -e 's/END OF RUN\r?\n\z//' "$SENT"
cp "$SENT" "${QUILL_KEEP_SENT:-/dev/null}"
[ -s "$SENT" ] || fail "nothing was recorded from the pane"
cmp -s <(head -c 107 "$ROOT/quill.cfg" | tail -c +2 | head -c "$text_length") <(printf "$TEXT") ||
  fail "the saved text is not the stored one"

# The bytes sent: what the program wrote, up to the wrapper's own output.
perl -e '
  local $/; my $sent = <STDIN>;
  my @problems;
  push @problems, "OSC (ESC ])" if $sent =~ /\e\]/;
  push @problems, "DCS (ESC P)" if $sent =~ /\eP/;
  push @problems, "reset (ESC c)" if $sent =~ /\ec/;
  push @problems, "raw BEL" if $sent =~ /\x07/;
  push @problems, "raw SO or SI" if $sent =~ /[\x0e\x0f]/;
  push @problems, "raw DEL" if $sent =~ /\x7f/;
  # Glyphs go out as UTF-8: no stray 8-bit byte, no C1 control (U+0080-U+009F).
  my $text = $sent;
  if (utf8::decode($text)) {
    push @problems, "C1 control" if $text =~ /[\x{80}-\x{9f}]/;
  } else {
    push @problems, "bytes that are not UTF-8 (an 8-bit control?)";
  }
  # Every ESC starts a whole CSI sequence: parameters, intermediates, final.
  (my $rest = $sent) =~ s/\e\[[\x30-\x3f]*[\x20-\x2f]*[\x40-\x7e]//g;
  push @problems, "ESC outside a CSI sequence" if $rest =~ /\e/;
  # No other C0 byte than the ones a screen update uses.
  push @problems, sprintf("control byte %02X", ord($1)) if $rest =~ /([\x00-\x06\x08\x0b\x0c\x10-\x1a\x1c-\x1f])/;
  push @problems, "the glyphs never reached the terminal" unless $sent =~ /\x{e2}\x{86}\x{90}\]0;PWNED/;
  if (@problems) { print join("\n", @problems), "\n"; exit 1 }
' <"$SENT" || { od -c "$SENT" | head -40 >&2; fail "the program sent terminal controls from the text"; }
echo "no terminal control from the text reached the terminal"

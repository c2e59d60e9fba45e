#!/usr/bin/env bash
# Whole setup sessions on a pseudo-terminal, its bytes read as they are
# (tmux would re-encode them): in each character set the screens go out in
# that set, and a character typed in it reaches the settings file as the
# CP437 byte of the same glyph.
# Arguments: the quill binary, the source directory.
set -u
quill=$1
SOURCE_DIR=$2
source "$SOURCE_DIR/tests/support/pty_lib.sh"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

latin1_locale || { echo "no Latin-1 locale and localedef cannot make one: skipped"; exit 77; }
latin1=$LATIN1_LOCALE

# One setup session: item 1, type the bytes, Enter, then Save & Quit.
# Leaves the terminal output in $PTY_WORK/$name.out, the settings in $PTY_WORK/$name/quill.cfg.
session() {
  local name=$1 typed=$2
  shift 2
  mkdir -p "$PTY_WORK/$name"
  env -i PATH="$PATH" HOME="$PTY_WORK" QUILL_ROOT="$PTY_WORK/$name" ${LOCPATH:+LOCPATH="$LOCPATH"} "$@" \
    python3 "$SOURCE_DIR/tests/support/pty_run.py" "$PTY_WORK/$name.out" --timeout 30 \
    --expect "QuiT" --send $'\r' \
    --expect "SePeRaToR-LiNe" --send "$typed"$'\r' \
    --expect "QuiT" --send $'\e[B\e[B\e[B\e[B\r' \
    -- "$quill" /s
  local status=$?
  [ "$status" = 0 ] || fail "$name: exit code $status"
  pty_bytes_check "$PTY_WORK/$name.out" "b'THNX' in d" || fail "$name: the session did not reach its goodbye"
}

# The separator text saved: its length byte and its bytes.
saved_text() { od -An -tx1 -N "$2" "$PTY_WORK/$1/quill.cfg" | tr -s ' ' | sed 's/^ //'; }
bytes() { pty_bytes_check "$PTY_WORK/$1.out" "$2" || fail "$1: $3"; }

# Every escape sequence is a cursor position, a colour or an erase.
ANSI_SYS_ONLY="all(re.fullmatch(rb'\x1b\[[0-9;]*[HJKm]', s) for s in re.findall(rb'\x1b(?:\[[\x30-\x3f]*[\x20-\x2f]*)?.', d, re.S))"
# No control bytes besides ESC (and BEL, the console's beep).
NO_CONTROLS="not re.search(rb'[\x00-\x06\x08-\x1a\x1c-\x1f\x7f]', d)"

# UTF-8: the default, the C locale included.
session utf8 $'\xc3\xa9' LC_ALL=C TERM=xterm-256color
bytes utf8 "d.decode('utf-8') is not None and '≡QuiLL'.encode() in d" "no UTF-8 banner"
bytes utf8 "$NO_CONTROLS" "control bytes in the output"
[ "$(saved_text utf8 2)" = "01 82" ] || fail "utf8: typed é saved as $(saved_text utf8 2)"

# Latin-1: é as E9h both ways; line graphics as ASCII; nothing from 80h to 9Fh.
session latin1 $'\xe9' LC_ALL="$latin1" TERM=xterm
bytes latin1 "b'=QuiLL V0.3#FiLeS.BBS-CoNVeRTeR=' in d" "no banner in ASCII stand-ins"
bytes latin1 "b'\xe9' in d and not re.search(rb'[\x80-\x9f]', d)" "é not shown as E9h, or C1 bytes sent"
bytes latin1 "$NO_CONTROLS" "control bytes in the output"
[ "$(saved_text latin1 2)" = "01 82" ] || fail "latin1: typed E9h saved as $(saved_text latin1 2)"

# CP437 by TERM, whatever the locale: the PC bytes, ANSI.SYS sequences only.
session ansi $'\x82' LC_ALL=C.UTF-8 TERM=ansi
bytes ansi "b'\xf0QuiLL V0.3\xfeFiLeS.BBS-CoNVeRTeR\xf0' in d and b'\xe2' not in d" "no CP437 banner"
bytes ansi "b'\x82' in d" "é not shown as 82h"
bytes ansi "$ANSI_SYS_ONLY" "sequences beyond ANSI.SYS"
bytes ansi "$NO_CONTROLS" "control bytes in the output"
[ "$(saved_text ansi 2)" = "01 82" ] || fail "ansi: typed 82h saved as $(saved_text ansi 2)"

# CP437 by QUILL_CHARSET over a Latin-1 locale.
session cp437 $'\x82' LC_ALL="$latin1" TERM=xterm QUILL_CHARSET=cp437
bytes cp437 "b'\xf0QuiLL V0.3\xfe' in d" "no CP437 banner"
bytes cp437 "$ANSI_SYS_ONLY" "sequences beyond ANSI.SYS"

# ASCII by QUILL_CHARSET: nothing from 80h up, and a typed byte from 80h up is dropped.
session ascii $'\xe9x' LC_ALL=C.UTF-8 TERM=xterm QUILL_CHARSET=ascii
bytes ascii "not re.search(rb'[\x80-\xff]', d) and b'=QuiLL V0.3#' in d" "bytes from 80h up, or no stand-ins"
[ "$(saved_text ascii 2)" = "01 58" ] || fail "ascii: typed E9h x saved as $(saved_text ascii 2)"

[ "$failures" = 0 ] || exit 1
echo "terminal character sets: ok"

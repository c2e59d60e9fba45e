# Helpers for tests that read a program's terminal output byte for byte from
# a pseudo-terminal (tests/support/pty_run.py), with no terminal emulator
# in between. Source it with the source directory in SOURCE_DIR. Exits 77
# (skipped) where python3 is missing.
#
#   pty_run OUT [pty_run.py options] -- COMMAND...   run it; the exit code is the command's
#   pty_bytes_check OUT PYTHON-EXPRESSION            true when the expression holds, with
#                                                    the output as the bytes object d
#   latin1_locale                                    sets LATIN1_LOCALE to a Latin-1 locale, made
#                                                    with localedef under $PTY_WORK/locales
#                                                    (LOCPATH is then exported) when the
#                                                    system has none; fails without one

command -v python3 >/dev/null || { echo "python3 is not installed: skipped"; exit 77; }

PTY_WORK=$(mktemp -d)
trap 'rm -rf "$PTY_WORK"' EXIT

pty_run() {
  local out=$1
  shift
  python3 "$SOURCE_DIR/tests/support/pty_run.py" "$out" "$@"
}

pty_bytes_check() {
  python3 -c "import re, sys; d = open(sys.argv[1], 'rb').read(); sys.exit(0 if ($2) else 1)" "$1"
}

latin1_locale() {
  local name
  name=$(locale -a 2>/dev/null | grep -ixE 'en_US\.(iso88591|iso-8859-1)' | head -1)
  if [ -n "$name" ]; then
    LATIN1_LOCALE=$name
    return 0
  fi
  mkdir -p "$PTY_WORK/locales"
  localedef -i en_US -f ISO-8859-1 "$PTY_WORK/locales/en_US.ISO-8859-1" >/dev/null 2>&1 || return 1
  export LOCPATH=$PTY_WORK/locales
  LATIN1_LOCALE=en_US.ISO-8859-1
}

# Sourced by the scripts that run Windows programs under wine: a wine that
# runs 64-bit programs, headless (no display: these are console programs),
# wine's own messages off, and a prefix of our own that is created once
# (about ten seconds) and reused.
# QUILL_WINEPREFIX chooses the prefix (default: ~/.cache/quill/wine).
# QUILL_WINE is empty where no wine is found.
#
# QUILL_WINE is the loader to start a program with. Debian keeps wine64 off
# PATH, and its `wine` starts the 32-bit loader wherever wine32 is
# installed too, which cannot run quill.exe: wine64 is taken first.
quill_find_wine() {
  local candidate
  for candidate in "${QUILL_WINE:-}" "$(command -v wine64 || true)" /usr/lib/wine/wine64 /usr/lib64/wine/wine64; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && { echo "$candidate"; return 0; }
  done
  command -v wine || return 1
}
QUILL_WINE=$(quill_find_wine) || QUILL_WINE=
export QUILL_WINE
# Programs started from a Windows program (cmd starting quill.exe) get the
# same loader.
[ -n "$QUILL_WINE" ] && [ "$(basename "$QUILL_WINE")" = wine64 ] && export WINELOADER=$QUILL_WINE

# No wine: the script that sourced this says so.
[ -n "$QUILL_WINE" ] && "$QUILL_WINE" --version >/dev/null 2>&1 || { QUILL_WINE=; return 0; }

export WINEPREFIX=${QUILL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/quill/wine}
export WINEDEBUG=-all                    # also silences the launcher's 32-bit hint
export WINEDLLOVERRIDES="mscoree,mshtml=d"  # no .NET or HTML engine to install
unset DISPLAY WAYLAND_DISPLAY

# The mark is written only after a whole boot, so an interrupted one is
# simply run again.
readyMark="$WINEPREFIX/.quill-prefix-ready"
if [ ! -f "$readyMark" ]; then
  echo "== wine prefix $WINEPREFIX (first run only)"
  mkdir -p "$WINEPREFIX"
  if ! bootLog=$("$QUILL_WINE" wineboot -i 2>&1); then
    echo "$bootLog" >&2
    exit 1
  fi
  wineserver -w
  touch "$readyMark"
fi

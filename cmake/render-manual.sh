#!/bin/sh
# The man page as the manual of the Windows zip: its Windows text (the
# register windows set to 1), plain text 80 columns wide without
# hyphenation, then CR LF and, past ASCII, a UTF-8 byte-order mark.
#   render-manual.sh man/quill.1 quill.txt
set -eu
MANWIDTH=80 LC_ALL=C.UTF-8 GROFF_NO_SGR=1 MANROFFOPT='-rwindows=1 -rHY=0' man -l -P cat "$1" | col -bx > "$2.plain"
[ -s "$2.plain" ] || { echo "render-manual.sh: man made nothing of $1" >&2; exit 1; }
sh "$(dirname "$0")/windows-text.sh" "$2.plain" "$2"
rm -f "$2.plain"

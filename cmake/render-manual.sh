#!/bin/sh
# The man page as plain UTF-8 text, 80 columns, for systems without man:
#   render-manual.sh man/quill.1 out.txt
set -eu
MANWIDTH=80 LC_ALL=C.UTF-8 GROFF_NO_SGR=1 man -l -P cat "$1" | col -bx > "$2"

#!/bin/sh
# A text file as Windows' own tools show it: CR LF line ends, and a UTF-8
# byte-order mark where it is not plain ASCII (Notepad of every age then
# reads it as UTF-8).
#   windows-text.sh in.txt out.txt
set -eu
{
  if LC_ALL=C grep -q "$(printf '[\200-\377]')" "$1"; then printf '\357\273\277'; fi
  sed 's/\r$//; s/$/\r/' "$1"
} > "$2.part"
mv "$2.part" "$2"

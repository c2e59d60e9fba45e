#!/bin/sh
# README.txt of the Windows zip: the template with each line @NAME@ replaced
# by the section NAME of the rendered Windows manual, so that the two say
# the same where they say the same thing, and @VERSION@ by the version.
# A section the manual does not have stops the build.
#   render-readme.sh man/README.windows.in quill.txt 0.3.0 README.txt
set -eu
awk -v version="$3" '
  FNR == NR {
    sub(/\r$/, ""); sub(/^\357\273\277/, "")
    if ($0 ~ /^[A-Z][A-Z ]*[A-Z]$/) { name = $0; next }
    if ($0 ~ /^[^ ]/) { name = ""; next }  # the title and footer lines
    if (name != "") section[name] = section[name] $0 "\n"
    next
  }
  /^@[A-Z][A-Z ]*@$/ {
    name = substr($0, 2, length($0) - 2)
    if (!(name in section)) { print "render-readme.sh: the manual has no section " name > "/dev/stderr"; failed = 1; exit 1 }
    text = section[name]
    sub(/\n+$/, "\n", text)
    printf "%s", text
    next
  }
  { gsub(/@VERSION@/, version); print }
  END { if (failed) exit 1 }
' "$2" "$1" > "$4.plain"
sh "$(dirname "$0")/windows-text.sh" "$4.plain" "$4"
rm -f "$4.plain"

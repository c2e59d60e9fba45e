#!/usr/bin/env bash
# Runs without a terminal: the help screen's text on standard output,
# --version as one line, and the setup refused with exit code 1.
set -u
quill=$1
source "$2/tests/driver/common.sh"
export QUILL_ROOT=$scratch/root
mkdir "$QUILL_ROOT"
cd "$scratch" || exit 1

out=$("$quill" '?' </dev/null 2>"$scratch/err" | cat; echo "status ${PIPESTATUS[0]}")
grep -qx "status 0" <<<"$out" || fail "quill '?' | cat: $(tail -1 <<<"$out")"
for line in "$BANNER_ROW" \
  'NoTHiNG MoRe To SaY aBoUT, BuT USe PaRaMeTeR `PCB`' \
  'To CoNVeRT MoST PCB-CoLoR-CoDeS iNTo NoRMaL aNSi-CoDeS !' \
  'aLSo uSe /S FoR eaSY SeTuP !' \
  'CoNTaCT Me aT LANTERNS BBS =8)'; do
  grep -qxF -- "$line" <<<"$(sed 's/ *$//' <<<"$out")" || fail "missing line: $line"$'\n'"$out"
done
grep -q $'\e' <<<"$out" && fail "escape sequences in the plain output"
[ -s "$scratch/err" ] && fail "unexpected standard error: $(cat "$scratch/err")"

# --help names the files in use.
out=$("$quill" --help </dev/null | cat)
grep -qF "Settings file: $QUILL_ROOT/quill.cfg" <<<"$out" || fail "--help lacks the settings file:"$'\n'"$out"
grep -qF "Working file:  $QUILL_ROOT/files.2" <<<"$out" || fail "--help lacks the working file:"$'\n'"$out"
grep -qF "man quill" <<<"$out" || fail "--help lacks the man page"

out=$("$quill" --version </dev/null)
status=$?
[ $status = 0 ] || fail "--version exit code $status"
[ "$(wc -l <<<"$out")" = 1 ] && grep -qE '^quill [0-9]+\.[0-9]+' <<<"$out" || fail "--version printed: $out"

out=$("$quill" /s </dev/null 2>"$scratch/err" | cat; echo "status ${PIPESTATUS[0]}")
grep -qx "status 1" <<<"$out" || fail "quill /s without a terminal: $(tail -1 <<<"$out")"
[ "$out" = "status 1" ] || fail "quill /s without a terminal printed a screen: $out"
grep -q "setup needs a terminal" "$scratch/err" || fail "no reason on standard error: $(cat "$scratch/err")"
[ -z "$(ls -A "$QUILL_ROOT")" ] || fail "the refused setup wrote: $(ls -A "$QUILL_ROOT")"
echo "ok"

#!/usr/bin/env bash
# The README's examples as the program runs them today: the first steps'
# commands (with a scratch folder for /bbs and the example settings in place
# of the interactive setup) and their nightly line, then the lines the
# reference quotes (-v, a missing settings file) printed word for word.
set -u
quill=$1
source=$2
source "$source/tests/driver/common.sh"
readme=$source/README.md
bbs=$scratch/bbs
mkdir -p "$scratch/bin" "$bbs/files/area1" "$bbs/files/area2" "$bbs/quill"
ln -s "$quill" "$scratch/bin/quill"
export PATH="$scratch/bin:$PATH"
cp "$source/examples/FILES.BBS" "$bbs/files/area1/FILES.BBS"
cp "$source/examples/FILES.BBS" "$bbs/files/area2/files.bbs"
chmod u+w "$bbs"/files/*/*
cd "$scratch" || exit 1

guide=$(sed -n "/^## A sysop's first steps/,/^## /p" "$readme")
[ -n "$guide" ] || fail "the README has no first steps"
commands=$(sed -n 's/^   \$ //p' <<<"$guide")
grep -qx 'quill /s' <<<"$commands" || fail "the first steps do not run the setup"
while IFS= read -r command; do
  command=${command//\/bbs/$bbs}
  case $command in
    sudo\ *) continue ;;                                          # the folder is there already
    quill\ /s) cp "$source/examples/quill.cfg" "$QUILL_ROOT/"; continue ;; # what the setup saves
  esac
  eval "$command" </dev/null >"$scratch/out" 2>"$scratch/err" || fail "the first steps' '$command' failed: $(cat "$scratch/err")"
  [ -s "$scratch/err" ] && fail "'$command' said: $(cat "$scratch/err")"
  case $command in
    "quill view $bbs/files/area1") grep -qF "LANTERNS BBS" "$scratch/out" || fail "'$command' printed no list" ;;
    "quill pcb $bbs/files/area1") cmp -s area1.new "$bbs/files/area1/FILES.BBS" || fail "--stdout did not print what the conversion wrote" ;;
  esac
done <<<"$commands"
[ "${QUILL_ROOT:-}" = "$bbs/quill" ] || fail "the first steps set no QUILL_ROOT (${QUILL_ROOT:-unset})"
grep -qF "NeXT FiLe" "$bbs/files/area1/FILES.BBS" || fail "area1 was not converted"

# The nightly line, on the board with one area converted already.
unset QUILL_ROOT
line=$(sed -n '/^   ```crontab/,/^   ```$/p' <<<"$guide" | sed -n 2p | sed 's/^ *//')
nightly=$(cut -d' ' -f6- <<<"$line")
[[ $nightly == *"-q pcb --areas=-"* ]] || fail "no nightly line in the first steps: $line"
nightly=${nightly//\/usr\/local\/bin\/quill/$quill}
nightly=${nightly//\/var\/log\/quill.log/$scratch/quill.log}
nightly=${nightly//\/bbs/$bbs}
HOME=$scratch/elsewhere sh -c "$nightly" || fail "the nightly line failed: $(cat "$scratch/quill.log")"
[ -s "$scratch/quill.log" ] && fail "a good night logged: $(cat "$scratch/quill.log")"
grep -qF "NeXT FiLe" "$bbs/files/area1/FILES.BBS" || fail "the nightly run lost area1's separators"
grep -qF "NeXT FiLe" "$bbs/files/area2/files.bbs" || fail "the nightly run did not convert area2"

# The README's text in one line, for quotes wrapped over two.
joined=$(tr '\n' ' ' <"$readme" | tr -s ' ')
quoted() { grep -qF -- "$1" <<<"$joined" || fail "the README does not quote what is printed: $1"; }

# -v, as the reference shows it.
mkdir -p games empty
cp "$source"/tests/data/files_bbs/*expanding_your_bbs* games/FILES.BBS
QUILL_ROOT=$bbs/quill quill -v --entries=name games empty </dev/null >"$scratch/out" 2>"$scratch/err"
while IFS= read -r printed; do
  case $printed in games:* | empty:*) quoted "\`$printed\`" ;; esac
done < <(sed 's/\r$//' "$scratch/out")
grep -q '^games: converted:' "$scratch/out" || fail "-v printed no line for games: $(cat "$scratch/out")"

# A conversion with no settings file says so, as the README quotes it.
QUILL_ROOT=$scratch/nothing-here
mkdir "$QUILL_ROOT"
cp "$source/examples/FILES.BBS" games/FILES.BBS
QUILL_ROOT=$QUILL_ROOT quill -q games </dev/null 2>"$scratch/err"
said=$(sed "s|$QUILL_ROOT/quill.cfg|PATH|; s/^quill: //" "$scratch/err")
[ -n "$said" ] || fail "no warning without a settings file"
quoted "(\"$said\")"
echo "ok"

#!/usr/bin/env bash
# Builds the libFuzzer targets and runs them side by side for a bounded
# time (FUZZ_TIME seconds each, 60 by default). First every input kept in
# fuzz/regressions/<target>/ is replayed. Prints how many inputs each
# target ran; exits non-zero when any target found something, after
# copying each finding into fuzz/regressions/<target>/ so that it is
# replayed from then on.
#
#   fuzz/run.sh [TARGET...]      (all targets without arguments)
#
# Environment: FUZZ_TIME, FUZZ_BUILD_DIR (default build-fuzz), CXX (clang++),
# QUILL_CORPUS_DIR (the shared lists and screens used as extra seeds; by
# default ../shared/corpus beside the repository, skipped when absent).
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$repo/build-fuzz}
seconds=${FUZZ_TIME:-60}
corpus=${QUILL_CORPUS_DIR:-$(dirname "$repo")/shared/corpus}

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for source in "$repo"/fuzz/*Fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

echo "== building ${targets[*]} in $build"
CXX=${CXX:-clang++} cmake -S "$repo" -B "$build" -DQUILL_FUZZ=ON -DQUILL_TESTS=OFF -DQUILL_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)" >"$build/fuzz-build.log" 2>&1 ||
  { tail -40 "$build/fuzz-build.log"; exit 1; }

max_len() {
  case $1 in
    LineRulesFuzz | CanvasLayoutFuzz | HtmlPageFuzz) echo 16384 ;;  # lists and screens are longer than key scripts
    *) echo 4096 ;;
  esac
}

failed=0

echo "== replaying kept findings"
for target in "${targets[@]}"; do
  kept=("$repo/fuzz/regressions/$target"/*)
  [ -e "${kept[0]}" ] || continue
  if ! "$build/fuzz/$target" "${kept[@]}" >"$build/$target-replay.log" 2>&1; then
    echo "$target: a kept finding fails again:"
    grep -E "property violated|ERROR|SUMMARY|Running:" "$build/$target-replay.log" | tail -8
    failed=1
  else
    echo "$target: ${#kept[@]} kept inputs pass"
  fi
done

echo "== fuzzing each target for ${seconds}s"
extra_seeds=()
if [ -d "$corpus" ]; then
  for folder in "$corpus"/*/; do extra_seeds+=("$folder"); done
else
  echo "(no shared corpus at $corpus: only the repository's seeds)"
fi

declare -A pids
for target in "${targets[@]}"; do
  out="$build/run/$target"
  rm -rf "$out/findings"
  mkdir -p "$out/corpus" "$out/findings"
  seeds=()
  [ -d "$repo/fuzz/seeds/$target" ] && seeds+=("$repo/fuzz/seeds/$target")
  # The first folder receives what the fuzzer learns; the others are only read.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -max_len="$(max_len "$target")" \
    -print_final_stats=1 -artifact_prefix="$out/findings/" \
    "$out/corpus" "${seeds[@]}" "${extra_seeds[@]}" >"$out/log" 2>&1 &
  pids[$target]=$!
done

for target in "${targets[@]}"; do
  wait "${pids[$target]}"
  status=$?
  out="$build/run/$target"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -1)
  findings=("$out/findings"/*)
  if [ "$status" -ne 0 ] || [ -e "${findings[0]}" ]; then
    failed=1
    echo "$target: FINDING after ${executions:-?} executions (exit $status)"
    grep -E "property violated|ERROR:|SUMMARY" "$out/log" | head -5
    mkdir -p "$repo/fuzz/regressions/$target"
    for finding in "${findings[@]}"; do
      [ -e "$finding" ] || continue
      cp "$finding" "$repo/fuzz/regressions/$target/"
      echo "  kept as fuzz/regressions/$target/$(basename "$finding")"
    done
  else
    echo "$target: ${executions:-?} executions, no finding"
  fi
done

exit "$failed"

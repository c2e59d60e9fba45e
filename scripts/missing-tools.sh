# Sourced by the cross-test scripts after they fill the array `missing`
# with what they could not find: in CI a missing tool fails the run, by
# hand the script says what to install and skips.
#
#   stop_if_missing WHAT   (e.g. "arm cross-build")
stop_if_missing() {
  [ "${#missing[@]}" -gt 0 ] || return 0
  if [ "${CI:-}" = true ]; then
    echo "$1: missing ${missing[*]}" >&2
    exit 1
  fi
  echo "$1 skipped: missing ${missing[*]}"
  exit 0
}

# Helpers shared by the packaging checks (sourced, not run).

failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs a command that must succeed and print nothing at all (warnings included).
quiet() {
  local out
  if ! out=$("$@" 2>&1); then
    fail "$* exited with an error:"$'\n'"$out"
  elif [ -n "$out" ]; then
    fail "$* printed:"$'\n'"$out"
  fi
}

# expect_eq WHAT ACTUAL EXPECTED
expect_eq() {
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

# Sets $work to a fresh folder that is removed when the script ends.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/cablecalc-pkg.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

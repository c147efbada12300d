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

# imports BINARY: the functions it takes from shared libraries, one a line.
imports() {
  readelf --dyn-syms -W "$1" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }'
}

# expect_hardened BINARY [UNSTRIPPED]: position-independent, full RELRO, stack protector.
# A program linked statically imports nothing: its stack protector is sought among the
# symbols of UNSTRIPPED, the same program before it was stripped.
expect_hardened() {
  local bin=$1 name headers calls
  name=$(basename "$bin")
  headers=$(readelf -hdlW "$bin" 2>&1) || { fail "readelf cannot read $bin: $headers"; return; }
  grep -Eq 'Type: +DYN' <<<"$headers" && grep -Eq 'FLAGS_1.*PIE' <<<"$headers" ||
    fail "$name is not a position-independent executable"
  grep -q GNU_RELRO <<<"$headers" || fail "$name has no read-only relocations (RELRO)"
  grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$headers" || fail "$name does not bind at start (no full RELRO)"
  # A here-string, not a pipe: grep -q stops reading early, which pipefail counts as failure.
  calls=$(imports "$bin")
  [ -n "$calls" ] || [ -z "${2:-}" ] || calls=$(readelf -sW "$2" | awk '{ sub(/@.*/, "", $8); print $8 }')
  grep -qx __stack_chk_fail <<<"$calls" || fail "$name has no stack protector"
}

# expect_fortified BINARY...: built with _FORTIFY_SOURCE, as far as the binaries show it.
# A program calls the __*_chk form only where the compiler sees a buffer's size, and
# may have no such call at all; programs built alike show it together.
expect_fortified() {
  local bin
  for bin in "$@"; do
    grep -Eqx '__[a-z0-9_]+_chk' <<<"$(imports "$bin")" && return
  done
  fail "no fortified libc call (__*_chk) in $(for bin in "$@"; do basename "$bin"; done | xargs)"
}

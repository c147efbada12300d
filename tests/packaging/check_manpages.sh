#!/usr/bin/env bash
# The man pages render without a single warning, and cablesize(1) documents
# exactly the options that `cablesize --help` offers.
# Usage: check_manpages.sh MAN_DIR [CABLESIZE]
set -uo pipefail
. "$(dirname "$0")/lib.sh"

mandir=$1 cablesize=${2:-}
make_work

for page in "$mandir"/*.1; do
  quiet groff -ww -mandoc -z "$page"
  quiet mandoc -T lint -W warning "$page"
  if ! out=$(MANWIDTH=80 man -l "$page" 2>"$work/err"); then
    fail "man -l $page failed"
  fi
  [ ! -s "$work/err" ] || fail "man -l $page warned: $(cat "$work/err")"
  name=$(basename "$page" .1)
  grep -q "^NAME" <<<"$out" && grep -Eq "^ *$name +- " <<<"$out" ||
    fail "man -l $page has no NAME section for $name"
done

if [ -n "$cablesize" ]; then
  help=$("$cablesize" --help) || fail "cablesize --help failed"
  offered=$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
  documented=$(grep -o '\\-\\-[a-z][a-z\\-]*' "$mandir/cablesize.1" | sed 's/\\-/-/g' | sort -u)
  missing=$(comm -23 <(echo "$offered") <(echo "$documented"))
  stale=$(comm -13 <(echo "$offered") <(echo "$documented"))
  [ -z "$missing" ] || fail "options missing from cablesize(1): $(echo $missing)"
  [ -z "$stale" ] || fail "cablesize(1) documents options cablesize lacks: $(echo $stale)"
fi

finish

#!/usr/bin/env bash
# cablesize as the sanitizer build makes it starts, sizes one cable and a schedule, and answers
# byte for byte as the ordinary build does, with the sanitizers finding nothing.
#   tests/cli/sanitized-smoke.sh SANITIZED_BUILD_DIR ORDINARY_BUILD_DIR
set -uo pipefail
sanitized=$1/src/cli/cablesize
ordinary=$2/src/cli/cablesize
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable\nPump,100,0.85,1,1,50,400,3,0,1,0\nFan,5,0.8,0.7,1,10,230,2.5,1,0,0\n' >"$dir/s.csv"

passed=0 failed=0
same() {  # name, then cablesize's arguments
    local name=$1; shift
    "$ordinary" "$@" >"$dir/want" 2>&1; local want=$?
    "$sanitized" "$@" >"$dir/got" 2>&1; local got=$?
    if [ "$want" = "$got" ] && cmp -s "$dir/want" "$dir/got"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "sanitized-smoke: $name differs (exit $got, the ordinary build $want):" >&2
        diff "$dir/want" "$dir/got" >&2
    fi
}

one=(--power 100 --distance 50 --voltage 400 --drop 3 --pf 0.85 --gf 1 --tf 1 --cable 0)
same "--version" --version
same "a calculation" "${one[@]}"
same "a calculation as json" "${one[@]}" --format json
same "a usage error" --power
same "a schedule" --batch "$dir/s.csv"
same "a schedule as jsonl" --batch "$dir/s.csv" --format jsonl
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]

#!/usr/bin/env bash
# script/run looks for a display before it installs or builds anything, refuses
# quickly without one, and otherwise builds only the two programs and starts
# cablecalc with its arguments. Runs a copy of the script in a scratch tree whose
# bootstrap, cmake and cablecalc only record that they were called.
# Usage: check_run.sh SOURCE_DIR
set -uo pipefail
. "$(dirname "$0")/lib.sh"

src=$1
make_work
tree=$work/tree log=$work/log
mkdir -p "$tree/script" "$work/bin"
cp "$src/script/run" "$tree/script/run"
printf '#!/bin/sh\necho bootstrap >>"%s"\n' "$log" >"$tree/script/bootstrap"
cat >"$work/bin/cmake" <<EOF
#!/bin/sh
echo "cmake \$*" >>"$log"
if [ "\$1" = --build ]; then
  mkdir -p build/src/gui
  printf '#!/bin/sh\necho "cablecalc \$*" >>"%s"\n' "$log" >build/src/gui/cablecalc
  chmod +x build/src/gui/cablecalc
fi
EOF
chmod +x "$tree/script/bootstrap" "$work/bin/cmake"

# run_script ENV... : runs the copy with only the given display variables.
run_script() {
  : >"$log"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" "$@" \
    timeout 20 "$tree/script/run" feeder.CBL >"$work/out" 2>"$work/err"
}

# Without a usable display: a clear message, a failure, and nothing installed or built.
for display in none :987 unix:987; do
  if [ "$display" = none ]; then
    run_script; status=$?
  else
    run_script DISPLAY=$display; status=$?
  fi
  expect_eq "exit status with DISPLAY=$display" "$status" 1
  grep -q '^script/run: no usable display' "$work/err" ||
    fail "DISPLAY=$display: no message on stderr, got: $(cat "$work/err")"
  grep -q 'xvfb-run' "$work/err" || fail "DISPLAY=$display: the message suggests no way out"
  [ ! -s "$log" ] || fail "DISPLAY=$display: ran before checking the display: $(cat "$log")"
done

# With a display that answers: bootstrap, configure, build the two programs, start cablecalc.
# steps_under_xvfb WHAT EXPECTED: runs the copy under Xvfb and compares the steps it took.
steps_under_xvfb() {
  : >"$log"
  xvfb-run -a env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" \
    timeout 20 "$tree/script/run" feeder.CBL >"$work/out" 2>"$work/err" <<<"" ||
    fail "script/run under Xvfb ($1) failed: $(cat "$work/err")"
  expect_eq "steps under Xvfb ($1)" "$(sed -E 's/-j [0-9]+/-j N/' "$log")" "$2"
}
if command -v xvfb-run >/dev/null; then
  steps_under_xvfb "a new tree" "bootstrap
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCABLECALC_WERROR=ON -DCABLECALC_TESTS=OFF -DCABLECALC_BENCH=OFF
cmake --build build -j N --target cablecalc cablesize
cablecalc feeder.CBL"
  # A build folder set up before (by script/test, say) keeps its options; only the flags
  # that the programs are compiled with are set, the same as script/test's.
  touch "$tree/build/CMakeCache.txt"
  steps_under_xvfb "a build folder set up" "bootstrap
cmake -S . -B build -DCABLECALC_WERROR=ON
cmake --build build -j N --target cablecalc cablesize
cablecalc feeder.CBL"
else
  fail "xvfb-run is not installed (script/bootstrap installs it)"
fi

finish

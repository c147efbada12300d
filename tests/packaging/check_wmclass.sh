#!/usr/bin/env bash
# The desktop entry's StartupWMClass is the class the main window really carries,
# so the taskbar groups the window under the entry's name and icon.
# Starts the program on a virtual X server of its own.
# Usage: check_wmclass.sh CABLECALC DESKTOP_FILE
set -uo pipefail
. "$(dirname "$0")/lib.sh"

if [ -z "${CHECK_WMCLASS_UNDER_X:-}" ]; then
  exec xvfb-run -a env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM CHECK_WMCLASS_UNDER_X=1 \
    bash "$0" "$@"
fi

program=$1 desktop=$2
make_work

# Run as installed: by its bare name, with a home of its own.
mkdir -p "$work/bin" "$work/home"
ln -s "$(realpath "$program")" "$work/bin/cablecalc"
(cd "$work" && HOME=$work/home XDG_CONFIG_HOME=$work/home PATH="$work/bin:$PATH" \
  exec cablecalc) >"$work/out" 2>&1 &
pid=$!

wmclass=
for _ in $(seq 100); do
  wmclass=$(xprop -name 'Cross Section Calculating' WM_CLASS 2>/dev/null) && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

if [ -z "$wmclass" ]; then
  fail "no main window appeared; the program printed: $(cat "$work/out")"
  finish
fi
# WM_CLASS(STRING) = "instance", "class"
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wmclass")
expect_eq "StartupWMClass" "$(sed -n 's/^StartupWMClass=//p' "$desktop")" "$class"

finish

#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR delivers exactly the expected files,
# and they work together as an installed desktop program.
# Usage: check_install.sh BUILD_DIR APP_ID VERSION PROGRAM...
set -uo pipefail
. "$(dirname "$0")/lib.sh"

build=$1 id=$2 version=$3
shift 3
programs=("$@")
make_work
root=$work/root

if ! out=$(DESTDIR=$root cmake --install "$build" --prefix /usr 2>&1); then
  fail "cmake --install failed:"$'\n'"$out"
  finish
fi

has() { [[ " ${programs[*]} " == *" $1 "* ]]; }

expected=()
for prog in "${programs[@]}"; do
  expected+=("usr/bin/$prog" "usr/share/man/man1/$prog.1.gz")
done
if has cablecalc; then
  expected+=(
    "usr/share/applications/$id.desktop"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    "usr/share/icons/hicolor/scalable/mimetypes/application-x-cablecalc-project.svg"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/mime/packages/$id.xml"
  )
fi
want=$(printf '%s\n' "${expected[@]}" | sort)
got=$(cd "$root" && find . -type f -printf '%P\n' | sort)
[ "$got" = "$want" ] ||
  fail "installed files differ:"$'\n'"$(diff <(echo "$want") <(echo "$got"))"

for prog in "${programs[@]}"; do
  [ -x "$root/usr/bin/$prog" ] || fail "usr/bin/$prog is not executable"
  page=$root/usr/share/man/man1/$prog.1.gz
  gzip -t "$page" 2>/dev/null || fail "$prog.1.gz is not a gzip file"
  quiet groff -ww -mandoc -z <(gzip -dc "$page")
done

if has cablesize; then
  ver=$("$root/usr/bin/cablesize" --version) || fail "installed cablesize --version failed"
  [[ "$ver" == *"$version"* ]] || fail "cablesize --version printed '$ver', not $version"
fi

if has cablecalc; then
  share=$root/usr/share
  quiet desktop-file-validate "$share/applications/$id.desktop"
  # The catalogue entry, its desktop entry and its icon, as an installed tree.
  appstreamcli validate-tree --no-net "$root" >/dev/null 2>&1 ||
    fail "appstreamcli validate-tree: $(appstreamcli validate-tree --no-net "$root" 2>&1)"
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$share/applications/$id.desktop")
  [ -x "$root/usr/bin/$exec" ] || fail "the desktop entry runs '$exec', which is not installed"

  # The MIME database built from the installed type knows both extensions,
  # upper case weighted above the COBOL sources that share it.
  XDG_DATA_DIRS=$share quiet update-mime-database "$share/mime"
  globs=$(grep ':cs$' "$share/mime/globs2" 2>/dev/null | sort)
  expect_eq "MIME globs2" "$globs" \
    "50:application/x-cablecalc-project:*.cbl:cs"$'\n'"60:application/x-cablecalc-project:*.CBL:cs"
  # A project file named the way the Save dialog offers is ours, not a COBOL source.
  printf 'Main feeder\r\n100\r\n500\r\n400\r\n3\r\n0.8\r\n1\r\n1\r\n0\r\n0\r\n0\r\n' >"$work/feeder.CBL"
  type=$(XDG_DATA_DIRS=$share:/usr/share gio info -a standard::content-type "$work/feeder.CBL" |
    sed -n 's/^ *standard::content-type: //p')
  expect_eq "content type of feeder.CBL" "$type" application/x-cablecalc-project
  grep -qx 'application/x-cablecalc-project:application-x-cablecalc-project' \
    "$share/mime/icons" 2>/dev/null || fail "MIME database has no icon for the project type"
  [ -f "$share/icons/hicolor/scalable/mimetypes/$(cut -d: -f2 "$share/mime/icons" 2>/dev/null).svg" ] ||
    fail "the MIME type's icon is not installed"
fi

finish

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

expected=(usr/share/doc/cablecalc/copyright usr/share/doc/cablecalc/changelog.gz)
for prog in "${programs[@]}"; do
  expected+=("usr/bin/$prog" "usr/share/man/man1/$prog.1.gz")
done
has cablesize && expected+=(usr/libexec/cablecalc/cablesize-full usr/share/lintian/overrides/cablecalc)
has cablesize && expected+=(usr/share/cablecalc/samples/plant.csv)
if has cablecalc; then
  expected+=(
    "usr/share/applications/$id.desktop"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    "usr/share/icons/hicolor/scalable/mimetypes/application-x-cablecalc-project.svg"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/mime/packages/$id.xml"
    usr/share/doc/cablecalc/user-guide.html
    usr/share/doc/cablecalc/main-window.png
    usr/share/doc/cablecalc/checks-dialog.png
    usr/share/doc/cablecalc/marked-drop.png
    usr/share/doc/cablecalc/schedule-print.png
    usr/share/doc/cablecalc/schedule-workbook.png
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
  # Schedules go to the whole program installed beside it.
  sized=$(printf 'power,distance,voltage,drop,pf,gf,tf,supply,laying,cable\n258,105.5,415,3,1,1,1.1,ac3,0,2\n' | "$root/usr/bin/cablesize" --batch - | wc -l) ||
    fail "installed cablesize --batch failed"
  [ "$sized" = 2 ] || fail "installed cablesize --batch wrote $sized lines, not a header and a row"
fi

if has cablecalc; then
  share=$root/usr/share
  quiet desktop-file-validate "$share/applications/$id.desktop"
  # The catalogue entry, its desktop entry and its icon, as an installed tree.
  appstreamcli validate-tree --no-net "$root" >/dev/null 2>&1 ||
    fail "appstreamcli validate-tree: $(appstreamcli validate-tree --no-net "$root" 2>&1)"
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$share/applications/$id.desktop")
  [ -x "$root/usr/bin/$exec" ] || fail "the desktop entry runs '$exec', which is not installed"

  # The MIME database built from the installed type: a project file is ours
  # whatever the case of its extension, not a COBOL source that shares it.
  XDG_DATA_DIRS=$share quiet update-mime-database "$share/mime"
  # A desktop of its own: only the installed tree and the system's types, no user's choices.
  desk() {
    env PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/home" \
      XDG_CONFIG_HOME="$work/home" XDG_CONFIG_DIRS="$work/home" "$@"
  }
  for name in feeder.CBL feeder.cbl Feeder.Cbl; do
    printf 'Main feeder\r\n100\r\n500\r\n400\r\n3\r\n0.8\r\n1\r\n1\r\n0\r\n0\r\n0\r\n' >"$work/$name"
    type=$(desk gio info -a standard::content-type "$work/$name" |
      sed -n 's/^ *standard::content-type: //p')
    expect_eq "content type of $name" "$type" application/x-cablecalc-project
  done
  # A double-click on one opens cablecalc: its entry is the type's default application
  # once the desktop's cache is brought up to date, as the package's installation does.
  quiet update-desktop-database "$share/applications"
  default=$(desk gio mime application/x-cablecalc-project | sed -n '1s/^Default application for .*: //p')
  expect_eq "default application for project files" "$default" "$id.desktop"
  grep -qx 'application/x-cablecalc-project:application-x-cablecalc-project' \
    "$share/mime/icons" 2>/dev/null || fail "MIME database has no icon for the project type"
  [ -f "$share/icons/hicolor/scalable/mimetypes/$(cut -d: -f2 "$share/mime/icons" 2>/dev/null).svg" ] ||
    fail "the MIME type's icon is not installed"
fi

finish

#!/usr/bin/env bash
# `cpack -G DEB` makes a package with the right name, version, dependencies
# (computed from the binaries) and contents, whose cablesize runs.
# Usage: check_deb.sh BUILD_DIR APP_ID VERSION
set -uo pipefail
. "$(dirname "$0")/lib.sh"

build=$1 id=$2 version=$3
make_work

if ! out=$(cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" 2>&1); then
  fail "cpack failed:"$'\n'"$out"
  finish
fi
arch=$(dpkg --print-architecture)
deb=$work/out/cablecalc_${version}_$arch.deb
if [ ! -f "$deb" ]; then
  fail "no $(basename "$deb"); cpack made: $(cd "$work/out" && ls -- *.deb 2>/dev/null)"
  finish
fi

info=$(dpkg-deb -I "$deb") || fail "dpkg-deb -I failed"
field() { sed -n "s/^ $1: //p" <<<"$info"; }
expect_eq Package "$(field Package)" cablecalc
expect_eq Version "$(field Version)" "$version"
expect_eq Architecture "$(field Architecture)" "$arch"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Dependencies come from the binaries' libraries, and this system satisfies them.
depends=$(field Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libcups2 libxlsxwriter4 libc6 libstdc++6; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done
printf 'Source: cablecalc\n' >"$work/control"
dpkg-checkbuilddeps -d "$depends" "$work/control" >/dev/null 2>&1 ||
  fail "Depends not satisfiable here: $(dpkg-checkbuilddeps -d "$depends" "$work/control" 2>&1)"

# Contents: the programs, their pages and the desktop files, everything under /usr.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in \
  ./usr/bin/cablecalc ./usr/bin/cablesize ./usr/libexec/cablecalc/cablesize-full \
  ./usr/share/man/man1/cablecalc.1.gz ./usr/share/man/man1/cablesize.1.gz \
  ./usr/share/cablecalc/samples/plant.csv \
  "./usr/share/applications/$id.desktop" \
  "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
  ./usr/share/icons/hicolor/scalable/mimetypes/application-x-cablecalc-project.svg \
  "./usr/share/metainfo/$id.metainfo.xml" \
  "./usr/share/mime/packages/$id.xml"; do
  grep -qxF "$path" <<<"$listing" || fail "package lacks $path"
done
outside=$(grep -v '^\./usr/' <<<"$listing" | grep -vx '\./')
[ -z "$outside" ] || fail "package installs outside /usr: $outside"
leaked=$(grep -E '\.(a|h|cmake)$' <<<"$listing")
[ -z "$leaked" ] || fail "package carries build files: $leaked"

# The packaged programs are stripped and hardened, and cablesize reports the project's version.
dpkg-deb -x "$deb" "$work/root"
for prog in bin/cablecalc bin/cablesize libexec/cablecalc/cablesize-full; do
  name=$(basename "$prog")
  file "$work/root/usr/$prog" | grep -q ', stripped' || fail "$name is not stripped"
  expect_hardened "$work/root/usr/$prog" "$(find "$build/src" -type f -name "$name" -perm -u+x | head -n 1)"
done
expect_fortified "$work/root/usr/bin/cablecalc" "$work/root/usr/bin/cablesize" \
  "$work/root/usr/libexec/cablecalc/cablesize-full"
ver=$("$work/root/usr/bin/cablesize" --version) || fail "packaged cablesize --version failed"
[[ "$ver" == *"$version"* ]] || fail "packaged cablesize --version printed '$ver', not $version"
# A workbook: cablesize hands the schedule to the packaged whole program.
printf 'power,distance,voltage,drop,pf,gf,tf,supply,laying,cable\n258,105.5,415,3,1,1,1.1,ac3,0,2\n' | "$work/root/usr/bin/cablesize" --batch - --format xlsx >"$work/s.xlsx" ||
  fail "packaged cablesize --batch --format xlsx failed"
file "$work/s.xlsx" | grep -q 'Excel 2007' || fail "packaged cablesize wrote no workbook: $(file "$work/s.xlsx")"

# The licence where Debian looks for it (its form and the changelog lintian checks).
copyright=$work/root/usr/share/doc/cablecalc/copyright
grep -qx 'License: Expat' "$copyright" 2>/dev/null || fail "the package's copyright names no MIT (Expat) licence"

# Debian's own checks find nothing to complain about: no error, no warning, and none
# of the hardening it reports only as information missing (its fortification tag
# takes a program without a fortifiable call for an unhardened one: checked above).
lintian_out=$(lintian --display-info "$deb" 2>"$work/lintian.err")
status=$?
complaints=$(grep -E '^[EW]: |: hardening-no-(pie|relro|bindnow)' <<<"$lintian_out")
[ -z "$complaints" ] || fail "lintian:"$'\n'"$complaints"
[ "$status" -eq 0 ] || [ -n "$complaints" ] ||
  fail "lintian failed ($status): $(cat "$work/lintian.err")"

finish

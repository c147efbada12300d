#!/usr/bin/env bash
# The desktop entry, the MIME type, the catalogue entry and the icons: each valid
# on its own, and all naming one another and the project's version consistently.
# Usage: check_metadata.sh PACKAGING_DIR APP_ID VERSION
set -uo pipefail
. "$(dirname "$0")/lib.sh"

dir=$1 id=$2 version=$3
desktop=$dir/$id.desktop
mime=$dir/$id.mime.xml
metainfo=$dir/$id.metainfo.xml

quiet desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo" >/dev/null 2>&1 ||
  fail "appstreamcli validate: $(appstreamcli validate --no-net "$metainfo" 2>&1)"
for xml in "$mime" "$metainfo" "$dir"/*.svg; do
  quiet xmllint --noout "$xml"
done

# Desktop entry: the program opens the one file it is given.
entry() { sed -n "s/^$1=//p" "$desktop"; }
expect_eq "desktop Exec" "$(entry Exec)" "cablecalc %f"
expect_eq "desktop Icon" "$(entry Icon)" "$id"
expect_eq "desktop Categories" "$(entry Categories)" "Science;Engineering;Qt;"
[ -f "$dir/$(entry Icon).svg" ] || fail "no icon file for Icon=$(entry Icon)"

# Catalogue entry: its id, its launchable and its newest release.
meta() { xmllint --xpath "string($1)" "$metainfo"; }
expect_eq "metainfo id" "$(meta /component/id)" "$id"
expect_eq "metainfo launchable" "$(meta /component/launchable)" "$id.desktop"
expect_eq "metainfo newest release" "$(meta '/component/releases/release[1]/@version')" "$version"
[ -n "$(meta /component/screenshots/screenshot/image)" ] || fail "metainfo has no screenshot"
[ -n "$(meta /component/description)" ] || fail "metainfo has no description"

# MIME type: an icon that ships with it, and the desktop entry opens it.
mimex() { xmllint --xpath "string(//*[local-name()='mime-type']/$1)" "$mime"; }
type=$(mimex @type)
[ -n "$type" ] || fail "MIME XML names no type"
[ -n "$(mimex "*[local-name()='comment']")" ] || fail "MIME type has no comment"
icon=$(mimex "*[local-name()='icon']/@name")
expect_eq "MIME icon" "$icon" "${type/\//-}"
[ -f "$dir/$icon.svg" ] || fail "no icon file for the MIME type ($icon.svg)"
# Its own type, and CSV schedules offered (the desktop's default for CSV stays as it is).
expect_eq "desktop MimeType" "$(entry MimeType)" "$type;text/csv;"

# The package's changelog ends with this version, released the day the catalogue says.
changelog=$dir/debian/changelog
expect_eq "changelog newest version" "$(dpkg-parsechangelog -l "$changelog" -S Version)" "$version"
released=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
expect_eq "changelog newest date" "$released" "$(meta '/component/releases/release[1]/@date')"
expect_eq "metainfo project_license" "$(meta /component/project_license)" MIT

# The man pages carry the project's version in their header.
for page in "$dir"/man/*.1; do
  th=$(sed -n 's/^\.TH .*"cablecalc \([^"]*\)".*/\1/p' "$page")
  expect_eq "$(basename "$page") version" "$th" "$version"
done

finish

#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and checks what a
# distribution checks: the control fields, the launcher and icons, the
# AppStream metainfo, the manual page, the copyright file and the changelog,
# lintian's verdict, and that the installed game starts.
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$*" >&2
    exit 1
}

(cd "$build_dir" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/brisko_*.deb)
echo "package: $(basename "$deb")"

deps=$(dpkg-deb -f "$deb" Depends)
echo "depends: $deps"
for want in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2; do
    grep -q "$want" <<<"$deps" || fail "missing dependency on $want"
done
twice=$(tr ',' '\n' <<<"$deps" | sed 's/(.*//; s/[[:space:]]//g' | sort | uniq -d)
[ -z "$twice" ] || fail "named more than once in Depends: $twice"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -Eq '^[^<>]+ <[^@<>[:space:]]+@[^@<>[:space:]]+\.[a-z]+>$' <<<"$maintainer" ||
    fail "Maintainer is not a name and an address: $maintainer"
grep -q '@localhost' <<<"$maintainer" && fail "Maintainer has no real address: $maintainer"

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/brisko.desktop"
desktop-file-validate "$desktop"
grep -q '^Categories=.*Game;' "$desktop"
grep -q '^Exec=brisko %f$' "$desktop"

# Recorded games: the launcher opens the file type, which shared-mime-info
# knows by its name and by its first line.
mimexml="$root/usr/share/mime/packages/brisko.xml"
[ -f "$mimexml" ] || fail "no file type for recorded games in share/mime/packages"
xmllint --noout "$mimexml" || fail "brisko.xml is not well-formed"
grep -q '^MimeType=application/x-brisko-replay;$' "$desktop" || fail "the launcher does not open recorded games"
mime="$work/mime"
mkdir -p "$mime/packages"
cp "$mimexml" "$mime/packages/"
update-mime-database "$mime" || fail "update-mime-database refuses brisko.xml"
grep -q '^application/x-brisko-replay:\*\.bsk$' "$mime/globs" || fail "*.bsk is not a recorded game"
grep -q 'application/x-brisko-replay' "$mime/magic" || fail "the format line does not make a recorded game"
echo "file type: application/x-brisko-replay (*.bsk)"

icons=$(find "$root/usr/share/icons/hicolor" -name brisko.png | sort)
[ -n "$icons" ] || fail "no icons installed"
for icon in $icons; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    actual=$(file -b "$icon" | sed -n 's/.*PNG image data, \([0-9]*\) x \([0-9]*\).*/\1x\2/p')
    [ "$actual" = "$size" ] || fail "$icon is $actual, not $size"
done
echo "icons: $(wc -l <<<"$icons") sizes"

# AppStream: valid, and naming the launcher that is installed beside it.
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo"
launcher=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root/usr/share/applications/$launcher" ] || fail "the metainfo launches '$launcher', which is not installed"
for part in '<summary>' '<description>' '<screenshot type="default">' '<content_rating type="oars-1.1">'; do
    grep -q "$part" "$metainfo" || fail "the metainfo has no $part"
done
echo "metainfo: $(basename "$metainfo") launches $launcher"

# The manual page: in the games section, and man finds nothing wrong with it.
page="$root/usr/share/man/man6/brisko.6.gz"
[ -f "$page" ] || fail "no manual page brisko.6"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns about brisko.6: $warnings"
for section in NAME SYNOPSIS OPTIONS KEYS FILES; do
    zgrep -q "^\.SH $section" "$page" || fail "brisko.6 has no $section section"
done
echo "manual page: brisko.6"

# The copyright file in Debian's machine-readable form, with the project's
# own licence word for word.
doc="$root/usr/share/doc/brisko"
copyright="$doc/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
awk '/^Files: \*$/ {files = 1} files && /^License: Expat$/ {found = 1} END {exit !found}' "$copyright" ||
    fail "the copyright file does not put every file under the Expat licence"
licence_text=$(awk '/^License: Expat$/ {n++; next} n == 2 && /^ / {print}' "$copyright" | sed 's/^ //; s/^\.$//')
[ "$licence_text" = "$(sed -n '/^Permission/,$p' "$source_dir/LICENSE")" ] ||
    fail "the copyright file's licence text differs from LICENSE"
echo "copyright: Expat, as LICENSE"

# The changelog, compressed, for this version.
gzip -t "$doc/changelog.gz"
logged=$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$logged" = "$(dpkg-deb -f "$deb" Version)" ] || fail "the changelog's version $logged is not the package's"
echo "changelog: $logged"

# lintian: no errors; its warnings and notes are shown.
set +e
report=$(lintian --fail-on error --display-info --tag-display-limit 0 "$deb" 2>&1)
status=$?
set -e
grep -v 'running with root privileges' <<<"$report" || true
[ $status -eq 0 ] || fail "lintian finds errors in the package"
echo "lintian: no errors"

# The installed game must come up and keep running under the offscreen platform.
set +e
XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/games/brisko"
status=$?
set -e
[ $status -eq 124 ] || fail "the installed game exited with status $status instead of running"
echo "the installed game starts"

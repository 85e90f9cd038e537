#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and checks that
# the launcher and icons are valid and that the installed game starts.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/brisko_*.deb)
echo "package: $(basename "$deb")"

deps=$(dpkg-deb -f "$deb" Depends)
echo "depends: $deps"
for want in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2; do
    grep -q "$want" <<<"$deps" || { echo "missing dependency on $want" >&2; exit 1; }
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop="$root/usr/share/applications/brisko.desktop"
desktop-file-validate "$desktop"
grep -q '^Categories=.*Game;' "$desktop"
grep -q '^Exec=brisko$' "$desktop"

icons=$(find "$root/usr/share/icons/hicolor" -name brisko.png | sort)
[ -n "$icons" ] || { echo "no icons installed" >&2; exit 1; }
for icon in $icons; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    actual=$(file -b "$icon" | sed -n 's/.*PNG image data, \([0-9]*\) x \([0-9]*\).*/\1x\2/p')
    [ "$actual" = "$size" ] || { echo "$icon is $actual, not $size" >&2; exit 1; }
done
echo "icons: $(wc -l <<<"$icons") sizes"

# The installed game must come up and keep running under the offscreen platform.
set +e
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/brisko"
status=$?
set -e
[ $status -eq 124 ] || { echo "the installed game exited with status $status instead of running" >&2; exit 1; }
echo "the installed game starts"

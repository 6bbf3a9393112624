#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the desktop
# integration: program, menu entry, icons, and the MIME type of .vrb maps.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/vorbel" ] || fail "program not installed"
desktop=$prefix/share/applications/vorbel.desktop
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'MimeType=application/x-vorbel-map;' "$desktop" || fail "desktop entry lacks the map MIME type"
grep -qx 'Exec=vorbel %F' "$desktop" || fail "desktop entry does not hand the chosen files to the program"
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/vorbel.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "${size}px icon has the wrong size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/vorbel.svg" ] || fail "no scalable icon"

# The MIME database built from our entry must know .vrb files as maps.
mime=$prefix/share/mime
update-mime-database "$mime"
grep -q 'application/x-vorbel-map:\*\.vrb' "$mime/globs" || fail "*.vrb is not mapped to application/x-vorbel-map"
grep -q 'application/x-vorbel-map application/xml' "$mime/subclasses" || fail "the map type is not XML-based"
echo "install: all checks passed"

#!/usr/bin/env bash
# The Debian package holds exactly what `cmake --install` lays down, under /usr, and names
# its dependencies as Debian packages.
# Usage: package_contents_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed/usr" >/dev/null
(cd "$work/installed" && find . -mindepth 1 \( -type f -o -type l \) | sed 's|^\./|/|' | sort) >"$work/installed.txt"

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work"/package/*.deb)
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { path = $6; sub(/^\./, "", path); print path }' | sort >"$work/packaged.txt"

if ! diff -u "$work/installed.txt" "$work/packaged.txt"; then
  echo "the package and the installed tree differ (- installed, + packaged)" >&2
  exit 1
fi
for expected in /usr/bin/sheetline /usr/bin/sheetline-run /usr/share/applications/sheetline.desktop \
  /usr/share/sheetline/translations/sheetline_de.qm /usr/share/sheetline/examples/sheetline.prg; do
  grep -qx "$expected" "$work/packaged.txt" || { echo "the package lacks $expected" >&2; exit 1; }
done
depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6widgets6 libmodbus5; do
  [[ $depends == *"$library"* ]] || { echo "Depends lacks $library: $depends" >&2; exit 1; }
done
echo "package and installed tree agree: $(wc -l <"$work/packaged.txt") files; Depends: $depends"

#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop user gets: the program, the
# reports tool, a valid menu entry and its icon.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
for f in bin/retaguarda bin/retaguarda-relatorios; do
  [ -x "$prefix/$f" ] || { echo "not installed or not executable: $f"; fail=1; }
done
for f in share/applications/retaguarda.desktop share/icons/hicolor/scalable/apps/retaguarda.svg; do
  [ -s "$prefix/$f" ] || { echo "not installed: $f"; fail=1; }
done
entry="$prefix/share/applications/retaguarda.desktop"
grep -qx 'Exec=retaguarda' "$entry" || { echo "menu entry does not start the program"; fail=1; }
grep -qx 'Icon=retaguarda' "$entry" || { echo "menu entry does not name the icon"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail=1
fi
# the installed tool runs from where it was put
"$prefix/bin/retaguarda-relatorios" --help | grep -q -- '--rota' || { echo "installed reports tool does not run"; fail=1; }
exit $fail

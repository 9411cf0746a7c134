#!/usr/bin/env bash
# Builds the .deb from the build folder and checks it as an administrator would: what it holds, who
# maintains it, binaries without their symbols, and both programs running from an unpacked root.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/retaguarda_*.deb)

fail=0
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for f in usr/bin/retaguarda usr/bin/retaguarda-relatorios \
         usr/share/retaguarda/db/indexes.sql usr/share/retaguarda/db/permissoes.sql \
         usr/share/doc/retaguarda/examples/retaguarda.ini \
         usr/share/applications/retaguarda.desktop \
         usr/share/icons/hicolor/scalable/apps/retaguarda.svg; do
  grep -qx "\./$f" "$work/contents" || { echo "not in the package: /$f"; fail=1; }
done

maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer =~ ^[^@\<]+\ \<[^@\>]+@[^@\>]+\.[a-z]+\>$ ]] && [[ $maintainer != *localhost* ]] \
  || { echo "no real maintainer: '$maintainer'"; fail=1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for b in retaguarda retaguarda-relatorios; do
  if readelf -S "$root/usr/bin/$b" | grep -qE '\.(symtab|debug_info)'; then
    echo "not stripped: /usr/bin/$b"; fail=1
  fi
done
# the sample settings file is one the program reads
grep -q '^\[database\]' "$root/usr/share/doc/retaguarda/examples/retaguarda.ini" || { echo "sample settings without [database]"; fail=1; }

env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/retaguarda" --help | grep -q '^Uso: retaguarda' \
  || { echo "the unpacked program does not answer --help"; fail=1; }
"$root/usr/bin/retaguarda-relatorios" --help | grep -q -- '--rota' \
  || { echo "the unpacked reports tool does not answer --help"; fail=1; }
exit $fail

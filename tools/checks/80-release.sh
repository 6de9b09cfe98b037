#!/usr/bin/env bash
# The release packages as a user gets them: tools/release.sh builds them into dist/; the
# checksum files match; lintian finds no error in the .deb; the .deb installs on this
# machine, every program it brings has both man pages and runs from /usr/bin on the
# bundled example, and it removes cleanly; the zip unpacks into its versioned folder and
# its programs run under Wine on the same example with the same bytes as the Linux build.
# The .deb is installed into this machine itself (CI's is a throwaway one) and removed on exit.
set -euo pipefail

source "$(dirname "$0")/../packages.sh"

mapfile -t need < <(missing_packages dpkg-dev lintian wine64)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || command -v x86_64-w64-mingw32-g++ >/dev/null ||
  need+=(g++-mingw-w64-x86-64-posix)
if [ ${#need[@]} -gt 0 ]; then install_packages --no-install-recommends "${need[@]}"; fi

bash tools/release.sh >/dev/null
version="$(sed -n 's/^project(tavrenso VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)"
expected="$PWD/tests/e2e/cases/customers.dat"
transfer="$PWD/tests/e2e/cases/furikomi.dat"
debs=(dist/tavrenso_"$version"_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "no single dist/tavrenso_${version}_*.deb"; exit 1; }
deb="$PWD/${debs[0]}"
zip="$PWD/dist/tavrenso-$version-win64.zip"
(cd dist && sha256sum --quiet -c "$(basename "$deb").sha256" "$(basename "$zip").sha256")

work="$(mktemp -d)"
installed=no
cleanup() {
  [ "$installed" = no ] || as_root dpkg -r tavrenso >/dev/null || true
  [ -z "${WINEPREFIX:-}" ] || /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Version: every program's --version names it (tavrenso itself has only its usage text).
shows_version() {  # PROGRAM-COMMAND...
  local out
  out="$("$@" --version 2>&1)" || { echo "$*: --version failed"; return 1; }
  case "$out" in *"$version"*) ;; *) echo "$* --version: no $version in: $out"; return 1 ;; esac
}

# ---------------------------------------------------------------- the .deb
# Its warnings and notes are shown; an error fails the check.
status=0
lintian -I --fail-on error "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$status" = 0 ] || { echo "lintian: errors in $(basename "$deb")"; exit 1; }

as_root dpkg -i "$deb" >"$work/dpkg-i.log" 2>&1 || { cat "$work/dpkg-i.log"; exit 1; }
installed=yes
if grep -qiE 'warning|error' "$work/dpkg-i.log"; then cat "$work/dpkg-i.log"; exit 1; fi
for f in README.md copyright changelog.gz changelog.Debian.gz examples/customers.def examples/customers.csv \
         examples/customers.tsv examples/furikomi.def examples/furikomi.csv; do
  [ -f "/usr/share/doc/tavrenso/$f" ] || { echo "not installed: /usr/share/doc/tavrenso/$f"; exit 1; }
done
mapfile -t programs < <(dpkg-deb -c "$deb" | sed -n 's|.* \./usr/bin/\([^/][^/]*\)$|\1|p')
[ ${#programs[@]} -gt 0 ] || { echo "no program in /usr/bin"; exit 1; }
for p in "${programs[@]}"; do
  for page in /usr/share/man/man1/"$p".1.gz /usr/share/man/ja/man1/"$p".1.gz; do
    [ -f "$page" ] || { echo "not installed: $page"; exit 1; }
    zcat "$page" | grep '^\.TH' | grep -qF " $version\"" || { echo "$page: no version $version in its .TH line"; exit 1; }
  done
  if [ "$p" = tavrenso ]; then
    (cd /usr/share/doc/tavrenso/examples && /usr/bin/tavrenso -q -f customers.def customers.csv "$work/csv.dat" &&
      /usr/bin/tavrenso -tq -f customers.def customers.tsv "$work/tsv.dat" &&
      /usr/bin/tavrenso --record-end none -f furikomi.def furikomi.csv "$work/furikomi.dat")
    cmp "$expected" "$work/csv.dat" && cmp "$expected" "$work/tsv.dat" && cmp "$transfer" "$work/furikomi.dat"
  else
    shows_version "/usr/bin/$p"
  fi
done

as_root dpkg -r tavrenso >"$work/dpkg-r.log" 2>&1 || { cat "$work/dpkg-r.log"; exit 1; }
installed=no
left="$(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | while read -r f; do
  [ -d "$f" ] || [ ! -e "$f" ] || echo "$f"; done)"
[ -z "$left" ] || { echo "left behind by dpkg -r: $left"; exit 1; }
[ ! -e /usr/share/doc/tavrenso ] || { echo "left behind by dpkg -r: /usr/share/doc/tavrenso"; exit 1; }

# ---------------------------------------------------------------- the zip, under Wine
python3 -m zipfile -e "$zip" "$work/zip"
folder="$work/zip/tavrenso-$version-win64"
[ "$(ls "$work/zip")" = "tavrenso-$version-win64" ] || { echo "the zip's top is not one folder tavrenso-$version-win64"; exit 1; }
for f in README.txt LICENSE.txt customers.def customers.csv customers.tsv customers.bat furikomi.def furikomi.csv \
         tavrenso.exe; do
  [ -f "$folder/$f" ] || { echo "not in the zip: $f"; exit 1; }
done
[ "$(head -c 3 "$folder/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || { echo "README.txt: no UTF-8 byte order mark"; exit 1; }
for f in README.txt LICENSE.txt customers.bat; do
  [ "$(grep -c $'\r$' "$folder/$f")" = "$(wc -l <"$folder/$f")" ] || { echo "$f: a line without CR LF"; exit 1; }
done

WINEPREFIX="$work/wine"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p  # one server for every run: later starts take milliseconds
/usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1
run_wine() { /usr/lib/wine/wine64 "$@" </dev/null; }
(cd "$folder" && run_wine tavrenso.exe -q -f customers.def customers.csv csv.dat &&
  run_wine tavrenso.exe -tq -f customers.def customers.tsv tsv.dat &&
  run_wine tavrenso.exe --record-end none -f furikomi.def furikomi.csv furikomi.dat)
cmp "$expected" "$folder/csv.dat" && cmp "$expected" "$folder/tsv.dat" && cmp "$transfer" "$folder/furikomi.dat"
(cd "$folder" && run_wine cmd /c customers.bat >/dev/null)
cmp "$expected" "$folder/customers.dat"
for exe in "$folder"/*.exe; do
  [ "$(basename "$exe")" = tavrenso.exe ] || shows_version run_wine "$exe"
done
echo "release $version: $(basename "$deb") (${programs[*]}) and $(basename "$zip") checked"

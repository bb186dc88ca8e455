#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Builds the Debian package from a build tree, checks what it holds and what it
# depends on, installs it (into a scratch root; into the system when CI=true and
# root) and starts the installed program once under Xvfb.
#   package_test.sh BUILD_DIR            this machine's package
#   package_test.sh BUILD_DIR SYSROOT    the arm64 package of a tree built with
#                                        cmake/aarch64.cmake, checked against the
#                                        sysroot and run under qemu-aarch64
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
title='Simulación de experimentos    ZOLT  1999'

fail() { echo "package_test: FAIL: $*" >&2; exit 1; }
running() { local s; s=$(ps -o stat= -p "$1" || true); [[ -n $s && $s != Z* ]]; }
note() { echo "package_test: $*" >&2; }

[ $# -eq 1 ] || [ $# -eq 2 ] || fail "usage: $0 BUILD_DIR [SYSROOT]"
build=$(cd "$1" && pwd)
sysroot=""
arch=$(dpkg --print-architecture)
machine=x86-64
if [ $# -eq 2 ]; then
  sysroot=$(cd "$2" && pwd)
  arch=arm64
  machine="ARM aarch64"
  # The dpkg database of the sysroot (scripts/setup.sh): what its packages hold.
  export DPKG_ADMINDIR=$sysroot/../dpkg
  [ -f "$DPKG_ADMINDIR/status" ] || fail "no dpkg database beside $sysroot (scripts/setup.sh sysroot)"
fi
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake (configure it with cmake first)"
for tool in cpack dpkg-deb objdump identify compare python3 Xvfb openbox xauth xdpyinfo xdotool wmctrl xprop appstreamcli \
  lintian man; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh test)"
done

# A private scratch folder; processes started with `track` end with it.
source "$here/../../scripts/xsession.sh"
work=$x_work
installed=""
trap 'stop_x; if [ -n "$installed" ]; then dpkg -r optica >/dev/null || true; fi' EXIT

# 1. Build the package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/out/optica_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no optica_*.deb"
deb=${debs[0]}
note "built $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] ||
  fail "the package is for $(dpkg-deb -f "$deb" Architecture), not $arch"

# 2. Its dependencies: the Qt 6 run-time packages and the font, never a -dev package,
#    and each one a package this system (or the sysroot) holds.
depends=$(dpkg-deb -f "$deb" Depends)
note "Depends: $depends"
names=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep . | sort -u)
for wanted in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2; do
  grep -qx "$wanted" <<<"$names" || fail "the package does not depend on $wanted"
done
for name in $names; do
  case $name in *-dev) fail "the package depends on the development package $name" ;; esac
  dpkg-query -W "$name" >/dev/null 2>&1 || fail "the package depends on $name, which is not installed ${sysroot:-here}"
done

# 2b. What Debian checks of a package: no error and no warning, pedantic tags
#     shown too. No tag is overridden.
lintian --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian found errors or warnings"; }
grep -E '^[EW]: ' "$work/lintian.log" >&2 && fail "lintian reported the tags above"
note "lintian --pedantic: no error, no warning"
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ $recommends == *qt6-wayland* ]] || fail "the package does not recommend qt6-wayland (Recommends: $recommends)"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[ "$maintainer" = "The optica developers <optica@example.org>" ] || fail "Maintainer: $maintainer"

# 3. Its files.
root=$work/root
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/optica" ] || fail "no executable usr/bin/optica in the package"
file -b "$root/usr/bin/optica" | grep -q "^ELF 64-bit LSB .*, $machine," ||
  fail "usr/bin/optica is not a 64-bit $machine program: $(file -b "$root/usr/bin/optica")"
cmp -s "$root/usr/share/applications/optica.desktop" "$top/packaging/optica.desktop" ||
  fail "usr/share/applications/optica.desktop is missing or differs from packaging/optica.desktop"
# The AppStream metadata beside the menu entry: valid with the installed tree (its
# launchable is the menu entry there; no network: the screenshots are not fetched),
# and its newest release is this package's version.
metainfo=$root/usr/share/metainfo/org.example.optica.metainfo.xml
cmp -s "$metainfo" "$top/packaging/org.example.optica.metainfo.xml" ||
  fail "usr/share/metainfo/org.example.optica.metainfo.xml is missing or differs from packaging/"
appstreamcli validate-tree --no-net --strict --pedantic "$root/usr" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate-tree found problems in the installed tree"; }
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$release" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "the metadata's newest release is '$release', the package is $(dpkg-deb -f "$deb" Version)"
# The teacher's guide with every picture it shows.
cmp -s "$root/usr/share/doc/optica/guia.md" "$top/docs/guia.md" ||
  fail "usr/share/doc/optica/guia.md is missing or differs from docs/guia.md"
for picture in $(sed -n 's/.*](\(guia\/[^)]*\.png\)).*/\1/p' "$top/docs/guia.md"); do
  cmp -s "$root/usr/share/doc/optica/$picture" "$top/docs/$picture" || fail "usr/share/doc/optica/$picture is missing"
done
# The licence (DEP-5), the changelog and the Spanish manual page with every key of
# the keyboard table of docs/accessibility.md; man renders the page without a warning.
doc=$root/usr/share/doc/optica
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "usr/share/doc/optica/copyright is not a machine-readable (DEP-5) copyright file"
grep -qx 'License: GPL-3+' "$doc/copyright" || fail "the copyright file names no GPL-3+ licence"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^optica ($(dpkg-deb -f "$deb" Version)) " ||
  fail "usr/share/doc/optica/changelog.gz does not begin with this version"
manpage=$root/usr/share/man/man1/optica.1.gz
[ -f "$manpage" ] || fail "no manual page usr/share/man/man1/optica.1.gz"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manpage" >"$work/man.txt" 2>"$work/man.err" ||
  fail "man could not render the manual page"
[ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "man warned about the manual page"; }
for key in NOMBRE SINOPSIS TECLADO Alt+L Alt+E Alt+F Alt+R Tab Intro Espacio Mayús ← → ↑ ↓ «Reset Datos» «Regresa» «Fin»; do
  grep -qF -- "$key" "$work/man.txt" || fail "the manual page does not mention $key"
done
theme=$root/usr/share/icons/hicolor
grep -q '<svg' "$theme/scalable/apps/optica.svg" 2>/dev/null || fail "no scalable/apps/optica.svg icon"
for size in 16 32 48 64 128 256; do
  icon=$theme/${size}x${size}/apps/optica.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  got=$(identify -format '%m %wx%h' "$icon")
  [ "$got" = "PNG ${size}x${size}" ] || fail "${size}x${size}/apps/optica.png is $got"
done
# Every library the program needs comes from a package it depends on, so nothing
# it needs was left in the build tree.
owner_of() {  # the package holding file $1, under /lib or /usr/lib (merged /usr)
  local path
  for path in "$1" "/usr${1#/usr}" "${1#/usr}"; do
    dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
  done
  return 1
}
# Where the dynamic loader finds a library: ldd here; in the arm64 sysroot, its
# library folders (the program sets no run path).
find_lib() {
  if [ -z "$sysroot" ]; then
    ldd "$root/usr/bin/optica" | awk -v l="$1" '$1 == l && $2 == "=>" {print $3}'
    return
  fi
  local dir
  for dir in lib/aarch64-linux-gnu usr/lib/aarch64-linux-gnu; do
    [ -e "$sysroot/$dir/$1" ] && { echo "$sysroot/$dir/$1"; return; }
  done
}
while read -r lib; do
  path=$(find_lib "$lib")
  if [ -z "$path" ] || [ "$path" = not ]; then fail "the installed program cannot find $lib"; fi
  owner=$(owner_of "$path" || true)
  [ -n "$owner" ] || fail "$lib ($path) belongs to no Debian package"
  grep -qx "$owner" <<<"$names" || fail "the program needs $lib from $owner, which the package does not depend on"
done < <(objdump -p "$root/usr/bin/optica" | awk '$1 == "NEEDED" {print $2}')

# 4. Install and start it once.
program=$root/usr/bin/optica
run=("$program")
waits=150  # fifths of a second for the launcher to come up
if [ -n "$sysroot" ]; then
  run=("$top/scripts/arm64-run.sh" "$sysroot" "$program")
  waits=600  # emulated: several times slower, more so on a loaded machine
fi
if [ -z "$sysroot" ] && [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  if dpkg-query -W -f='${Status}' optica 2>/dev/null | grep -q 'install ok installed'; then
    fail "optica is already installed on this system; not replacing it"
  fi
  dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
  installed=yes
  run=(/usr/bin/optica)
  note "installed into the system (CI)"
fi

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_x --auth --size 1024x768x24 || fail "no X session"

# The launcher comes up with its title and its icon.
cd "$work"
XDG_CACHE_HOME=$work/cache "${run[@]}" >"$work/optica.log" 2>&1 &
app=$!
track "$app"
# (Polled: xdotool's own --sync search can miss a window that is renamed after mapping.)
window=""
for _ in $(seq "$waits"); do
  window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  running "$app" || break
  sleep 0.2
done
if [ -z "$window" ]; then
  cat "$work/optica.log" >&2
  fail "no visible window titled '$title' within $((waits / 5)) s"
fi
[ "$(xdotool getwindowname "$window")" = "$title" ] || fail "the window is titled '$(xdotool getwindowname "$window")'"
note "the installed program shows its launcher (window $window)"

# Its window icon is the program's icon: the 256 x 256 picture, pixel for pixel.
xprop -len 4000000 -id "$window" -notype 32c _NET_WM_ICON >"$work/icon.txt"
python3 - "$work/icon.txt" "$work/icon.pam" <<'EOF_PY' || fail "the launcher's window icon has no 256 x 256 picture"
import sys
text = open(sys.argv[1]).read()
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()] if "=" in text else []
i = 0
while i + 2 <= len(values):  # width, height, then width * height ARGB pixels, per picture
    w, h = values[i], values[i + 1]
    if (w, h) == (256, 256) and i + 2 + w * h <= len(values):
        argb = values[i + 2:i + 2 + w * h]
        with open(sys.argv[2], "wb") as f:
            f.write(b"P7\nWIDTH 256\nHEIGHT 256\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n")
            f.write(bytes(c for p in argb for c in (p >> 16 & 255, p >> 8 & 255, p & 255, p >> 24 & 255)))
        sys.exit(0)
    i += 2 + w * h
sys.exit(1)
EOF_PY
differing=$(compare -metric AE -fuzz 3% "$work/icon.pam" "$top/resources/icons/optica.png" null: 2>&1) || true
[ "$differing" = 0 ] || fail "the launcher's window icon differs from resources/icons/optica.png in $differing pixels"

# Closing it through the window manager ends the program. The first request may come
# before the window is ready for it, so it is repeated.
for _ in $(seq $((waits / 10))); do
  running "$app" || break
  wmctrl -i -c "$window" 2>/dev/null || true
  sleep 1
done
if running "$app"; then fail "the program did not end when its launcher was closed"; fi
status=0
wait "$app" || status=$?
untrack "$app"
[ "$status" -eq 0 ] || { cat "$work/optica.log" >&2; fail "the program ended with status $status"; }
note "PASS"

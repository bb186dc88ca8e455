#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Installs the Debian packages optica needs that are missing, and nothing else.
#   scripts/setup.sh run    what building and running the program needs
#   scripts/setup.sh test   that, plus what the tests, fuzzing and packaging need,
#                           the arm64 sysroot and MPFR for wasm
#   scripts/setup.sh sysroot  the arm64 sysroot only (no root needed)
#   scripts/setup.sh wasm     MPFR for WebAssembly only (no root needed;
#                             emscripten must be installed)
# The sysroot is a folder of Debian's arm64 packages, unpacked, never installed:
# OPTICA_SYSROOT, by default ~/.cache/optica/sysroot-arm64 (cmake/aarch64.cmake
# looks there too).
set -euo pipefail

run_pkgs=(g++ cmake make qt6-base-dev qt6-wayland fonts-liberation2 xvfb openbox
          x11vnc websockify novnc xauth x11-utils iproute2)
# GNU MPFR: the extended arithmetic where long double is not the x87 format.
run_pkgs+=(libmpfr-dev)
# The window layouts' JSON reader (headers only).
run_pkgs+=(nlohmann-json3-dev)
test_pkgs=(googletest libgtest-dev libgmock-dev libbenchmark-dev xdotool x11-apps
           imagemagick clang-14 libclang-rt-14-dev desktop-file-utils dpkg-dev file
           chromium wmctrl python3 librsvg2-bin clang-format-14)
# appstreamcli checks the AppStream metadata.
test_pkgs+=(appstream)
# The accessibility bus and a real screen-reader client for the e2e tests.
test_pkgs+=(at-spi2-core python3-pyatspi dbus-daemon dbus-bin)
# The screen reader heard through speech-dispatcher, on Spanish and English
# desktops built from the locale sources (locales).
test_pkgs+=(orca speech-dispatcher locales)
# The arm64 build: the cross compiler, its C library and the emulator that runs
# its programs here.
test_pkgs+=(g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user)

# What the arm64 build links against and runs with. qmake6 holds the mkspecs
# Qt's CMake files point at; libb2 links libgomp1 without naming it; the font
# is the one the layouts are measured in.
sysroot_pkgs=(qt6-base-dev libgtest-dev libmpfr-dev libc6-dev libstdc++-12-dev qmake6
              libgomp1 fontconfig-config fonts-liberation2 nlohmann-json3-dev)
# Never linked nor loaded by optica: Mesa's GPU drivers and their compiler (about
# 150 MB), the Qt modules it does not use, the arm64 Qt tools (the host's moc and
# rcc serve) and the programs of a whole system (perl, python, dpkg).
sysroot_skip='^(libgl1-mesa-dri|libllvm[0-9]+|libz3-[0-9]+|libdrm-(amdgpu|nouveau|radeon|intel)[0-9]*|libsensors.*|libelf1|libedit2|libxml2|qt6-base-dev-tools|libqt6(sql|network|printsupport|opengl|openglwidgets|xml|concurrent)6|perl|perl-.*|libperl.*|python3.*|libpython3.*|debconf|dpkg|tar|sysvinit-utils|lsb-base|shared-mime-info|media-types|readline-common|libreadline8|libsqlite3-0|libgdbm.*|libdb5.3|libncursesw6|libtinfo6)='

# sysroot DIR: DIR/root is the arm64 sysroot. apt works on a private state folder
# (DIR/apt) whose only architecture is arm64, so this machine's dpkg and apt
# state stay as they are. The unpacked tree is kept while the resolved package
# versions stay the same; the downloaded packages are kept in DIR/debs.
sysroot() {
  local dir=$1 apt=$1/apt root=$1/root
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$dir/debs"
  exec 9>"$dir/lock"
  flock 9
  : >>"$apt/status"
  local opts=(-o APT::Architecture=arm64 -o APT::Architectures::=arm64
              -o Dir::State::Lists="$apt/lists" -o Dir::State::status="$apt/status"
              -o Dir::Cache="$apt" -o Dir::Cache::archives="$apt/archives"
              -o APT::Sandbox::User=root -o Debug::NoLocking=true -qq)
  # A day-old index is fresh enough; past that the versions may have moved on.
  if [ -z "$(find "$apt/lists" -maxdepth 1 -name '*Packages*' -mmin -1440 2>/dev/null)" ]; then
    apt-get "${opts[@]}" update
  fi
  # apt's own choice among alternatives, as if installing into an empty arm64
  # system: name=version of each package, what the tree is made of.
  local wanted_list
  wanted_list=$(apt-get "${opts[@]}" --simulate --no-install-recommends install "${sysroot_pkgs[@]}" |
                awk '$1 == "Inst" {v = $3; gsub(/[()]/, "", v); print $2 "=" v}' |
                grep -Ev "$sysroot_skip" | sort)
  if [ -f "$dir/made" ] && [ "$(cat "$dir/made")" = "$wanted_list" ] && [ -d "$root" ]; then
    return 0
  fi
  echo "optica: making the arm64 sysroot in $root ($(wc -l <<<"$wanted_list") packages)"
  local missing=() entry
  # apt-get download names a file name_version_arch.deb, the epoch's colon as %3a.
  deb_of() { local v=${1#*=}; echo "$dir/debs/${1%%=*}_${v//:/%3a}_*.deb"; }
  for entry in $wanted_list; do
    compgen -G "$(deb_of "$entry")" >/dev/null || missing+=("$entry")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    (cd "$dir/debs" && apt-get "${opts[@]}" download "${missing[@]}")
  fi
  rm -rf "$root" "$dir/made" "$dir/dpkg"
  mkdir -p "$root" "$dir/dpkg/info" "$dir/dpkg/updates"
  # Beside the tree, a dpkg database of what it holds (DPKG_ADMINDIR): which
  # package owns which file of the tree, and the libraries' symbols files, so
  # that dpkg-shlibdeps can work out the arm64 package's dependencies.
  printf 'amd64\narm64\n' >"$dir/dpkg/arch"
  echo 1 >"$dir/dpkg/info/format"
  local deb control=$dir/control name arch ma info file
  for entry in $wanted_list; do
    deb=$(echo $(deb_of "$entry"))
    rm -rf "$control"
    dpkg-deb -e "$deb" "$control"
    name=${entry%%=*}
    arch=$(sed -n 's/^Architecture: //p' "$control/control")
    ma=$(sed -n 's/^Multi-Arch: //p' "$control/control")
    info=$dir/dpkg/info/$name
    [ "$ma" = same ] && info=$info:$arch
    { cat "$control/control"; echo "Status: install ok installed"; echo; } >>"$dir/dpkg/status"
    # Unpacked as dpkg -x does, its file list kept on the way.
    dpkg-deb --fsys-tarfile "$deb" | tar -xv -C "$root" -f - |
      sed "s|^\./|$root/|; s|/\$||; /^\.\$/d" >"$info.list"
    for file in shlibs symbols; do
      [ -f "$control/$file" ] && cp "$control/$file" "$info.$file"
    done
  done
  rm -rf "$control"
  # Links into the host (fontconfig's conf.d, some .so links) would make the
  # compiler and the emulator find this machine's amd64 files: point them inside.
  local link target
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
  done < <(find "$root" -type l -lname '/*' -print0)
  # What fontconfig-config's postinst adds with Debian's default answers (slight
  # hinting, no bitmap fonts): without it the glyphs come out other pixels.
  for file in 10-hinting-slight.conf 70-no-bitmaps.conf; do
    ln -sfn ../../../usr/share/fontconfig/conf.avail/$file "$root/etc/fonts/conf.d/$file"
  done
  # Fonts for the arm64 program under the emulator: the sysroot's own files, and
  # a cache folder of its own (a guest fc-cache would write into this machine's).
  cat >"$root/etc/fonts/optica-guest.conf" <<EOF_CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$root/usr/share/fonts</dir>
  <cachedir prefix="xdg">fontconfig-arm64</cachedir>
  <include ignore_missing="yes">$root/etc/fonts/conf.d</include>
</fontconfig>
EOF_CONF
  echo "$wanted_list" >"$dir/made"
  echo "optica: arm64 sysroot ready: $(du -sh "$root" | cut -f1) in $root"
}
# The WebAssembly build: Debian's Emscripten (offline, with its own prebuilt
# system libraries; it brings node, which runs the wasm tests).
test_pkgs+=(emscripten)

# wasm DIR: MPFR built for wasm32 with Debian's Emscripten from Debian's own
# source packages, over the mini-gmp of Debian's GMP source (MPFR's
# --with-mini-gmp: the same correctly rounded digits, and no GMP to build,
# which took longer than MPFR itself), installed into DIR/prefix
# (OPTICA_WASM_LIBS; what cmake/wasm.cmake looks for). apt works on a private
# state folder (DIR/apt) that knows only bookworm's sources; the library is
# remade only when the source versions, the compiler or this recipe change.
wasm_recipe=mini-gmp-1
wasm_libs() {
  local dir=$1 apt=$1/apt src=$1/src prefix=$1/prefix
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/sources" "$src"
  exec 8>"$dir/lock"
  flock 8
  : >>"$apt/status"
  cat >"$apt/sources/bookworm.sources" <<EOF_SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF_SRC
  local opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources"
              -o Dir::State::Lists="$apt/lists" -o Dir::State::status="$apt/status"
              -o Dir::Cache="$apt" -o Dir::Cache::archives="$apt/archives"
              -o APT::Sandbox::User=root -o Debug::NoLocking=true -qq)
  if [ -z "$(find "$apt/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]; then
    apt-get "${opts[@]}" update
  fi
  # The newest source version of each, as apt-get source would take it.
  local gmp_v mpfr_v emcc_v key
  gmp_v=$(apt-cache "${opts[@]}" showsrc gmp | sed -n 's/^Version: //p' | sort -V | tail -1)
  mpfr_v=$(apt-cache "${opts[@]}" showsrc mpfr4 | sed -n 's/^Version: //p' | sort -V | tail -1)
  emcc_v=$(dpkg-query -W -f='${Version}' emscripten)
  key="recipe=$wasm_recipe gmp=$gmp_v mpfr=$mpfr_v emscripten=$emcc_v"
  if [ -f "$dir/made" ] && [ "$(cat "$dir/made")" = "$key" ] && [ -f "$prefix/lib/libmpfr.a" ]; then
    return 0
  fi
  echo "optica: building MPFR $mpfr_v over the mini-gmp of GMP $gmp_v for wasm in $prefix"
  # Emscripten's JavaScript tools need Debian's node modules (acorn), which a
  # node from elsewhere does not look for.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  local start=$SECONDS
  rm -rf "$src" "$prefix" "$dir/made"
  mkdir -p "$src" "$prefix"
  (cd "$src" && apt-get "${opts[@]}" --download-only source "gmp=$gmp_v" "mpfr4=$mpfr_v" &&
     dpkg-source --no-check -x gmp_*.dsc gmp && dpkg-source --no-check -x mpfr4_*.dsc mpfr) >/dev/null
  # Static, plain C; mini-gmp is compiled into libmpfr.a.
  mkdir -p "$src/mpfr/build"
  (cd "$src/mpfr/build" &&
     CFLAGS=-O2 emconfigure ../configure --host=none --build=x86_64-pc-linux-gnu \
       --enable-static --disable-shared --with-mini-gmp="$src/gmp/mini-gmp" --prefix="$prefix" \
       >../../mpfr-configure.log 2>&1 &&
     emmake make -j2 >../../mpfr-make.log 2>&1 && emmake make install >>../../mpfr-make.log 2>&1) ||
    { echo "optica: MPFR for wasm failed; see $src/mpfr-*.log" >&2; return 1; }
  # What a program must say before mpfr.h over mini-gmp (MPFR's doc/mini-gmp),
  # said in the header itself.
  { printf '/* optica: this MPFR is built over mini-gmp (--with-mini-gmp). */\n'
    printf '#define MPFR_USE_MINI_GMP 1\n#include <mini-gmp.h>\ntypedef long int gmp_randstate_t[1];\n'
    cat "$prefix/include/mpfr.h"; } >"$prefix/include/mpfr.h.new"
  mv "$prefix/include/mpfr.h.new" "$prefix/include/mpfr.h"
  echo "$key" >"$dir/made"
  echo "optica: MPFR for wasm ready in $prefix ($((SECONDS - start)) s)"
}

# A Wayland compositor for the Wayland test; the package's checks (lintian, man).
test_pkgs+=(weston lintian man-db)
# Reads the clipboard back as another program would (the windows' Ctrl+C picture).
test_pkgs+=(xclip)
# The page's second browser: Debian's Firefox ESR, driven over WebDriver BiDi.
test_pkgs+=(firefox-esr)
# The page's third engine, WebKit (Safari's): WebKitGTK's W3C WebDriver and its MiniBrowser.
test_pkgs+=(webkit2gtk-driver)

case "${1:-run}" in
  run)  wanted=("${run_pkgs[@]}") ;;
  test) wanted=("${run_pkgs[@]}" "${test_pkgs[@]}") ;;
  sysroot) sysroot "${OPTICA_SYSROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/optica/sysroot-arm64}"; exit 0 ;;
  wasm) wasm_libs "${OPTICA_WASM_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/optica/wasm-libs}"; exit 0 ;;
  *) echo "usage: $0 run|test|sysroot|wasm" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "optica: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "optica: these Debian packages are missing; run this as root (apt-get)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser page's tests drive Debian's Chromium with Playwright's driver
# (playwright-core from npm, no browser of its own) and Debian's Firefox ESR
# with Puppeteer's (puppeteer-core, which downloads no browser either), in the
# project's folder tests/web/node_modules, never globally (node and npm: the
# machine's, with chromium and firefox-esr among the test packages).
web_test_modules() {
  local dir mod want missing=0
  dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  for mod in playwright-core puppeteer-core; do
    want=$(sed -n "s/.*\"$mod\": *\"\([^\"]*\)\".*/\1/p" "$dir/package.json")
    if ! [ -f "$dir/node_modules/$mod/package.json" ] ||
       ! grep -q "\"version\": \"$want\"" "$dir/node_modules/$mod/package.json"; then
      echo "optica: installing $mod $want into $dir/node_modules"
      missing=1
    fi
  done
  [ $missing = 0 ] && return 0
  (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 \
     npm install --no-audit --no-fund --no-save --silent)
}

if [ "${1:-run}" = test ]; then
  web_test_modules
  sysroot "${OPTICA_SYSROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/optica/sysroot-arm64}"
  wasm_libs "${OPTICA_WASM_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/optica/wasm-libs}"
fi

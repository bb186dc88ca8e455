#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The two references the identity tests hold every build to, kept as data in
# tests/reference/ so that the test command need not build old commits:
#   identity-base.txt  the identity manifest of the program as it stood before
#                      its windowing layer took its own types (identity_base;
#                      scripts/base-tree.sh builds that commit)
#   page-identity.txt  the states of the page as it first landed through the
#                      journeys of tests/web/page_identity.mjs (web_page_identity;
#                      scripts/base-page.sh builds that commit)
#   made-with.txt      for each, the commit and what else decides its bytes: the
#                      compiler and the libraries that draw the labels' glyphs, or
#                      the browser and Emscripten
#
#   scripts/references.sh [desktop|page]...     makes them anew (both by default) from
#                                               the old commits, in build-base/ and
#                                               build-base-page/
#   scripts/references.sh path desktop|page DIR prints the file to compare with: the
#                                               repository's when this machine has what
#                                               made-with.txt names, else one made in DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
data=$top/tests/reference

file_of() {
  case $1 in
    desktop) echo identity-base.txt ;;
    page) echo page-identity.txt ;;
    *) echo "optica: no reference named '$1' (desktop or page)" >&2; exit 2 ;;
  esac
}
builder_of() {
  case $1 in
    desktop) echo "$top/scripts/base-tree.sh" ;;
    page) echo "$top/scripts/base-page.sh" ;;
  esac
}

# KIND: its line of made-with.txt as this machine would write it.
made_with() {
  local kind=$1 commit
  commit=$(sed -n 's/^commit=//p' "$(builder_of "$kind")")
  case $kind in
    desktop)
      echo "desktop $commit" \
        "$(dpkg-query -W -f='${Package}=${Version} ' g++-12 libqt6core6 libqt6gui6 libqt6widgets6 \
          libfreetype6 libharfbuzz0b libfontconfig1 fonts-liberation2 libmpfr6 2>/dev/null || true)"
      ;;
    page)
      echo "page $commit" \
        "$(dpkg-query -W -f='${Package}=${Version} ' chromium 2>/dev/null || true)" \
        "$(cat "${OPTICA_WASM_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/optica/wasm-libs}/made" 2>/dev/null || true)"
      ;;
  esac | tr -s ' ' | sed 's/ $//'
}

# KIND DIR OUT: builds KIND's old commit in DIR and writes its reference to OUT.
make_one() {
  local kind=$1 dir=$2 out=$3 built
  built=$("$(builder_of "$kind")" "$dir")
  case $kind in
    desktop) QT_QPA_PLATFORM=offscreen "$built" write "$out" >/dev/null 2>&1 ;;
    page) node "$top/tests/web/page_identity.mjs" record "$built" "$out" >/dev/null ;;
  esac
}

if [ "${1:-}" = path ]; then
  [ $# -eq 3 ] || { echo "usage: scripts/references.sh path desktop|page DIR" >&2; exit 2; }
  kind=$2 dir=$3
  file=$(file_of "$kind")
  here=$(made_with "$kind")
  if grep -qxF "$here" "$data/made-with.txt"; then
    echo "$data/$file"
  else
    recorded=$(grep "^$kind " "$data/made-with.txt" || true)
    echo "optica: tests/reference/$file was made with" \
      "$(comm -23 <(tr ' ' '\n' <<<"$recorded" | sort) <(tr ' ' '\n' <<<"$here" | sort) | paste -sd' '), this machine has" \
      "$(comm -13 <(tr ' ' '\n' <<<"$recorded" | sort) <(tr ' ' '\n' <<<"$here" | sort) | paste -sd' '): making it anew in $dir" >&2
    mkdir -p "$dir"
    make_one "$kind" "$dir" "$dir/$file"
    echo "$dir/$file"
  fi
  exit 0
fi

kinds=${*:-desktop page}
"$top/scripts/setup.sh" test
mkdir -p "$data"
for kind in $kinds; do
  file=$(file_of "$kind")
  case $kind in desktop) dir=$top/build-base ;; page) dir=$top/build-base-page ;; esac
  make_one "$kind" "$dir" "$data/$file"
  # made-with.txt: this kind's line replaced, the other's kept.
  { grep -v "^$kind " "$data/made-with.txt" 2>/dev/null || true; made_with "$kind"; } | sort >"$data/made-with.new"
  mv "$data/made-with.new" "$data/made-with.txt"
  echo "optica: tests/reference/$file made ($(wc -c <"$data/$file") bytes)"
done

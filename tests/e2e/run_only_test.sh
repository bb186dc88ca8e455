#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# The README's run command on a machine with only the run packages: scripts/run.sh
# in a scratch build tree with the test-only packages hidden from CMake configures,
# builds the program and nothing else, and shows the launcher on Xvfb; and every
# file that build took from the system belongs to a package of the run list of
# scripts/setup.sh or to one of their dependencies.
#   run_only_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
source "$here/../../scripts/xsession.sh"
fail() { echo "run_only_test: FAIL: $*" >&2; exit 1; }
running() { local s; s=$(ps -o stat= -p "$1" || true); [[ -n $s && $s != Z* ]]; }
title='^Simulación de experimentos    ZOLT  1999$'

build=$x_work/build-run
start_x
OPTICA_RUN_BUILD=$build "$top/scripts/run.sh" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$x_work/run.log" 2>&1 &
app=$!
track $app
# Building on a shared machine takes a while: up to 10 minutes.
ppl=""
for _ in $(seq 3000); do
  running $app || break
  ppl=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -1) || true
  [ -n "$ppl" ] && break
  sleep 0.2
done
[ -n "$ppl" ] || { tail -n 30 "$x_work/run.log" >&2; fail "scripts/run.sh showed no launcher"; }
echo "run_only_test: the launcher is shown"

grep -qx 'BUILD_TESTING:BOOL=OFF' "$build/CMakeCache.txt" || fail "the run tree has testing on"
[ ! -e "$build/tests" ] || fail "the run tree has the tests in it"
built=$(find "$build" -type f -executable -newer "$build/CMakeCache.txt" ! -name '*.sh' ! -path '*/CMakeFiles/*' |
  sed "s|^$build/||" | sort)
[ "$built" = Test/optica ] || fail "the run build made more than the program: ${built//$'\n'/ }"

wmctrl -i -c "$ppl"
for _ in $(seq 60); do running $app || break; sleep 0.05; done
running $app && fail "the program did not end when its launcher was closed"
status=0
wait $app || status=$?
untrack $app
[ $status -eq 0 ] || fail "the program ended with status $status"

# The files the run build took from the system: the tools it ran (compiler, archiver,
# make, cmake, Qt's moc and rcc), the package configurations CMake loaded (the
# *_DIR folders), every header the compiler read (its dependency files), every
# library on the link line and the libraries the program loads. A library CMake
# looked for but nothing linked (GLU, Vulkan) is not needed and not counted.
{
  grep -E '^(CMAKE_(CXX_COMPILER|AR|RANLIB|LINKER|MAKE_PROGRAM|COMMAND)|[A-Za-z0-9]+_DIR):[A-Z]+=/' \
    "$build/CMakeCache.txt" | cut -d= -f2- |
    while read -r p; do
      if [ -d "$p" ]; then find "$p" -maxdepth 1 -type f; else echo "$p"; fi
    done
  find "$build" \( -name build.make -o -name AutogenInfo.json \) -exec grep -hoE '/usr/lib/qt6/libexec/[a-z]+' {} +
  find "$build" -name '*.o.d' -exec cat {} + | tr -s ' \\' '\n\n' | sed 's/:$//' | grep '^/'
  find "$build" -name link.txt -exec cat {} + | tr ' ' '\n' | grep '^/'
  ldd "$build/Test/optica" | awk '$2 == "=>" && $3 ~ /^\// {print $3}'
} | xargs -r realpath -s -m | grep -v -e "^$top/" -e "^$x_work/" -e "^$build/" | sort -u >"$x_work/files"
[ "$(wc -l <"$x_work/files")" -gt 100 ] || fail "too few files found: $(wc -l <"$x_work/files")"

# The packages owning them: one dpkg call answers most paths ("pkg, pkg: /path");
# the rest are tried across merged /usr, then with their links resolved
# (alternatives such as /usr/bin/c++).
packages() { sed 's|: /.*||; s/, /\n/g' | sed 's/:.*//'; }
xargs -r dpkg -S <"$x_work/files" 2>/dev/null | grep '^[^ ]*: /' >"$x_work/dpkg" || true
packages <"$x_work/dpkg" >"$x_work/owners"
sed 's|^.*: /|/|' "$x_work/dpkg" | sort -u >"$x_work/owned"
unowned=()
while read -r f; do
  o=""
  for p in "/usr${f#/usr}" "${f#/usr}" "$(realpath -m "$f")"; do
    o=$(dpkg -S "$p" 2>/dev/null | grep '^[^ ]*: /' | head -n 1 | packages) && [ -n "$o" ] && break
  done
  [ -n "$o" ] && echo "$o" >>"$x_work/owners" || unowned+=("$f")
done < <(comm -23 "$x_work/files" "$x_work/owned")
[ ${#unowned[@]} -eq 0 ] || fail "files the build used that no package owns: ${unowned[*]:0:5}"
sort -u "$x_work/owners" -o "$x_work/owners"

# The lists as setup.sh builds them: its lines up to where it acts on them.
run_list=$(bash -c 'source <(sed "/^case /,\$d" "$1"); echo "${run_pkgs[@]}"' _ "$top/scripts/setup.sh")
[ -n "$run_list" ] || fail "no run list in scripts/setup.sh"
# shellcheck disable=SC2086
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
  --no-replaces --no-enhances $run_list 2>/dev/null | grep -v '^ ' | tr -d '<>' | sed 's/:.*//' |
  sort -u >"$x_work/closure"
missing=$(comm -23 "$x_work/owners" "$x_work/closure")
[ -z "$missing" ] || fail "the run build needs packages that the run list of scripts/setup.sh does not bring: ${missing//$'\n'/ }"
echo "run_only_test: $(wc -l <"$x_work/files") files from $(wc -l <"$x_work/owners") packages, all brought by the run list"
echo "run_only_test: passed"

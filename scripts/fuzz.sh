#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Builds one libFuzzer target with clang 14 (ASan + UBSan) straight from the
# sources it tests (the run-time conversions, the canvas) and runs it for a
# bounded time:
#   scripts/fuzz.sh text|format|canvas SECONDS [WORKDIR]
# text: TextToFloat and ReadDouble; format: FormatFixed82; canvas: the canvas's
# drawing (Platform/Canvas.cpp) with any 32-bit coordinates.
# WORKDIR (default build-fuzz) holds the binary, the growing corpus (seeded from
# tests/fuzz/corpus/TARGET) and any crash-* input; replay one with
#   WORKDIR/fuzz_TARGET WORKDIR/crash-...
# FUZZ_SEED fixes libFuzzer's random seed (0: a new one each run).
# The build uses the tree's warnings (cmake/warnings.txt) as errors;
# FUZZ_WERROR=0 leaves them warnings (a newer clang may find more).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: $0 text|format|canvas SECONDS [WORKDIR]}
seconds=${2:?usage: $0 text|format|canvas SECONDS [WORKDIR]}
work=${3:-$top/build-fuzz}
case "$target" in
  text)   source=FuzzTextToFloat.cpp ;;
  format) source=FuzzFormatFixed82.cpp ;;
  canvas) source=FuzzCanvas.cpp ;;
  *) echo "fuzz.sh: unknown target '$target' (text, format or canvas)" >&2; exit 2 ;;
esac
cxx=${FUZZ_CXX:-clang++-14}
if ! command -v "$cxx" >/dev/null; then
  echo "fuzz.sh: $cxx not found (scripts/setup.sh test installs clang-14 and libclang-rt-14-dev)" >&2
  exit 1
fi

mkdir -p "$work/corpus-$target"
binary=$work/fuzz_$target
sources=("$top/tests/fuzz/$source" "$top/Platform/Runtime/Convert.cpp" "$top/Platform/Runtime/Extended.cpp"
         "$top/Platform/Runtime/FloatError.cpp")
headers=("$top"/tests/fuzz/FuzzCheck.h "$top"/Platform/Runtime/*.h)
if [ "$target" = canvas ]; then
  sources+=("$top/Platform/Canvas.cpp")
  headers+=("$top/Platform/Canvas.h" "$top/Platform/Geometry.h" "$top/tests/unit/CanvasProbe.h")
fi
mapfile -t warnings <"$top/cmake/warnings.txt"
[ "${FUZZ_WERROR:-1}" = 0 ] || warnings+=(-Werror)
# Rebuild when any source, header, flag or this script is newer than the binary.
if [ ! -x "$binary" ] || [ -n "$(find "${sources[@]}" "${headers[@]}" "$top/cmake/warnings.txt" "$0" \
      -newer "$binary")" ]; then
  "$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer "${warnings[@]}" \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$top" "${sources[@]}" -o "$binary.tmp.$$"
  mv "$binary.tmp.$$" "$binary"
fi

# New inputs go to the work corpus; the seeds in the repository stay as they are.
exec "$binary" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
  -seed="${FUZZ_SEED:-0}" -print_final_stats=1 -artifact_prefix="$work/" \
  "$work/corpus-$target" "$top/tests/fuzz/corpus/$target"

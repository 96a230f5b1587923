#!/usr/bin/env bash
# Usage: fuzz/run.sh [SECONDS [TARGET...]]
# Fuzzes every target (or those named) for SECONDS each (default 60) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer. New inputs go to
# fuzz/corpus-work/TARGET; crashes to fuzz/artifacts/. Copy a crash into
# fuzz/corpus/TARGET once it is fixed, so every build replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

scripts/install_deps.sh $(grep -v '^#' scripts/packages.txt) clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSHEETLINE_FUZZ=ON \
  -DSHEETLINE_SANITIZE=address -DSHEETLINE_BENCH=OFF >/dev/null
targets=${*:-$(sed -n 's/^set(SHEETLINE_FUZZ_TARGETS \(.*\))$/\1/p' fuzz/CMakeLists.txt)}
for target in $targets; do
  cmake --build build-fuzz --target "${target}_fuzz"
done

mkdir -p fuzz/artifacts
for target in $targets; do
  work=fuzz/corpus-work/$target
  mkdir -p "$work"
  echo "== $target: ${seconds}s"
  build-fuzz/fuzz/${target}_fuzz "$work" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -artifact_prefix="fuzz/artifacts/${target}-" -print_final_stats=1 2>&1 |
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY|.*(crash|timeout|leak)-)' || true
done
ls fuzz/artifacts

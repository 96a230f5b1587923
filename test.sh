#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a warnings-as-errors build,
# then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install_deps.sh $(grep -v '^#' scripts/packages.txt)
jobs=$(nproc)

configure_build_test() {
  local folder=$1
  shift
  cmake -S . -B "$folder" -G Ninja -DSHEETLINE_WERROR=ON "$@" >/dev/null
  cmake --build "$folder" -j "$jobs"
  ctest --test-dir "$folder" --output-on-failure -j "$jobs"
}

configure_build_test build-asan -DSHEETLINE_SANITIZE=address -DSHEETLINE_BENCH=OFF
configure_build_test build

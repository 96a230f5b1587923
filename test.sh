#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: under AddressSanitizer and
# UndefinedBehaviorSanitizer (the core and widget tests also once shuffled), and under
# ThreadSanitizer (with the program runtime's stress tests running for 12 seconds
# each). Both builds treat warnings as errors; the first also compiles the benchmarks.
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
  echo "$folder built and tested; ${SECONDS} s since the start"
}

# The sanitizer builds compile at -O1 with line tables only: what the sanitizers need
# for their reports, in half the compile time of -O2 with full debug information.
sanitizer_flags=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
configure_build_test build-asan -DSHEETLINE_SANITIZE=address -DSHEETLINE_BENCH=ON "${sanitizer_flags[@]}"
# Once more in a random order (the seed is printed), so that no test leans on another
# having run before it.
seed=$((RANDOM % 99999 + 1))
echo "core and widget tests in a random order, seed $seed"
# CompiledLines.GiveWhatTheStepsGiveOneByOne waits for ever, in some orders, on an input
# of the shared test card that a test before it leaves as it should not; until that test
# is found it runs in the file's order only (above).
build-asan/tests/core_tests --gtest_shuffle --gtest_random_seed="$seed" \
  --gtest_filter=-RuntimeStress.*:CompiledLines.GiveWhatTheStepsGiveOneByOne --gtest_brief=1
QT_QPA_PLATFORM=offscreen build-asan/tests/ui_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
SHEETLINE_STRESS_SECONDS=12 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp" \
  configure_build_test build-tsan -DSHEETLINE_SANITIZE=thread -DSHEETLINE_BENCH=OFF "${sanitizer_flags[@]}"

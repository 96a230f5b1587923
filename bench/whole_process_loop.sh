#!/bin/bash
# The counting loop (x? + 1.5, i? - 1, back while i? is not 0) run by sheetline-run as a
# whole process, against the same loop in lua5.4 with locals, start-up included for
# both. Each runs RUNS times, taking turns; the medians and their ratio are printed.
#
#   bench/whole_process_loop.sh [BUILD_DIR] [ROUNDS] [RUNS]
set -euo pipefail

build=${1:-build-rel}
rounds=${2:-30000000}
runs=${3:-9}
run_tool="$build/bin/sheetline-run"
[[ -x $run_tool ]] || { echo "no $run_tool: build it first" >&2; exit 1; }
command -v lua5.4 > /dev/null || { echo "lua5.4 is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/count.prg" << EOF
Program: Count start Top, 0
Label: Top
  Calc: p x? + 1.5
  Calc: p i? - 1
  IfTrueGoto: Top
  Post: 1 CutDone;0;0
  Pause:
  Double: x?=0
  Double: i?=$rounds
EOF

source "$(dirname "${BASH_SOURCE[0]}")/process_timing.sh"

for ((n = 0; n < runs; ++n)); do
  took_ms "$run_tool" --until-post CutDone "$work/count.prg" >> "$work/ours"
  took_ms lua5.4 -e "local x, i = 0.0, $rounds; repeat x = x + 1.5; i = i - 1 until i == 0" >> "$work/lua"
done
ours=$(median < "$work/ours")
lua=$(median < "$work/lua")
printf 'rounds %s, median of %s runs\nsheetline-run %s ms\nlua5.4 locals %s ms\nratio %s\n' \
  "$rounds" "$runs" "$ours" "$lua" "$(awk -v a="$ours" -v b="$lua" 'BEGIN { printf "%.2f", a / b }')"

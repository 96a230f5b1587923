#!/bin/bash
# Starting every program of a large file, as the station does at its start, against
# reading and listing the same file: `sheetline-run --for 0 FILE` (read, start every
# program, end them) against `sheetline-run --list FILE`, whole processes. Programs of
# PROGRAM_LINES lines each (default 1000), headed "start Pause", "start LABEL" (a label
# in the program) or with no start label; each runs its lines once and pauses. The
# medians of RUNS runs taken in turns, and their ratio, per file. Every program is a
# thread of its own: with short programs the making and ending of the threads is most
# of a start (bench/program_start.sh build-rel 5 100000 with PROGRAM_LINES=100: 1000
# threads).
#
#   [PROGRAM_LINES=N] bench/program_start.sh [BUILD_DIR] [RUNS] [LINES...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/process_timing.sh"

build=$(realpath "${1:-build-rel}")
runs=${2:-5}
shift 2 || true
sizes=("$@")
((${#sizes[@]})) || sizes=(100000 1000000)
program_lines=${PROGRAM_LINES:-1000}
run_tool="$build/bin/sheetline-run"
[[ -x $run_tool ]] || { echo "no $run_tool: build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# LINES lines (the end marker included) of programs of PROGRAM_LINES lines headed as FORM says.
make_file() {
  awk -v lines="$1" -v form="$2" -v each="$program_lines" 'BEGIN {
    for (p = 0; p < (lines - 1) / each; ++p) {
      head = form == "pause" ? " start Pause" : form == "label" ? " start Begin" p : ""
      printf "Program: P%d%s, 10\r\n  Double: n%d?=0\r\n", p, head, p
      printf "Label: Begin%d\r\n", p
      for (s = 3; s < each - 1; ++s) printf "  Calc: p n%d? + 1\r\n", p
      printf "  Pause:\r\n"
    }
  }'
}

printf '%-9s %-6s %12s %12s %7s\n' lines form "start ms" "--list ms" ratio
for lines in "${sizes[@]}"; do
  for form in pause label none; do
    make_file "$lines" "$form" > "$form.prg"
    rm -f start list
    for ((n = 0; n < runs; ++n)); do
      took_ms "$run_tool" --for 0 "$form.prg" >> start
      took_ms "$run_tool" --list "$form.prg" >> list
    done
    s=$(median < start)
    l=$(median < list)
    printf '%-9s %-6s %12s %12s %7s\n' "$lines" "$form" "$s" "$l" "$(awk -v a="$s" -v b="$l" 'BEGIN { printf "%.2f", a / b }')"
  done
done

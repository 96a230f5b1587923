#!/bin/bash
# What recording costs a headless run's start: `sheetline-run --for 0` of a one-program
# file with `--record` (the default ring of 1 000 000 records) and without, whole
# processes, RUNS times each in turns; the medians and their ratio. The record is
# written into RECORD_DIR (default: a folder of the disk's), atomically, flushed: on
# /dev/shm the flush costs nothing and the ratio is the start's alone.
#
#   [RECORD_DIR=/dev/shm] bench/record_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/process_timing.sh"

build=$(realpath "${1:-build-rel}")
runs=${2:-21}
run_tool="$build/bin/sheetline-run"
[[ -x $run_tool ]] || { echo "no $run_tool: build it first" >&2; exit 1; }

work=$(mktemp -d -p "${TMPDIR:-/var/tmp}")
record_dir=$(mktemp -d -p "${RECORD_DIR:-$work}")
trap 'rm -rf "$work" "$record_dir"' EXIT
cd "$work"
printf 'Program: P start Pause, 10\r\n  Pause:\r\n' > p.prg
for ((n = 0; n < runs; ++n)); do
  took_ms "$run_tool" --for 0 p.prg >> plain
  took_ms "$run_tool" --for 0 --record "$record_dir/run.csv" p.prg >> recording
done
plain=$(median < plain)
recording=$(median < recording)
printf 'median of %s runs\nwithout --record %s ms\nwith --record %s ms\nratio %s\n' "$runs" "$plain" "$recording" \
  "$(awk -v a="$recording" -v b="$plain" 'BEGIN { printf "%.2f", a / b }')"

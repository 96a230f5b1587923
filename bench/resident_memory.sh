#!/bin/bash
# The station's resident memory beside busy programs: the station (offscreen, on a copy
# of the demo's folder, the trace recording as ever) runs the demo's programs, BUSY
# programs counting flat out and as many switching an output, waiting for it and posting
# a message every 10 ms, for SECONDS; its resident set size is printed every
# STEP seconds, then the first sample after the start, the last and their ratio.
#
#   bench/resident_memory.sh [BUILD_DIR] [SECONDS] [BUSY] [STEP]
#
# Run it on two cores to spare the machine's others: taskset -c 2,3 bench/resident_memory.sh
set -euo pipefail

build=${1:-build-rel}
seconds=${2:-600}
busy=${3:-100}
step=${4:-30}
station="$(realpath "$build/bin/sheetline")"
[[ -x $station ]] || { echo "no $station: build it first" >&2; exit 1; }
source_dir="$(cd "$(dirname "$0")/.." && pwd)"

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2> /dev/null && { wait "$pid" || true; }; rm -rf "$work"' EXIT
cp "$source_dir"/examples/* "$work"
{
  for ((i = 0; i < busy; ++i)); do
    printf 'Program: Busy%d start B%d, 0\nLabel: B%d\n  Calc: p b%d? + 1\n  Goto: B%d\n  Double: b%d?=0\n' \
      "$i" "$i" "$i" "$i" "$i" "$i"
  done
  # Switching an output, waiting in the card for it and posting to the main window
  # every 10 ms, as a machine's programs do.
  for ((i = 0; i < busy; ++i)); do
    bit=$((32 + i % 16))
    printf 'Program: Tick%d start T%d, 10\nLabel: T%d\n  Calc: p t%d? + 1\n' "$i" "$i" "$i" "$i"
    printf '  DoAOutOn: %d\n  CondAInpOn: %d\n  Wait: 0.005\n  DoAOutOff: %d\n  CondAInpOff: %d\n' \
      "$bit" "$bit" "$bit" "$bit"
    printf '  Post: 3 CutIsUp;0;0\n  Repeat:\n  Double: t%d?=0\n' "$i"
  done
  # And the demo's own programs: its cycle, the cut, the press and the creasing.
  cat "$work/sheetline.prg"
} > "$work/busy.prg"

cd "$work"
export QT_QPA_PLATFORM=offscreen SHEETLINE_USER_REGISTRY=$work/user SHEETLINE_MACHINE_REGISTRY=$work/machine
"$station" busy.prg > station.out 2>&1 &
pid=$!
rss() { awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status"; }
sleep "$step"
first=$(rss)
echo "after ${step} s: ${first} MiB"
for ((t = 2 * step; t <= seconds; t += step)); do
  sleep "$step"
  last=$(rss)
  echo "after ${t} s: ${last} MiB"
done
awk -v a="$first" -v b="$last" 'BEGIN { printf "first %d MiB, last %d MiB, last/first %.2f\n", a, b, b / a }'

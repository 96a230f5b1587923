#!/usr/bin/env bash
# The demo's cycle against sheetline-machine over loopback, against the same cycle on the
# station's own modelled card: the time from the knife's first stroke to the third sheet
# pressed ("PressDone"), nine runs each in turn, at ModbusPollMs=1. Every sheet after the
# first comes only when the model has answered the knife's rise.
# Usage: bench/machine_over_modbus.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'kill "${machine:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
printf '[Card]\r\nModbusPollMs=1\r\n' >sheetline.ini

"$build/bin/sheetline-machine" --model "$root/examples/sheetline.machine" --names "$root/examples/ionames.txt" \
  --serve 127.0.0.1:0 --map "$root/examples/modbus.map" 2>machine.log &
machine=$!
for _ in $(seq 100); do grep -q ' on 127.0.0.1:' machine.log && break; sleep 0.05; done
port=$(sed -n 's/.* on 127\.0\.0\.1:\([0-9]*\)$/\1/p' machine.log)

cycle_ms() {
  "$build/bin/sheetline-run" --names "$root/examples/ionames.txt" "$@" --for 6000 "$root/examples/sheetline.prg" |
    awk -F'\t' '$1 == "out" && $3 == 8 && $4 == 1 && !seen { seen = 1; first = $2 }
                $1 == "post" && $4 == "PressDone" && ++pressed == 3 { print $2 - first; exit }'
}
over=() own=()
for _ in $(seq 9); do
  over+=("$(cycle_ms --modbus "127.0.0.1:$port" --modbus-map "$root/examples/modbus.map")")
  own+=("$(cycle_ms --model "$root/examples/sheetline.machine")")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 5p; }
m_over=$(median "${over[@]}") m_own=$(median "${own[@]}")
echo "cycle over Modbus against sheetline-machine: ${over[*]} ms, median $m_over"
echo "cycle on the modelled card:                  ${own[*]} ms, median $m_own"
awk -v a="$m_over" -v b="$m_own" 'BEGIN { printf "ratio: %.3f\n", a / b }'

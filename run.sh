#!/usr/bin/env bash
# Installs what is missing, builds and starts sheetline on the bundled demo station.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install_deps.sh $(grep -v '^#' scripts/packages.txt)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target sheetline-run

# Until the station's windows exist, the headless runner shows the demo program file
# and runs its programs, with a sheet at the cutting station's input.
build/bin/sheetline-run --names examples/ionames.txt --list examples/sheetline.prg
exec build/bin/sheetline-run --names examples/ionames.txt --input "Sheet in=1@50" --params --for 5000 \
  examples/sheetline.prg "$@"

#!/usr/bin/env bash
# Installs what is missing, builds and starts sheetline on the bundled demo station.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install_deps.sh $(grep -v '^#' scripts/packages.txt)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target sheetline sheetline-run

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display to show the station on (DISPLAY is not set). Run it on a desktop,"
  echo "or under a virtual one: xvfb-run ./run.sh (Debian's package xvfb)."
  echo "Meanwhile the headless runner shows the demo: its program file, then three sheets cut and pressed"
  echo "on the demo's machine model."
  build/bin/sheetline-run --names examples/ionames.txt --list examples/sheetline.prg
  exec build/bin/sheetline-run --names examples/ionames.txt --model examples/sheetline.machine --params --for 5000 \
    examples/sheetline.prg
fi

# The station writes its program file, name file, settings and error log where it runs:
# a working copy, made once, so that the demo in the repository is never written.
work=build/demo
mkdir -p "$work"
cp -n examples/* "$work"/
# The working copy's settings name the demo's machine model, which answers the outputs.
[ -e "$work/sheetline.ini" ] || printf '[Card]\r\nMachineModel=sheetline.machine\r\n' >"$work/sheetline.ini"
cd "$work"
exec ../bin/sheetline sheetline.prg "$@"

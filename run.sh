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
  echo "Meanwhile the headless runner shows the demo: its program file, then three sheets cut and pressed."
  build/bin/sheetline-run --names examples/ionames.txt --list examples/sheetline.prg
  exec build/bin/sheetline-run --names examples/ionames.txt --input "Sheet in=1@50" --params --for 5000 \
    examples/sheetline.prg
fi

# The station writes its program file, name file, settings and error log where it runs:
# a working copy, made once, so that the demo in the repository is never written.
work=build/demo
mkdir -p "$work"
cp -n examples/* "$work"/
cd "$work"
exec ../bin/sheetline sheetline.prg "$@"

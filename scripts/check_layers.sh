#!/usr/bin/env bash
# Fails when a file includes across a forbidden edge of the layers, lower first:
#   core/util, core/platform, core/errorlog, core/settings, core/engine, core/io,
#   core/station; then ui, app, tools.
# A layer includes only its own headers and those of the layers below it; the core
# includes no Qt header; system headers of Linux are included in core/platform only.
# Usage: scripts/check_layers.sh [ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

core_layers=(util platform errorlog settings engine io station)
linux_headers='<(sys/[^>]*|unistd\.h|fcntl\.h|dlfcn\.h|pthread\.h|poll\.h|signal\.h|spawn\.h)>'
failures=0

fail() {
  echo "$1: $2" >&2
  failures=$((failures + 1))
}

# The layers a file in FOLDER may include from, as an extended regular expression.
allowed_for() {
  local folder=$1 allowed="" layer
  case $folder in
    src/core/*)
      for layer in "${core_layers[@]}"; do
        allowed+="${allowed:+|}core/$layer/"
        [ "src/core/$layer" = "$folder" ] && break
      done
      ;;
    src/ui/*) allowed="core/|ui/" ;;
    src/app*) allowed="core/|ui/|app/" ;;
    *) allowed="core/|ui/" ;;
  esac
  echo "$allowed"
}

while IFS= read -r file; do
  folder=$(dirname "$file")
  case $folder in src/core/*) folder=src/core/$(echo "$file" | cut -d/ -f3) ;; src/ui/*) folder=src/ui/x ;; esac
  allowed=$(allowed_for "$folder")
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    number=${line%%:*}
    header=$(echo "$line" | sed -E 's/^[0-9]+:#include "([^"]*)".*/\1/')
    case $header in core/* | ui/* | app/*)
      echo "$header" | grep -qE "^($allowed)" || fail "$file:$number" "includes $header across the layers" ;;
    esac
  done < <(grep -nE '^#include "' "$file" || true)
  case $file in
    src/core/*)
      while IFS= read -r line; do
        [ -n "$line" ] && fail "$file:${line%%:*}" "Qt in the core"
      done < <(grep -nE '^#include <Q' "$file" || true)
      if [ "$folder" != src/core/platform ]; then
        while IFS= read -r line; do
          [ -n "$line" ] && fail "$file:${line%%:*}" "Linux header outside core/platform: ${line#*:}"
        done < <(grep -nE "^#include $linux_headers" "$file" || true)
      fi
      ;;
  esac
done < <(find src tools -name '*.h' -o -name '*.cpp' | sort)

if [ "$failures" -gt 0 ]; then
  echo "check_layers: $failures include(s) against the layers" >&2
  exit 1
fi

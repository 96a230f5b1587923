#!/usr/bin/env bash
# Fails when a file includes across a forbidden edge of the layers, lower first:
#   core/util, core/platform, core/errorlog, core/settings, core/engine, core/io,
#   core/plant, core/station; then ui, app, tools.
# A layer includes only its own headers and those of the layers below it, and declares
# ahead only their classes; the core
# includes no Qt header; system headers of Linux and the network libraries' headers are
# included in core/platform only.
# Usage: scripts/check_layers.sh [ROOT]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

# Where each class of the project is defined, "NAME FILE" a line: a forward declaration
# names a class as surely as an include does.
definitions=$(mktemp)
trap 'rm -f "$definitions"' EXIT
find src -name '*.h' | sort | xargs awk '
  /^(class|struct) T[A-Za-z0-9_]+([ :]|$)/ && !/;[ \t]*$/ {
    name = $2
    sub(/[^A-Za-z0-9_].*/, "", name)
    print name, FILENAME
  }' >"$definitions"

# One awk over every file: a process per include made this take seconds per build.
find src tools -name '*.h' -o -name '*.cpp' | sort | xargs awk -v definitions="$definitions" '
  BEGIN {
    while ((getline line < definitions) > 0) {
      split(line, fields, " ")
      defined_in[fields[1]] = fields[2]
    }
    split("util platform errorlog settings engine io plant station", core_layers, " ")
    linux_headers = "^#include <(sys/[^>]*|unistd\\.h|fcntl\\.h|dlfcn\\.h|pthread\\.h|poll\\.h|signal\\.h|spawn\\.h|mosquitto\\.h|mqtt_protocol\\.h|modbus/[^>]*)>"
  }
  function fail(message) {
    print FILENAME ":" FNR ": " message > "/dev/stderr"
    failures++
  }
  # The layers a file may include from, as an extended regular expression.
  function allowed_for(file,    parts, allowed, i) {
    split(file, parts, "/")
    if (parts[1] == "src" && parts[2] == "core") {
      allowed = ""
      for (i = 1; i <= 8; i++) {
        allowed = allowed (allowed == "" ? "" : "|") "core/" core_layers[i] "/"
        if (core_layers[i] == parts[3]) break
      }
      return allowed
    }
    if (parts[1] == "src" && parts[2] ~ /^app/) return "core/|ui/|app/"
    return "core/|ui/"
  }
  FNR == 1 {
    allowed = "^(" allowed_for(FILENAME) ")"
    in_core = FILENAME ~ /^src\/core\//
    in_platform = FILENAME ~ /^src\/core\/platform\//
  }
  /^#include "/ {
    header = $0
    sub(/^#include "/, "", header)
    sub(/".*/, "", header)
    if (header ~ /^(core|ui|app)\// && header !~ allowed) fail("includes " header " across the layers")
  }
  # A class declared ahead, "class TName;", of a layer this file may not include.
  /^(class|struct) T[A-Za-z0-9_]+;/ {
    name = $2
    sub(/;.*/, "", name)
    home = defined_in[name]
    sub(/^src\//, "", home)
    if (home != "" && home !~ allowed) fail("declares " name " of " home " across the layers")
  }
  in_core && /^#include <Q/ { fail("Qt in the core") }
  in_core && !in_platform && $0 ~ linux_headers { fail("Linux or network library header outside core/platform: " $0) }
  END {
    if (failures > 0) {
      print "check_layers: " failures " include(s) or declaration(s) against the layers" > "/dev/stderr"
      exit 1
    }
  }
'

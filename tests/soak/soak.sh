#!/usr/bin/env bash
# Runs the soak of the demonstration program on a private Xvfb display.
# Usage: tests/soak/soak.sh [program] [soak.py options, e.g. --events 100000]
# The program defaults to build/demo/sevseg-demo (./test.sh builds it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$root/build/demo/sevseg-demo
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  program=$1
  shift
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" python3 "$root/tests/soak/soak.py" "$program" "$@"

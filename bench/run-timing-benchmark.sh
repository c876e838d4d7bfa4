#!/usr/bin/env bash
# Measures how exactly the program captures key press times, idle and with every core busy,
# in a private X11 session. Uses an already built program, by default build/app/tallowen.
# Usage: bench/run-timing-benchmark.sh [PROGRAM [TRIALS]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/app/tallowen}")
[ -x "$program" ] || {
    echo "no program at $program: build it first (bash scripts/setup.sh test)" >&2
    exit 2
}
exec "$here/../tests/e2e/desktop-session.sh" /usr/bin/python3 "$here/timing_benchmark.py" \
    "$program" ${2:+"$2"}

#!/usr/bin/env bash
# Times the program's start against an empty Qt window of the same size, alternating, in a
# private X11 session. Uses the already built programs, by default those in build/.
# Usage: bench/run-startup-benchmark.sh [BUILD_DIR [ROUNDS]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
for program in app/tallowen bench/empty_window; do
    [ -x "$build/$program" ] || {
        echo "no program at $build/$program: build it first (cmake --build $build)" >&2
        exit 2
    }
done
exec "$here/../tests/e2e/desktop-session.sh" /usr/bin/python3 "$here/startup_benchmark.py" \
    "$build/app/tallowen" "$build/bench/empty_window" ${2:+"$2"}

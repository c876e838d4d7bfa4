#!/usr/bin/env bash
# Counts the instructions the program and the empty Qt window each run from exec to their
# main window's map request, under callgrind in a private X11 session: unlike the start-up
# time, a count that the machine's load does not change. Needs valgrind; uses the already
# built programs, by default those in build/.
# Usage: bench/run-startup-instructions.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
for program in app/tallowen bench/empty_window; do
    [ -x "$build/$program" ] || {
        echo "no program at $build/$program: build it first (cmake --build $build)" >&2
        exit 2
    }
done
exec "$here/../tests/e2e/desktop-session.sh" /usr/bin/python3 "$here/startup_instructions.py" \
    "$build/app/tallowen" "$build/bench/empty_window"

#!/usr/bin/env bash
# Runs a command in a private desktop session: a fresh Xvfb display, a D-Bus session (which
# starts the accessibility bus on demand) and private XDG folders, all gone afterwards.
# Usage: desktop-session.sh COMMAND [ARGS...]
set -euo pipefail

session=$(mktemp -d "${TMPDIR:-/tmp}/tallowen-session.XXXXXX")
trap 'rm -rf "$session"' EXIT
mkdir -m 0700 "$session/runtime" "$session/config" "$session/cache" "$session/data"
export XDG_RUNTIME_DIR="$session/runtime"
export XDG_CONFIG_HOME="$session/config"
export XDG_CACHE_HOME="$session/cache"
export XDG_DATA_HOME="$session/data"
export GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# The accessibility registry announces itself on stdout and dbus-daemon chats on stderr;
# keep both out of the command's own output.
drop() { grep --line-buffered -v -e "$1" || true; }
set +e
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" dbus-run-session -- "$@" \
    2> >(drop '^dbus-daemon\[' >&2) | drop '^SpiRegistry daemon is running'
status=${PIPESTATUS[0]}
set -e
exit "$status"

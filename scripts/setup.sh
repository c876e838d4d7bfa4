#!/usr/bin/env bash
# Sets up a Debian 12 machine for Tallowen: installs the missing packages, builds, and then
# either launches the program ("run") or runs every test ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES="build-essential cmake pkg-config clang qt6-base-dev libx11-dev libxtst-dev libgtest-dev libgmock-dev xvfb xauth dbus-daemon at-spi2-core libglib2.0-bin python3 python3-pyatspi python3-xlib imagemagick qt6-charts-dev qt6-svg-dev nlohmann-json3-dev libqt6opengl6-dev x11-utils desktop-file-utils appstream fonts-liberation fonts-comic-neue libclang-rt-dev libeigen3-dev libsvm-dev man-db lintian mmdebstrap valgrind"

mode=${1:-run}
case "$mode" in
    run | test) ;;
    *)
        echo "usage: scripts/setup.sh [run|test]" >&2
        exit 2
        ;;
esac

missing=()
for package in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
werror=${TALLOWEN_WERROR:-OFF}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLOWEN_WERROR="$werror"
cmake --build build -j "$jobs"

if [ "$mode" = run ]; then
    exec ./build/app/tallowen
fi

ctest --test-dir build --output-on-failure -j "$jobs"

# Every test once more with AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTALLOWEN_SANITIZE=ON -DTALLOWEN_WERROR="$werror"
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

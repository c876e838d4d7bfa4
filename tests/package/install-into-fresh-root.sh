#!/usr/bin/env bash
# Builds the Debian package from a build folder and installs it into a fresh Debian 12 root
# with apt-get, which must pull every dependency by itself; then runs the programs there.
# Exit status 77 (skipped) where a fresh root cannot be made: not root, or no mmdebstrap.
#
# usage: install-into-fresh-root.sh BUILD_DIR WORK_DIR [--with-eval]
set -euo pipefail

build=$1
work=$2
with_eval=${3:-}

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: making a fresh Debian root needs root (chroot and mounts)"
    exit 77
fi
if ! command -v mmdebstrap >/dev/null; then
    echo "SKIP: mmdebstrap is not installed (scripts/setup.sh installs it)"
    exit 77
fi
sources=""
for candidate in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
    if [ -s "$candidate" ]; then
        sources=$candidate
        break
    fi
done
if [ -z "$sources" ]; then
    echo "SKIP: no Debian mirror is configured in /etc/apt/sources.list*"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work/root"' EXIT

started=$SECONDS
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; exit 1; }
package=$(ls "$work"/tallowen_*.deb)
echo "built $(basename "$package") in $((SECONDS - started)) s"
# lintian, pedantic, finds only what a package outside the Debian archive cannot mend: a
# first upload that closes no bug. The package's own overrides say why each other tag stays.
# A package made from another build than the release one, which is the one packaged, also
# lacks checked string functions (_FORTIFY_SOURCE), and its optimiser splits texts into
# pieces that lintian takes for misspelt words (" mor" + "e").
if command -v lintian >/dev/null; then
    expected='initial-upload-closes-no-bugs'
    if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
        expected="$expected|hardening-no-fortify-functions|spelling-error-in-binary"
    fi
    lintian --pedantic --display-info "$package" >"$work/lintian.log" 2>/dev/null || true
    cat "$work/lintian.log"
    if grep -v -E "^[EWIP]: tallowen: ($expected) " "$work/lintian.log" | grep -q .; then
        echo "FAILED: lintian finds more than $expected"
        exit 1
    fi
    grep -q '^W: tallowen: initial-upload-closes-no-bugs ' "$work/lintian.log" ||
        { echo "FAILED: lintian did not check the package"; exit 1; }
else
    echo "lintian is not installed: the package is not checked by it"
fi

# The package installs no maintainer script: none is needed, and CPack's ldconfig calls are
# what lintian refuses.
dpkg-deb --ctrl-tarfile "$package" | tar -t >"$work/control-files"
if grep -E 'preinst|postinst|prerm|postrm' "$work/control-files"; then
    echo "FAILED: the package has maintainer scripts"
    exit 1
fi

dpkg-deb -x "$package" "$work/contents"
# The software centre's metadata and the menu entry, as installed, validate offline.
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$work/contents/usr/share/metainfo/org.tallowen.Tallowen.metainfo.xml"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$work/contents/usr/share/applications/org.tallowen.Tallowen.desktop"
fi

# Each icon in the package is a palette PNG of its folder's size; the SVG is well-formed.
python3 - "$work/contents/usr/share/icons/hicolor" <<'PY'
import os, struct, sys, xml.dom.minidom
theme = sys.argv[1]
for size in (16, 24, 32, 48, 64, 128, 256):
    path = os.path.join(theme, "%dx%d" % (size, size), "apps", "org.tallowen.Tallowen.png")
    with open(path, "rb") as icon:
        head = icon.read(26)
    width, height, depth, kind = struct.unpack(">IIBB", head[16:26])
    if head[:8] != b"\x89PNG\r\n\x1a\n" or (width, height, kind) != (size, size, 3):
        sys.exit("%s: %d x %d of colour type %d, not a %d px palette PNG"
                 % (path, width, height, kind, size))
    if os.path.getsize(path) > 8192:
        sys.exit("%s: %d bytes, more than an indexed icon needs" % (path, os.path.getsize(path)))
svg = os.path.join(theme, "scalable", "apps", "org.tallowen.Tallowen.svg")
if xml.dom.minidom.parse(svg).documentElement.tagName != "svg":
    sys.exit(svg + ": not an SVG")
print("icons: 7 sizes and the SVG")
PY

# A few recorded entries of two subjects in the recorder's layout, for one evaluation.
cat >"$work/entries.csv" <<'CSV'
subject,session,entry,latency1,latency2,latency3,latency4,latency5,latency6,latency7,kind
ann,1,1,310,250,400,280,330,260,300,set
ann,1,2,300,260,390,290,320,270,310,verify
ann,1,3,305,255,395,285,325,265,305,test
ann,1,4,330,240,420,270,350,250,290,test
bo,1,1,150,180,140,200,160,170,150,set
bo,1,2,160,170,150,190,170,160,160,verify
bo,1,3,155,175,145,195,165,165,155,test
bo,1,4,170,160,160,180,180,150,170,test
CSV

# Everything runs inside the fresh root while mmdebstrap has /proc, /sys and /dev mounted.
inside='set -eu
cd /tmp
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ./'"$(basename "$package")"'
echo "--- tallowen --version"
tallowen --version
echo "--- the faces the windows are laid out in, without the recommended packages"
for face in "Liberation Sans" "Liberation Mono" "Comic Neue"; do
    fc-list -q "$face" || { echo "no face \"$face\" is installed"; exit 1; }
done
test -f /usr/share/man/man1/tallowen.1.gz
test -x /usr/bin/tallowen
test -f /usr/share/applications/org.tallowen.Tallowen.desktop
test -f /usr/share/metainfo/org.tallowen.Tallowen.metainfo.xml
for size in 16 24 32 48 64 128 256; do
    test -f /usr/share/icons/hicolor/${size}x${size}/apps/org.tallowen.Tallowen.png
done
test -f /usr/share/icons/hicolor/scalable/apps/org.tallowen.Tallowen.svg
echo "--- the icon cache"
gtk-update-icon-cache --validate /usr/share/icons/hicolor
grep -q -a org.tallowen.Tallowen /usr/share/icons/hicolor/icon-theme.cache
test -f /usr/share/doc/tallowen/copyright
test -f /usr/share/doc/tallowen/IIITBh/NOTICE.md'
if [ "$with_eval" = --with-eval ]; then
    inside="$inside"'
echo "--- tallowen-eval --help"
tallowen-eval --help
echo "--- tallowen-eval entries.csv"
QT_QPA_PLATFORM=offscreen tallowen-eval entries.csv --plot /tmp/plot.svg
test -s /tmp/plot.svg
echo "--- tallowen-eval on the shipped IIITBh data set"
test -f /usr/share/tallowen/IIITBh/README.txt
test -f /usr/share/tallowen/IIITBh/NOTICE.md
tallowen-eval /usr/share/tallowen/IIITBh/IIITBh-Big.csv --impostor-entries 5'
fi

started=$SECONDS
if ! mmdebstrap --variant=apt --quiet \
    --include=hicolor-icon-theme,gtk-update-icon-cache,fontconfig \
    --customize-hook="copy-in $package $work/entries.csv /tmp" \
    --customize-hook="chroot \"\$1\" sh -c '$inside'" \
    bookworm "$work/root" "$sources" 2>&1 | tee "$work/install.log"; then
    echo "FAILED: see the output above (kept in $work/install.log)"
    exit 1
fi
echo "made the root, installed and ran in $((SECONDS - started)) s"

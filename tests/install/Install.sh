#!/usr/bin/env bash
# Quorvane as a Linux user installs it. Installs the build into a temporary prefix, makes the prefix
# read-only and runs the whole end-to-end test with the installed programs under openbox, on a fresh
# data folder (the first start offers and makes the demo history there); nothing under the prefix may
# change. Then validates the desktop entry and the metainfo, builds the Debian package with scripts/package
# in a build tree of its own (as a fresh clone would), checks its files
# and Depends, has lintian find no error or warning in it, and runs its quorvane-data from an extracted
# tree.
# Usage: Install.sh BUILD_DIR SOURCE_DIR   (under xvfb-run; needs the packages of scripts/setup)
set -euo pipefail
build="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ ! -e "$prefix/share/quorvane/historicaldata" ] || fail "history was installed"
for f in bin/quorvane bin/quorvane-data bin/quorvane-render share/quorvane/etc/pairinfo.txt share/quorvane/help/index.html \
         share/quorvane/image/numbering.png share/quorvane/sound/correct.wav share/quorvane/help/en/index.html \
         share/quorvane/image/en/plane_correct.png share/quorvane/translations/quorvane_en.qm \
         share/applications/com.dellmoor.Quorvane.desktop share/metainfo/com.dellmoor.Quorvane.metainfo.xml \
         share/icons/hicolor/scalable/apps/com.dellmoor.Quorvane.svg; do
    [ -e "$prefix/$f" ] || fail "$f was not installed"
done
grep -qE 'id="version">[0-9]+\.[0-9]+\.[0-9]+<' "$prefix/share/quorvane/help/index.html" ||
    fail "the installed help does not name its version"
for size in 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/com.dellmoor.Quorvane.png"
    file "$icon" | grep -q "$size x $size" || fail "the ${size}px icon is not ${size}x${size}: $(file "$icon")"
done
desktop-file-validate "$prefix/share/applications/com.dellmoor.Quorvane.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/com.dellmoor.Quorvane.metainfo.xml" >/dev/null ||
    fail "metainfo: $(appstreamcli validate --no-net "$prefix/share/metainfo/com.dellmoor.Quorvane.metainfo.xml")"

# The installed program on a read-only prefix: the end-to-end test, first start included.
listing() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
chmod -R a-w "$prefix"
before="$(listing)"
"$source_dir/tests/app/EndToEnd.sh" "$prefix/bin" --window-manager || fail "the installed program failed its end-to-end test"
[ "$(listing)" = "$before" ] || fail "something under the prefix changed: $(diff <(echo "$before") <(listing) | head -5)"

# The Debian package, made as a fresh clone makes it: scripts/package in a build tree of its own.
"$source_dir/scripts/package" "$work/package" >"$work/package.log" 2>&1 || { tail -30 "$work/package.log"; fail "scripts/package"; }
deb="$(ls "$work"/package/quorvane_*.deb)"
files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/quorvane ./usr/bin/quorvane-data ./usr/bin/quorvane-render ./usr/share/quorvane/etc/pairinfo.txt \
         ./usr/share/applications/com.dellmoor.Quorvane.desktop; do
    grep -qx "$f" <<<"$files" || fail "the package lacks $f"
done
grep -q "historicaldata" <<<"$files" && fail "the package holds history"
dpkg-deb -f "$deb" Description | grep -q "import window" || fail "the package's description does not speak of the import window"
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libqt6widgets6 libqt6multimedia6 libstdc++6 libzip4 qt6-qpa-plugins fonts-dejavu-core tzdata; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
# The Japanese font only when Quorvane speaks Japanese: recommended, not required.
for d in fonts-ipafont-gothic; do
    grep -q "$d" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends lacks $d"
done
[ "$(dpkg-deb -f "$deb" Section)" = "education" ] || fail "section"
for f in ./usr/share/doc/quorvane/copyright ./usr/share/doc/quorvane/changelog.gz ./usr/share/man/man1/quorvane.1.gz \
         ./usr/share/man/man1/quorvane-data.1.gz ./usr/share/man/man1/quorvane-render.1.gz; do
    grep -qx "$f" <<<"$files" || fail "the package lacks $f"
done
# Debian's own checker: no error and no warning.
lintian_report="$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -E '^[EW]: ' || true)"
[ -z "$lintian_report" ] || fail "lintian: $lintian_report"
root="$work/root"
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/quorvane-data" --help >/dev/null || fail "the packaged quorvane-data --help"
XDG_DATA_HOME="$work/packaged-data" "$root/usr/bin/quorvane-data" demo >/dev/null || fail "the packaged quorvane-data demo"
[ -f "$work/packaged-data/dellmoor/quorvane/historicaldata/USDJPY.hst" ] || fail "demo made no history in the data folder"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KB; Depends: $depends"
echo "install: 1 passed, 0 failed"

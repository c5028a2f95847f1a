#!/usr/bin/env bash
# Builds the Debian package from a complete build folder and checks what it
# holds, its dependencies, and that the program runs from the unpacked tree.
# With a second argument, the checked package is left in that folder (for
# the lintian check).
set -euo pipefail
build=$1
keep=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single .deb"; exit 1; }
deb=${debs[0]}

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/verbarium \
         "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/verbarium/libverbarium-sound.so" \
         "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/verbarium/libverbarium-statistics.so" \
         "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/verbarium/libverbarium-speech.so" \
         "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/verbarium/libverbarium-wordlists.so" \
         ./usr/share/verbarium/Dict.vdb \
         ./usr/share/verbarium/correct.wav ./usr/share/verbarium/bad.wav ./usr/share/verbarium/popup.wav \
         ./usr/share/verbarium/Help/verbarium1.htm \
         ./usr/share/applications/verbarium.desktop \
         ./usr/share/mime/packages/verbarium.xml \
         ./usr/share/icons/hicolor/48x48/apps/verbarium.png \
         ./usr/share/icons/hicolor/scalable/apps/verbarium.svg \
         ./usr/share/metainfo/org.verbarium.Verbarium.metainfo.xml \
         ./usr/share/man/man1/verbarium.1.gz \
         ./usr/share/doc/verbarium/copyright \
         ./usr/share/doc/verbarium/changelog.gz \
         ./usr/share/doc/verbarium/changelog.Debian.gz; do
    grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
[[ $(dpkg-deb -f "$deb" Package) == verbarium ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] ||
    fail "maintainer without an address: $(dpkg-deb -f "$deb" Maintainer)"
[[ $(dpkg-deb -f "$deb" Homepage) == https://* ]] || fail "no Homepage"
# No maintainer scripts: the private sound module needs no ldconfig.
dpkg-deb -e "$deb" "$out/control"
for script in preinst postinst prerm postrm triggers; do
    [[ ! -e $out/control/$script ]] || fail "the package has a $script: $(cat "$out/control/$script")"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6multimedia6 libqt6charts6 libsqlite3-0 libmdb3 libexpat1 libzip4 libzstd1 qt6-qpa-plugins; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
# The speech service is recommended, never required.
recommends=$(dpkg-deb -f "$deb" Recommends)
for r in qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng; do
    grep -q "$r" <<<"$recommends" || fail "Recommends lacks $r: $recommends"
    if grep -q "$r" <<<"$depends"; then fail "Depends names $r: $depends"; fi
done

root="$out/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/verbarium.desktop" || fail "desktop entry"
# A file manager hands the double-clicked file over, dictionaries included.
grep -qx 'Exec=verbarium %f' "$root/usr/share/applications/verbarium.desktop" || fail "Exec takes no file"
grep -q '^MimeType=.*application/x-verbarium-dictionary;' "$root/usr/share/applications/verbarium.desktop" ||
    fail "MimeType lacks the dictionary"
grep -q 'glob pattern="\*.vdb"' "$root/usr/share/mime/packages/verbarium.xml" || fail "mime type"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.verbarium.Verbarium.metainfo.xml" \
    >"$out/appstream.log" 2>&1 || { cat "$out/appstream.log"; fail "metainfo"; }
zcat "$root/usr/share/man/man1/verbarium.1.gz" | grep -qF -- '.BI \-\-import' || fail "man page"
# The package's version is the newest entry of its changelog; the licence
# is the one of the source tree.
changelog_version=$(zcat "$root/usr/share/doc/verbarium/changelog.Debian.gz" | sed -n '1s/^verbarium (\([^)]*\)).*/\1/p')
[[ $changelog_version == "$(dpkg-deb -f "$deb" Version)" ]] ||
    fail "changelog.Debian names $changelog_version, the package is $(dpkg-deb -f "$deb" Version)"
grep -qx 'License: GPL-3+' "$root/usr/share/doc/verbarium/copyright" || fail "copyright licence"

# The unpacked program finds its libraries and data by relative paths.
export XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" XDG_CACHE_HOME="$out/cache" \
       XDG_RUNTIME_DIR="$out"
version=$("$root/usr/bin/verbarium" --version) || fail "--version"
[[ $version == "verbarium "* ]] || fail "version: $version"
cp "$root/usr/share/verbarium/Dict.vdb" "$out/starter.vdb"
listing=$("$root/usr/bin/verbarium" --list "$out/starter.vdb") || fail "--list"
grep -q "^General	[1-9]" <<<"$listing" || fail "the starter dictionary lists: $listing"
if [[ -n $keep ]]; then
    mkdir -p "$keep"
    rm -f "$keep"/*.deb
    cp "$deb" "$keep/"
fi
exit $status

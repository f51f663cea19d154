#!/bin/sh
# Installs the build into a fresh prefix and checks the installed game as a desktop would meet it:
# the files where they belong, the binary run from elsewhere finding its assets beside itself (and
# saying where it looked once they are gone), and the launcher entry and software-centre metadata
# passing their validators.
# Usage: install_test.sh CMAKE BUILD_DIR APP_ID
set -u
cmake=$1 build=$2 id=$3

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
work=$root/elsewhere
mkdir -p "$work"
fail() {
    echo "FAILED: $*"
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$root/install.log" || { cat "$root/install.log"; fail "cmake --install"; }

for file in bin/longshot share/longshot/data/Table/Table_Stage.csv share/longshot/resources/Scenes/Main.json \
            "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
# Each icon's picture is as large as its folder says (a PNG's width and height follow its signature).
icons=0
for icon in "$prefix"/share/icons/hicolor/*/apps/"$id.png"; do
    [ -f "$icon" ] || fail "no icon in share/icons/hicolor"
    size=$(basename "$(dirname "$(dirname "$icon")")")
    width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    height=$(od -An -tu1 -j20 -N4 "$icon" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    [ "${width}x${height}" = "$size" ] || fail "the icon in $size is ${width}x${height}"
    icons=$((icons + 1))
done
[ "$icons" -ge 4 ] || fail "only $icons icon sizes are installed"

# The installed binary, started from a folder of its own, reaches the first stage's lobby (its tables
# and templates read from its installed assets) and draws it. In a sanitizer build this run skips the
# leak check: the GL driver is unloaded at exit, and what it keeps for the process's life then shows as
# leaks of an unknown module that no suppression can name (the render tests pin the driver instead).
cd "$work" || fail "cd $work"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$prefix/bin/longshot" --headless --seconds 2 --screenshot shot.png --user-dir user >run.log 2>&1 ||
    { cat run.log; fail "the installed game did not run"; }
[ "$(od -An -c -j1 -N3 shot.png | tr -d ' ')" = "PNG" ] || fail "no screenshot from the installed game"
grep -q "Stage 1 loaded" user/longshot.log || { cat run.log; fail "the installed game did not load stage 1"; }

# The metadata's newest release is this build's version.
version=$("$prefix/bin/longshot" --version)
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$prefix/share/metainfo/$id.metainfo.xml" | head -n 1)
[ "$release" = "$version" ] || fail "the metadata's newest release is '$release', the game is '$version'"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
echo "desktop-file-validate: $id.desktop passes"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"

# Without its assets, the installed game names where it looked instead of reading the sources.
mv "$prefix/share/longshot" "$prefix/share/longshot.away"
if "$prefix/bin/longshot" --headless --frames 1 --user-dir user >missing.log 2>&1; then
    fail "the installed game ran without its assets"
fi
grep -q "no game assets.* in $prefix/share/longshot " missing.log || { cat missing.log; fail "the error does not name $prefix/share/longshot"; }
grep -q "the build tree's" missing.log && fail "the installed game looked in the build tree"
echo "without its assets: $(cat missing.log)"
echo "PASSED"

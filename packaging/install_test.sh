#!/bin/sh
# Installs the build into a fresh prefix and checks what a desktop sees: the
# menu entry and the metadata pass their validators, the icons are PNG
# pictures of their sizes, the entry starts the installed launcher, and the
# launcher starts the game in the player's own folder.
# Usage: install_test.sh CMAKE BUILD_DIR APP_ID
set -u
cmake=$1
build=$2
app_id=$3
work=$(mktemp -d /tmp/pellmora-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
# A space in the prefix tests the quoting of the entry's command.
prefix="$work/the prefix"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install $build"; exit 1; }

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate does not accept $desktop"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
  fail "appstreamcli does not accept $metainfo: $(cat "$work/appstream.txt")"

# The entry starts the installed launcher, which lies beside the installed game.
exec_line=$(grep '^Exec=' "$desktop")
[ "$exec_line" = "Exec=\"$prefix/bin/pellmora2-desktop\"" ] ||
  fail "expected the entry to start \"$prefix/bin/pellmora2-desktop\", found: $exec_line"
[ -x "$prefix/bin/pellmora2-desktop" ] && [ -x "$prefix/bin/pellmora2" ] ||
  fail "expected the launcher and the game, both executable, in $prefix/bin"
grep -qx "Icon=$app_id" "$desktop" || fail "expected the entry's icon to be $app_id"

for page in pellmora2.6 pellmora2-desktop.6; do
  [ -f "$prefix/share/man/man6/$page" ] || fail "expected the manual page $page in $prefix/share/man/man6"
done

# An icon is a PNG file whose header gives its width and height.
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  header=$(od -An -tx1 -N24 "$icon" 2>/dev/null | tr -d ' \n')
  [ "$header" = "$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")" ] ||
    fail "expected $icon to be a $size x $size PNG picture"
done

# The launcher's choice of folder, with a stand-in for the game that tells
# the folder it was started in.
bin=$work/bin
mkdir -p "$bin" "$work/home" "$work/elsewhere"
cp "$prefix/bin/pellmora2-desktop" "$bin/"
printf '#!/bin/sh\npwd\nprintf "%%s\\n" "$@"\n' >"$bin/pellmora2"
chmod +x "$bin/pellmora2"
ln -s "$bin/pellmora2-desktop" "$work/linked-launcher"
: >"$work/a-file"

# expect FOLDER WHAT LAUNCHER [NAME=VALUE...]: started from another folder,
# with HOME set and XDG_DATA_HOME only as given, the game runs in FOLDER.
expect() {
  expected=$1
  what=$2
  launcher=$3
  shift 3
  started_in=$(cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$work/home" "$@" "$launcher" 2>"$work/stderr")
  [ "$started_in" = "$expected" ] || fail "$what: expected the game in $expected, it ran in '$started_in'"
}
expect "$work/data/pellmora2" "XDG_DATA_HOME set" "$bin/pellmora2-desktop" XDG_DATA_HOME="$work/data"
expect "$work/home/.local/share/pellmora2" "XDG_DATA_HOME unset" "$bin/pellmora2-desktop"
expect "$work/home/.local/share/pellmora2" "XDG_DATA_HOME empty" "$bin/pellmora2-desktop" XDG_DATA_HOME=
expect "$work/home/.local/share/pellmora2" "XDG_DATA_HOME not absolute" "$bin/pellmora2-desktop" XDG_DATA_HOME=data
expect "$work/home/.local/share/pellmora2" "the launcher reached through a link" "$work/linked-launcher"
expect "$work/elsewhere" "a folder that cannot be made" "$bin/pellmora2-desktop" XDG_DATA_HOME="$work/a-file"
grep -q "cannot use $work/a-file/pellmora2" "$work/stderr" ||
  fail "expected a message about the folder that cannot be made, got: $(cat "$work/stderr")"

# Arguments pass on as they are, but the file of --watch is named from the
# folder the launcher was started in.
passed=$(cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$work/home" "$bin/pellmora2-desktop" \
  --watch "games/one game.txt" -x --watch /kept/two.txt --watch 2>/dev/null | tail -n +2)
expected_arguments=$(printf '%s\n' --watch "$work/elsewhere/games/one game.txt" -x --watch /kept/two.txt --watch)
[ "$passed" = "$expected_arguments" ] ||
  fail "expected the arguments with --watch's file made absolute: '$expected_arguments', got '$passed'"

[ "$failures" -eq 0 ] || exit 1
echo "installed, validated and launched: all checks passed"

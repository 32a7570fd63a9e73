#!/usr/bin/env bash
# Checks the Debian package as a player's machine meets it: lintian finds no
# error and no warning; installed with apt into a fresh minimal Debian 12 root
# it brings its dependencies (the maintained SDL 1.2, not the classic one),
# answers --version, and its menu entry starts the game, whose window appears
# in a virtual X server; purged again, it leaves nothing behind.
#
#   package_test.sh DEB        all of that
#   package_test.sh --root     only makes the cached root, if missing or stale
#
# The root is made once with mmdebstrap from Debian's registry and kept in
# $PELLMORA_DEBIAN_ROOT_CACHE (default /var/cache/pellmora2); it is made anew
# after a week, or when the way it is made changes. Each run works on a copy
# of it, and the packages apt fetches are kept beside it for the next run.
# Needs root (for chroot and mounts) and Debian's registry.
set -euo pipefail

packaging=$(cd "$(dirname "$0")" && pwd)
cache=${PELLMORA_DEBIAN_ROOT_CACHE:-/var/cache/pellmora2}
cached_root=$cache/bookworm
recipe="mmdebstrap --variant=apt --skip=cleanup/apt/lists --dpkgopt=force-unsafe-io bookworm"
max_age_days=7
caption='Pellmora 2 v1.02'

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "package test: needs root (or sudo)" >&2; exit 1; }
  exec sudo --preserve-env=PELLMORA_DEBIAN_ROOT_CACHE "$0" "$@"
fi

# Makes the cached root unless a fresh one made the same way is there. The
# lock keeps two test runs from making it, or copying it, at the same time.
prepare_root() {
  mkdir -p "$cache/archives/partial"
  exec 9>"$cache/lock"
  flock 9
  local stamp=$cached_root.stamp
  if [ -d "$cached_root" ] && [ -f "$stamp" ] && [ "$(head -n 1 "$stamp")" = "$recipe" ] &&
     [ -n "$(find "$stamp" -mtime -"$max_age_days")" ]; then
    flock -u 9
    return 0
  fi
  echo "package test: making a fresh Debian 12 root in $cached_root"
  rm -rf "$cached_root" "$cached_root.new" "$stamp"
  # shellcheck disable=SC2086 # the recipe is a command line
  if ! $recipe "$cached_root.new" >"$cache/mmdebstrap.log" 2>&1; then
    tail -n 30 "$cache/mmdebstrap.log"
    echo "package test: mmdebstrap failed ($cache/mmdebstrap.log)" >&2
    rm -rf "$cached_root.new"
    exit 1
  fi
  mv "$cached_root.new" "$cached_root"
  echo "$recipe" >"$stamp"
  flock -u 9
}

# --inside DEB WORK CACHE DISPLAY: the install, the checks and the purge,
# run by the outer part below in mount and process namespaces of its own, so
# that the mounts into the copy and every process started there end with it.
check_inside() {
  local deb=$1 work=$2 display=$4
  cache=$3
  root=$work/root
  local name
  name=$(basename "$deb")
  # The copy lives in memory: no disk writes to wait for, nothing to delete.
  mkdir -p "$root"
  mount -t tmpfs -o mode=755 pellmora-root "$root"
  flock "$cache/lock" cp -a "$cached_root/." "$root/"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mount --bind "$cache/archives" "$root/var/cache/apt/archives"
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

  list_root >"$work/before.txt"
  cp "$deb" "$root/tmp/$name"
  echo "package test: apt-get install ./$name ($(elapsed))"
  # Lists older than the registry name packages no longer there: fetch them anew once.
  if ! install_package "$name" "$work/install.log" &&
     ! { in_root apt-get update >>"$work/install.log" 2>&1 && install_package "$name" "$work/install.log"; }; then
    tail -n 40 "$work/install.log"
    fail "apt-get cannot install $name into a fresh Debian 12 root"
    return
  fi
  grep -E '^[0-9]+ upgraded' "$work/install.log" || true

  if [ "$(status libsdl1.2-compat-shim)" != installed ]; then
    fail "expected libsdl1.2-compat-shim to be installed"
  fi
  if [ "$(status libsdl1.2debian)" = installed ]; then
    fail "expected the classic SDL 1.2 (libsdl1.2debian) not to be installed"
  fi
  in_root ldd /usr/games/pellmora2 >"$work/ldd.txt" 2>&1 || fail "ldd cannot read /usr/games/pellmora2"
  if grep -q 'not found' "$work/ldd.txt"; then
    fail "libraries of the game not found: $(grep 'not found' "$work/ldd.txt")"
  fi
  local sdl
  sdl=$(sed -n 's/^\s*libSDL-1\.2\.so\.0 => \(\S*\) .*/\1/p' "$work/ldd.txt")
  sdl=$(in_root readlink -f "${sdl:-none}" || true)
  case "$sdl" in
    */sdl12-compat/*) ;;
    *) fail "expected the game to load the maintained SDL 1.2 (sdl12-compat), it loads '$sdl'" ;;
  esac

  local package_version version
  package_version=$(in_root dpkg-query -W -f='${Version}' pellmora2)
  version=$(in_root /usr/games/pellmora2 --version 2>&1) || fail "pellmora2 --version failed: $version"
  if [ "$version" != "Pellmora 2 v$package_version" ]; then
    fail "expected pellmora2 --version to print 'Pellmora 2 v$package_version', got '$version'"
  fi
  for page in pellmora2.6.gz pellmora2-desktop.6.gz; do
    [ -f "$root/usr/share/man/man6/$page" ] || fail "expected the manual page /usr/share/man/man6/$page"
  done

  # The menu entry's command, run as a desktop runs it, starts the game in
  # the player's folder; its window appears, and Escape on the title ends it.
  local command
  command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/example.pellmora.pellmora2.desktop" | tr -d '"')
  if [ "$command" != /usr/games/pellmora2-desktop ]; then
    fail "expected the menu entry to start /usr/games/pellmora2-desktop, found '$command'"
  fi
  mkdir -p "$root/tmp/player"
  echo "package test: the menu entry's $command on display $display ($(elapsed))"
  in_root env HOME=/tmp/player DISPLAY="$display" SDL_AUDIODRIVER=dummy "$command" >"$work/game.log" 2>&1 &
  local game=$! window code=0
  if window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name "^${caption}\$" 2>/dev/null); then
    DISPLAY=$display xdotool windowfocus --sync "$window" key Escape
    for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$game" 2>/dev/null && kill -KILL "$game"
    wait "$game" || code=$?
    [ "$code" -eq 0 ] || fail "expected the game to end with 0 after Escape, got $code: $(cat "$work/game.log")"
    local save=$root/tmp/player/.local/share/pellmora2/Pellmora2.sav
    if [ "$(stat -c %s "$save" 2>/dev/null)" != 246 ]; then
      fail "expected the game's 246-byte save file in the player's folder, $save"
    fi
  else
    fail "no window captioned '$caption' appeared: $(cat "$work/game.log")"
  fi

  # Purged with what it brought, the package leaves the root as it found it.
  in_root dpkg-query -L pellmora2 >"$work/files.txt"
  echo "package test: apt-get purge --autoremove pellmora2 ($(elapsed))"
  if ! in_root apt-get purge -y --autoremove pellmora2 >"$work/purge.log" 2>&1; then
    tail -n 20 "$work/purge.log"
    fail "apt-get purge pellmora2 failed"
  fi
  case "$(status pellmora2)" in
    installed | config-files | half-*) fail "expected pellmora2 gone from dpkg's records, found '$(status pellmora2)'" ;;
  esac
  local path
  while read -r path; do
    [ "$path" = /. ] && continue
    if [ -e "$root$path" ] && ! grep -qxF ".$path" "$work/before.txt"; then fail "left behind: $path"; fi
  done <"$work/files.txt"
  list_root >"$work/after.txt"
  if ! cmp -s "$work/before.txt" "$work/after.txt"; then
    fail "the root differs after the purge: $(diff "$work/before.txt" "$work/after.txt" | head -n 20)"
  fi
}

in_root() {
  chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
install_package() {
  in_root sh -c "cd /tmp && apt-get install -y --no-install-recommends ./$1" >>"$2" 2>&1
}
status() {
  in_root dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true
}
# Every path of the root but those that apt, dpkg and the test itself change.
list_root() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./run \
    -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./var/log \
    -o -path ./etc/ld.so.cache \) -prune -o -print | sort)
}

# Seconds since the test began, in the outer part and the inner one alike.
export PELLMORA_PACKAGE_TEST_START=${PELLMORA_PACKAGE_TEST_START:-$(date +%s)}
elapsed() {
  echo "$(($(date +%s) - PELLMORA_PACKAGE_TEST_START)) s"
}
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

case "${1:-}" in
  --root)
    prepare_root
    exit 0
    ;;
  --inside)
    shift
    check_inside "$@"
    [ "$failures" -eq 0 ]
    exit
    ;;
esac

deb=$(readlink -f "${1:?usage: package_test.sh DEB | --root}")
[ -f "$deb" ] || { echo "package test: no package $deb" >&2; exit 1; }
"$packaging/../scripts/setup" package-test

echo "package test: lintian"
if ! lintian --fail-on error,warning --info --display-level '>=info' "$deb"; then
  fail "lintian reports errors or warnings on $(basename "$deb")"
fi
echo "package test: lintian done ($(elapsed))"

prepare_root
work=$(mktemp -d /tmp/pellmora-package-XXXXXX)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 8>"$work/display"
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 8>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n 1 "$work/display")
[ "$display" != : ] || { echo "package test: Xvfb did not start" >&2; exit 1; }

code=0
unshare --mount --propagation private --pid --fork --kill-child \
  "$0" --inside "$deb" "$work" "$cache" "$display" || code=$?
if [ "$failures" -ne 0 ] || [ "$code" -ne 0 ]; then
  echo "package test: failed"
  exit 1
fi
echo "package test: all checks passed ($(elapsed))"

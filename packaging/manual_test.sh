#!/bin/sh
# The manual page: formats without a warning from groff, gives man's index
# both programs, the launcher's page leads to the game's, and it agrees with
# the program on the version and the options.
# Usage: manual_test.sh PACKAGING_DIR PELLMORA2_BINARY
set -u
packaging=$1
game=$(readlink -f "$2")
work=$(mktemp -d /tmp/pellmora-manual-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The pages as they are installed, so that the launcher's link resolves.
mkdir -p "$work/man/man6"
cp "$packaging/pellmora2.6" "$packaging/pellmora2-desktop.6" "$work/man/man6/"
cd "$work/man" || exit 1
render() {
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>"$work/warnings"
}

render man6/pellmora2.6 >"$work/page.txt" || fail "man cannot format pellmora2.6"
[ ! -s "$work/warnings" ] || fail "man --warnings on pellmora2.6: $(cat "$work/warnings")"
render man6/pellmora2-desktop.6 >"$work/launcher.txt" || fail "man cannot format pellmora2-desktop.6"
[ ! -s "$work/warnings" ] || fail "man --warnings on pellmora2-desktop.6: $(cat "$work/warnings")"
cmp -s "$work/page.txt" "$work/launcher.txt" || fail "expected the launcher's page to show the game's page"

names=$(lexgrog man6/pellmora2.6 2>&1) || fail "lexgrog cannot read the NAME section: $names"
for name in pellmora2 pellmora2-desktop; do
  printf '%s\n' "$names" | grep -q "\"$name - " || fail "expected lexgrog to index $name, got: $names"
done

# The page's header names the version that the program prints.
version=$("$game" --version)
grep -q "^\.TH PELLMORA2 6 [^ ]* \"$version\" " man6/pellmora2.6 ||
  fail "expected the page's .TH line to name \"$version\": $(grep '^\.TH' man6/pellmora2.6)"
# Every option of the usage is in the page's OPTIONS section.
options=$(sed -n '/^OPTIONS/,/^[A-Z]/p' "$work/page.txt")
usage_options=$("$game" --help | grep -o -e '--[a-z]*' | sort -u)
[ -n "$usage_options" ] || fail "expected options in the usage of $game --help"
for option in $usage_options; do
  printf '%s\n' "$options" | grep -q -e "^ *$option" || fail "expected $option in the page's OPTIONS"
done

[ "$failures" -eq 0 ] || exit 1
echo "the manual page: all checks passed"

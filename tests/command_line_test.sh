#!/bin/sh
# The real binary's command line: --help and --version answer on standard
# output and end with 0 before anything of the game starts; any other
# argument is ignored, so the game starts as it does without one.
# Usage: command_line_test.sh PELLMORA2_BINARY
set -u
game=$(readlink -f "$1")
work=$(mktemp -d /tmp/pellmora-command-line-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Every run has no display and an audio driver that does not exist: a game
# that started up would end with code 1 and the audio warning, so an answer
# of 0 with nothing on standard error shows that nothing was started.
run() {
  rm -rf "$work/folder"
  mkdir "$work/folder"
  (cd "$work/folder" && env -u DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no-such-audio \
    "$game" "$@" >"$work/out" 2>"$work/err")
  code=$?
}

version='Pellmora 2 v1.02'
# expect_answer WHAT FIRST_LINE ARGUMENT...: ends with 0, prints FIRST_LINE
# first, nothing on standard error, leaves no file behind.
expect_answer() {
  what=$1
  first_line=$2
  shift 2
  run "$@"
  [ "$code" -eq 0 ] || fail "$what: expected exit code 0, got $code ($(cat "$work/err"))"
  [ "$(head -n 1 "$work/out")" = "$first_line" ] ||
    fail "$what: expected the first line '$first_line', got '$(head -n 1 "$work/out")'"
  [ ! -s "$work/err" ] || fail "$what: expected nothing on standard error, got: $(cat "$work/err")"
  [ -z "$(ls -A "$work/folder")" ] || fail "$what: expected no file in the folder, found: $(ls -A "$work/folder")"
}
expect_answer "--version" "$version" --version
expect_answer "--help" "Usage: pellmora2 [--help | --version]" --help
expect_answer "--version after other arguments" "$version" --fullscreen --version
expect_answer "--version before --help" "$version" --version --help
expect_answer "--help before --version" "Usage: pellmora2 [--help | --version]" --help --version

run --version
[ "$(cat "$work/out")" = "$version" ] || fail "--version: expected exactly '$version', got '$(cat "$work/out")'"
run --help
grep -q -e '--version' "$work/out" || fail "--help: expected the usage to name --version"
[ "$(wc -l <"$work/out")" -le 12 ] || fail "--help: expected a short usage, got $(wc -l <"$work/out") lines"

# Output that cannot be written is an error, not a success.
(cd "$work" && env -u DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=no-such-audio \
  "$game" --version >/dev/full 2>"$work/err")
code=$?
[ "$code" -eq 1 ] || fail "--version into a full disk: expected exit code 1, got $code"
grep -q 'cannot write to standard output' "$work/err" || fail "--version into a full disk: expected a message, got: $(cat "$work/err")"

# Without an option of ours the game starts up: here it reaches the audio and
# ends as it does with no argument at all.
audio_warning="Warning: Couldn't set 22050 Hz 8-bit audio"
run
plain_code=$code
if [ "$plain_code" -eq 0 ] || ! grep -q "$audio_warning" "$work/err"; then
  fail "no argument: expected the game to start and end on the missing audio, got $plain_code: $(cat "$work/err")"
fi
for arguments in "-h" "-v" "--Version" "--help=yes" "help" "--" "--fullscreen -x"; do
  # shellcheck disable=SC2086 # each case is a list of arguments
  run $arguments
  if [ "$code" -ne "$plain_code" ] || ! grep -q "$audio_warning" "$work/err" || [ -s "$work/out" ]; then
    fail "'$arguments': expected the game to start as with no argument (code $plain_code), got $code: $(cat "$work/err") $(cat "$work/out")"
  fi
done

[ "$failures" -eq 0 ] || exit 1
echo "the command line: all checks passed"

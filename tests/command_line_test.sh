#!/bin/sh
# The real binary's command line: --help and --version answer on standard
# output and end with 0 before anything of the game starts; --watch with a
# file that is no whole game ends with 2 and one line before anything starts;
# any other argument is ignored, so the game starts as it does without one.
# Usage: command_line_test.sh PELLMORA2_BINARY RECORDS_FOLDER
set -u
game=$(readlink -f "$1")
records=$(readlink -f "$2")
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
expect_answer "--help" "Usage: pellmora2 [--help | --version | --watch FILE]" --help
expect_answer "--version after other arguments" "$version" --fullscreen --version
expect_answer "--version before --help" "$version" --version --help
expect_answer "--help before --version" "Usage: pellmora2 [--help | --version | --watch FILE]" --help --version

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

# A file to watch that is no whole game: one line on standard error, code 2,
# and nothing started (no audio warning) and nothing written.
whole_game="$records/whole_game.txt"
header=$(head -n 1 "$whole_game")
printf '%s\nURUURRDD\n' "$header" >"$work/in_play.txt"
printf '%s\nLQ\n' "$header" >"$work/wall.txt"
printf 'pellmora2-record 1 worlds 0123456789abcdef\nQ\n' >"$work/other_worlds.txt"
printf '%s\nURX\n' "$header" >"$work/letter.txt"
printf '\211PNG\r\n' >"$work/picture.txt"
: >"$work/empty.txt"
head -c 300000 /dev/zero | tr '\0' 'U' >"$work/huge.txt"
mkdir "$work/a_folder"
# expect_refusal WHAT PATTERN ARGUMENT...
expect_refusal() {
  what=$1
  pattern=$2
  shift 2
  run "$@"
  [ "$code" -eq 2 ] || fail "$what: expected exit code 2, got $code ($(cat "$work/err"))"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: expected one line on standard error, got: $(cat "$work/err")"
  grep -q -e "$pattern" "$work/err" || fail "$what: expected '$pattern' on standard error, got: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$what: expected nothing on standard output, got: $(cat "$work/out")"
  [ -z "$(ls -A "$work/folder")" ] || fail "$what: expected no file in the folder, found: $(ls -A "$work/folder")"
}
expect_refusal "--watch without a file" "needs the file" --watch
expect_refusal "a missing file" "cannot read .*no_such.txt" --watch "$work/no_such.txt"
expect_refusal "a folder" "a_folder" --watch "$work/a_folder"
expect_refusal "an empty file" "is not a game record" --watch "$work/empty.txt"
expect_refusal "a picture" "is not a game record" --watch "$work/picture.txt"
expect_refusal "an unknown letter" "is not a game record: a character that is no event letter" --watch "$work/letter.txt"
expect_refusal "a file longer than any game" "is not a game record" --watch "$work/huge.txt"
expect_refusal "a game still in play" "is not a whole game: the record ends before" --watch "$work/in_play.txt"
expect_refusal "a walk into a wall" "is not a whole game: a move that moves nothing (at event 1)" --watch "$work/wall.txt"
expect_refusal "other worlds" "is not a whole game: the record was played on other worlds" --watch "$work/other_worlds.txt"

# A whole game gets as far as the game's start-up: the audio here.
run --watch "$whole_game"
if [ "$code" -ne 1 ] || ! grep -q "Warning: Couldn't set 22050 Hz 8-bit audio" "$work/err"; then
  fail "--watch of a whole game: expected the game to start up, got $code: $(cat "$work/err")"
fi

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

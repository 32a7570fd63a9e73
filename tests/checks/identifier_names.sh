#!/usr/bin/env bash
# Names in our sources say what a thing is: an instrument's settings, a tune's
# notes. No name reads as a reference to an outside document: "spec" as a word
# or a part of an identifier is refused (the libraries' timespec,
# SDL_AudioSpec and Mix_QuerySpec excepted); "special" or "spectrum" are
# other words.
set -euo pipefail
top=${1:?usage: identifier_names.sh SOURCE_DIR}
cd "$top"
pattern='(^|[^A-Za-z])[Ss]pecs?([^a-z]|$)|[a-z]Specs?([^a-z]|$)|[Ss]pecification'
found=$(git ls-files -- '*.cpp' '*.h' '*.cmake' 'CMakeLists.txt' '*.sh' '*.py' '*.js' '*.html' '*.song' \
  ':!tests/checks/identifier_names.sh' \
  | xargs -r grep -n -E "$pattern" \
  | grep -v -E 'Mix_QuerySpec|SDL_AudioSpec|timespec' || true)
if [ -n "$found" ]; then
  echo "names that read as a reference to an outside document:"
  echo "$found"
  exit 1
fi
echo "no name refers to an outside document"

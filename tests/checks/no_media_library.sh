#!/usr/bin/env bash
# Fails when the program given loads the media library (SDL 1.2 or its mixer)
# directly or through another library: the unit tests run the game on a
# screen in memory and must not depend on it.
set -euo pipefail
program=${1:?usage: no_media_library.sh PROGRAM}
libraries=$(ldd "$program")
if grep -i -E 'libSDL' <<<"$libraries"; then
  echo "$program loads the media library"
  exit 1
fi
echo "$program loads no media library"

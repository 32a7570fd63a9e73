#!/usr/bin/env bash
# The game's folders are its layers, and they include each other one way.
# Each folder that holds sources may include its own headers and those of
# the folders its row names; a row names only folders above it, so no two
# folders include each other and no circle can form. The media library's
# headers stay in the desktop platform's folder.
set -euo pipefail
top=${1:?usage: layers.sh SOURCE_DIR}
cd "$top"

# folder            the folders it may include, all above it
layers='
assets
shell/base          assets
gfx                 shell/base assets
music               shell/base assets
shell/input         music shell/base
shell/save          shell/base assets
world               gfx music shell/base assets
screens             gfx music shell/input shell/save shell/base assets
shell               world screens gfx music shell/input shell/save shell/base assets
platform/frame      shell/base
platform/desktop    platform/frame shell shell/base assets
platform/web        platform/frame shell shell/save shell/base assets
'
media_folder=platform/desktop

declare -A allowed
folders=()
faults=()
while read -r folder uses; do
  [ -n "$folder" ] || continue
  for used in $uses; do
    [ -n "${allowed[$used]+set}" ] || faults+=("the table: $folder names $used, which is not above it")
  done
  allowed[$folder]=" $folder $uses "
  folders+=("$folder")
done <<<"$layers"

folder_of() {  # the folder of a file or an include path, as the table names it
  local dir=${1%/*}
  [ -n "${allowed[$dir]+set}" ] && echo "$dir"
  return 0
}

while IFS= read -r file; do
  folder=$(folder_of "$file")
  if [ -z "$folder" ]; then
    faults+=("$file: its folder is not in the table")
    continue
  fi
  while IFS= read -r line; do
    number=${line%%:*}
    text=${line#*:}
    if [[ $text =~ ^#[[:space:]]*include[[:space:]]*\<(SDL|X11/) ]]; then
      [ "$folder" = "$media_folder" ] ||
        faults+=("$file:$number: the media library's header outside $media_folder: $text")
      continue
    fi
    [[ $text =~ ^#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    used=${BASH_REMATCH[1]}
    used_folder=$(folder_of "$used")
    if [ -z "$used_folder" ]; then
      faults+=("$file:$number: includes $used, which is no part of the game")
    elif [[ ${allowed[$folder]} != *" $used_folder "* ]]; then
      faults+=("$file:$number: $folder includes $used_folder: $text")
    fi
  done < <(grep -n -E '^#[[:space:]]*include' "$file" || true)
done < <(for folder in "${folders[@]}"; do git ls-files -- "$folder/*.h" "$folder/*.cpp" | grep -E "^$folder/[^/]+$" || true; done)

if [ ${#faults[@]} -gt 0 ]; then
  echo "includes that point the wrong way:"
  printf '%s\n' "${faults[@]}"
  exit 1
fi
echo "every include of the game points down its layers; the media library stays in $media_folder"

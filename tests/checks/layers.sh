#!/usr/bin/env bash
# The game's layers point one way. Every file of the game belongs to one
# group, and may include only the headers of the groups under it:
#
#   flow      shell/flow.h, main, program, play loop, command line: may use all
#   world     world/       may use gfx, music and the bottom, not the screens
#   screens   screens/     may use gfx, music and the bottom, not the world
#   gfx       gfx/         may use the bottom
#   music     music/       may use the bottom
#   bottom    the rest of shell/ (the state record, the shared types, the
#             save file, the back-end table), the platform files below,
#             and assets/ (the game's data)
#
# The media library's headers are held to the platform files, one for each
# kind of device, so that a build for another platform replaces just these.
set -euo pipefail
top=${1:?usage: layers.sh SOURCE_DIR}
cd "$top"

platform_files=(
  platform/desktop/system.h platform/desktop/system_sdl.cpp    # start, waits, events, joystick
  platform/desktop/display.h platform/desktop/display_sdl.cpp      # the window, the screen, its lock and pushes
  platform/frame/shown_screen.h platform/frame/shown_screen.cpp  # what the display was last given, for both displays
  platform/desktop/mixer.h platform/desktop/mixer_sdl.cpp      # the audio device and the music
  # the same three for the web page (with web/platform.js)
  platform/web/system_web.cpp platform/web/display_web.cpp platform/web/mixer_web.cpp
)
sdl_files=(platform/desktop/system_sdl.cpp platform/desktop/display_sdl.cpp platform/desktop/mixer_sdl.cpp)
flow_files=(
  shell/flow.h platform/desktop/main.cpp platform/web/main_web.cpp shell/program.cpp shell/play_loop.cpp
  shell/command_line.h shell/command_line.cpp
)

listed() {  # listed FILE NAME...: whether FILE is among the names
  local file=$1 name
  shift
  for name in "$@"; do [ "$name" = "$file" ] && return 0; done
  return 1
}

group_of() {
  local file=$1
  if listed "$file" "${flow_files[@]}"; then echo flow; return; fi
  if listed "$file" "${platform_files[@]}"; then echo bottom; return; fi
  case $file in
    shell/* | assets/* | platform/*) echo bottom ;;
    gfx/*) echo gfx ;;
    music/*) echo music ;;
    world/*) echo world ;;
    screens/*) echo screens ;;
    *) echo none ;;
  esac
}

may_use() {  # may_use GROUP USED_GROUP
  case $1:$2 in
    flow:*) return 0 ;;
    world:world | world:gfx | world:music | world:bottom) return 0 ;;
    screens:screens | screens:gfx | screens:music | screens:bottom) return 0 ;;
    gfx:gfx | gfx:bottom | music:music | music:bottom) return 0 ;;
    bottom:bottom) return 0 ;;
    *) return 1 ;;
  esac
}

faults=()
while IFS= read -r file; do
  group=$(group_of "$file")
  while IFS= read -r line; do
    number=${line%%:*}
    text=${line#*:}
    if [[ $text =~ ^#[[:space:]]*include[[:space:]]*\<(SDL|X11/) ]]; then
      listed "$file" "${sdl_files[@]}" ||
        faults+=("$file:$number: the media library's header outside the platform files: $text")
      continue
    fi
    [[ $text =~ ^#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    used=${BASH_REMATCH[1]}
    used_group=$(group_of "$used")
    if [ "$used_group" = none ]; then
      faults+=("$file:$number: includes $used, which is no part of the game")
    elif ! may_use "$group" "$used_group"; then
      faults+=("$file:$number: $group includes $used_group: $text")
    fi
  done < <(grep -n -E '^#[[:space:]]*include' "$file" || true)
done < <(git ls-files -- 'shell/*.h' 'shell/*.cpp' 'gfx/*.h' 'gfx/*.cpp' 'music/*.h' 'music/*.cpp' \
  'world/*.h' 'world/*.cpp' 'screens/*.h' 'screens/*.cpp' 'assets/*.h' 'assets/*.cpp' 'platform/*.h' 'platform/*.cpp')

if [ ${#faults[@]} -gt 0 ]; then
  echo "includes that point the wrong way:"
  printf '%s\n' "${faults[@]}"
  exit 1
fi
echo "every include of the game points down its layers; the media library stays in the platform files"

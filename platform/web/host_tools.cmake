# The web build's build-time tools: the world and art converters, the art
# preview (which draws the icons), the music composer and renderer of a native build of this same tree, which
# scripts/web makes first (build-web/host). They are known here by the names
# the native build gives them, so assets/ makes the game's data the same way.
set(PELLMORA_HOST_BUILD "" CACHE PATH "A native build of this tree that holds the build-time tools")
if(NOT EXISTS "${PELLMORA_HOST_BUILD}/CMakeCache.txt")
  message(FATAL_ERROR "The web build needs the native build-time tools: configure with "
                      "-DPELLMORA_HOST_BUILD=<a native build folder of this tree> (scripts/web build does it all)")
endif()

# The native build lists the world files and the songs in slot order.
load_cache("${PELLMORA_HOST_BUILD}" READ_WITH_PREFIX host_
           CMAKE_HOME_DIRECTORY PELLMORA_WORLD_FILES PELLMORA_MUSIC_SONGS)
get_filename_component(host_source "${host_CMAKE_HOME_DIRECTORY}" REALPATH)
get_filename_component(web_source "${PROJECT_SOURCE_DIR}" REALPATH)
if(NOT host_source STREQUAL web_source)
  message(FATAL_ERROR "${PELLMORA_HOST_BUILD} was made from ${host_source}, not from this tree")
endif()
# Named from this tree, which may be reached by another path than the native build's.
set(PELLMORA_WORLD_FILES)
foreach(file IN LISTS host_PELLMORA_WORLD_FILES)
  file(RELATIVE_PATH relative "${host_CMAKE_HOME_DIRECTORY}" "${file}")
  list(APPEND PELLMORA_WORLD_FILES "${PROJECT_SOURCE_DIR}/${relative}")
endforeach()
set(PELLMORA_MUSIC_SONGS)
foreach(file IN LISTS host_PELLMORA_MUSIC_SONGS)
  file(RELATIVE_PATH relative "${host_CMAKE_HOME_DIRECTORY}" "${file}")
  list(APPEND PELLMORA_MUSIC_SONGS "${PROJECT_SOURCE_DIR}/${relative}")
endforeach()

foreach(tool worlds/world_convert art/pellmora_convert_art art/pellmora_preview_art music/pellmora_compose
        music/pellmora_music_render)
  get_filename_component(name ${tool} NAME)
  if(NOT EXISTS "${PELLMORA_HOST_BUILD}/tools/${tool}")
    message(FATAL_ERROR "${PELLMORA_HOST_BUILD}/tools/${tool} is missing: build the target ${name} there first")
  endif()
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${PELLMORA_HOST_BUILD}/tools/${tool}")
endforeach()

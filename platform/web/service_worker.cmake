# Writes SITE/service_worker.js: the list of every file in the site folder
# with its SHA-256, the site's version (a hash of that list), then the
# worker's own code (WORKER). Run by the build after everything else:
#   cmake -Dsite=SITE -Dworker=WORKER -P service_worker.cmake
# The file is rewritten only when it changes, so that an unchanged site
# keeps its worker byte for byte and the browser fetches nothing new.
cmake_minimum_required(VERSION 3.25)
get_filename_component(site "${site}" ABSOLUTE)
set(out ${site}/service_worker.js)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${site} ${site}/*)
list(SORT files)
if(NOT "index.html" IN_LIST files)
  message(FATAL_ERROR "service_worker.cmake: ${site} holds no index.html: not a built site")
endif()
set(entries "")
set(listing "")
foreach(file IN LISTS files)
  # The worker itself is fetched by the browser, never kept in its cache;
  # dot files are an editor's or a server's, not the site's.
  if(file STREQUAL "service_worker.js" OR file MATCHES "(^|/)\\.")
    continue()
  endif()
  if(file MATCHES "[\"'\\\\\n]")
    message(FATAL_ERROR "service_worker.cmake: ${site}/${file}: a quote or backslash in a file name")
  endif()
  file(SHA256 ${site}/${file} hash)
  string(APPEND entries "  ['${file}', '${hash}'],\n")
  string(APPEND listing "${file} ${hash}\n")
endforeach()
file(READ ${worker} code)
# The worker's code counts too: a new worker gets a cache of its own.
string(SHA256 version "${listing}${code}")
string(SUBSTRING ${version} 0 16 version)
set(text "// Made by the build (platform/web/service_worker.cmake) from the site folder:
// every file of the site with its SHA-256, and the version they make.
'use strict';
const siteVersion = '${version}';
const siteFiles = [
${entries}];

${code}")
set(old "")
if(EXISTS ${out})
  file(READ ${out} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${out} "${text}")
endif()

# Script mode (-DROOT=repo): fails when a source file includes a header of a
cmake_minimum_required(VERSION 3.25)
# layer it may not use. Quoted includes are either in the same folder
# ("name.h") or relative to the repository root ("truetype/reader.h").
#
# Each rule: folder | prefixes its files may include (besides their own), comma-separated.
set(rules
  "platform/kernel|"
  "platform/streams|platform/kernel/"
  "platform/gdi|platform/kernel/"
  "platform/user|platform/kernel/,platform/gdi/"
  "platform/ipc|platform/kernel/,platform/user/,platform/gdi/"
  "platform/owl|platform/user/,platform/kernel/,platform/gdi/"
  "platform/backend/headless|platform/user/,platform/gdi/,platform/kernel/"
  "platform/backend/x11|platform/user/,platform/gdi/,platform/kernel/"
  "platform/backend|platform/backend/headless/,platform/backend/x11/,platform/user/,platform/gdi/,platform/kernel/"
  "resources|platform/kernel/"
  "hostlib|platform/kernel/,platform/streams/,platform/gdi/,platform/user/,platform/owl/,platform/ipc/,resources/"
  "truetype|platform/kernel/,platform/streams/,hostlib/"
  "nativefile|platform/streams/,platform/kernel/"
  "outline|truetype/,hostlib/,platform/kernel/,platform/streams/"
  "ui|platform/kernel/,platform/gdi/,platform/user/,platform/owl/,hostlib/,resources/"
  "convert|truetype/,nativefile/,outline/,hostlib/,platform/kernel/,platform/streams/"
  "proof|nativefile/,platform/gdi/,platform/kernel/,platform/streams/"
  "shell|hostlib/,truetype/,nativefile/,outline/,convert/,ui/,resources/,platform/kernel/,platform/streams/,platform/gdi/,platform/user/,platform/owl/,platform/ipc/,platform/backend/backend.h"
)
# System headers that only one layer may include.
set(system_rules
  "X11/|platform/backend/x11"
  "ft2build.h|platform/gdi,proof"
  "freetype/|platform/gdi,proof"
  "fontconfig/|platform/gdi"
  "png.h|platform/gdi,platform/backend/headless"
)
set(open_folders "tests;bench;fuzz;tools")

set(failures "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  string(REPLACE "," ";" parts "${parts}")
  list(GET parts 0 folder)
  list(LENGTH parts n)
  set(allowed "")
  if(n GREATER 1)
    list(SUBLIST parts 1 -1 allowed)
  endif()
  file(GLOB files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      if(line MATCHES "\"([^\"]+)\"")
        set(inc "${CMAKE_MATCH_1}")
        if(NOT inc MATCHES "/")
          continue()
        endif()
        if(inc MATCHES "^${folder}/[^/]+$")
          continue()
        endif()
        set(ok FALSE)
        foreach(prefix IN LISTS allowed)
          string(LENGTH "${prefix}" plen)
          string(SUBSTRING "${inc}" 0 ${plen} head)
          if(head STREQUAL prefix)
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          file(RELATIVE_PATH rel "${ROOT}" "${f}")
          list(APPEND failures "${rel}: may not include \"${inc}\"")
        endif()
      elseif(line MATCHES "<([^>]+)>")
        set(inc "${CMAKE_MATCH_1}")
        foreach(srule IN LISTS system_rules)
          string(REPLACE "|" ";" sparts "${srule}")
          string(REPLACE "," ";" sparts "${sparts}")
          list(GET sparts 0 sprefix)
          list(SUBLIST sparts 1 -1 owners)
          string(LENGTH "${sprefix}" plen)
          string(SUBSTRING "${inc}" 0 ${plen} head)
          if(head STREQUAL sprefix AND NOT folder IN_LIST owners)
            file(RELATIVE_PATH rel "${ROOT}" "${f}")
            list(APPEND failures "${rel}: may not include <${inc}>")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layer rule broken:\n  ${text}")
endif()

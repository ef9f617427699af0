# The libraries that draw (FreeType, fontconfig), save pictures (libpng) and
# reach the X server (Xlib), as the layers link them: vez_text_libs,
# vez_png_libs and vez_x11_libs.
#
# A program whose property VEZ_STATIC_DRAWING is true links their static
# archives instead of the shared libraries. vez sets it: a host starts it
# for every import, and loading and resolving thirteen shared libraries
# took more than half of its start, though an unwatched import never draws
# and a headless one never talks to an X server. Without the archives (or
# in a sanitizer build) everything links the shared libraries, and the
# global property VEZ_DRAWING_SHARED_ONLY says so.

function(vez_static_archives out)
  set(paths "")
  foreach(name IN LISTS ARGN)
    find_library(VEZ_ARCHIVE_${name} NAMES lib${name}.a)
    if(NOT VEZ_ARCHIVE_${name})
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    list(APPEND paths ${VEZ_ARCHIVE_${name}})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# vez_drawing_libs(NAME SHARED libs... STATIC archive names...)
function(vez_drawing_libs name)
  cmake_parse_arguments(D "" "" "SHARED;STATIC" ${ARGN})
  add_library(${name} INTERFACE)
  vez_static_archives(archives ${D_STATIC})
  if(VEZ_SANITIZE OR NOT archives)
    target_link_libraries(${name} INTERFACE ${D_SHARED})
    set_property(GLOBAL PROPERTY VEZ_DRAWING_SHARED_ONLY TRUE)
    return()
  endif()
  set(static_wanted "$<BOOL:$<TARGET_PROPERTY:VEZ_STATIC_DRAWING>>")
  list(JOIN archives "$<SEMICOLON>" static_list)
  list(JOIN D_SHARED "$<SEMICOLON>" shared_list)
  target_link_libraries(${name} INTERFACE "$<IF:${static_wanted},${static_list},${shared_list}>")
endfunction()

# In the order a single pass of the linker needs: each archive before the
# ones it calls.
vez_drawing_libs(vez_text_libs
  SHARED PkgConfig::FREETYPE PkgConfig::FONTCONFIG PNG::PNG
  STATIC fontconfig freetype png16 z brotlidec brotlicommon expat)
vez_drawing_libs(vez_png_libs SHARED PNG::PNG STATIC png16 z)
if(X11_FOUND)
  vez_drawing_libs(vez_x11_libs SHARED X11::X11 STATIC X11 xcb Xau Xdmcp)
endif()

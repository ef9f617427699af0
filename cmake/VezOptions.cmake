# Compiler settings shared by every target.

add_compile_options(-Wall -Wextra)
if(VEZ_WERROR)
  add_compile_options(-Werror)
endif()

# The output file must not depend on the compiler's floating-point choices:
# no fused multiply-add, no extended precision, no reassociation.
add_compile_options(-ffp-contract=off -fno-fast-math)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(VEZ_SANITIZE)
  add_compile_options(-fsanitize=${VEZ_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VEZ_SANITIZE})
endif()

# A program needs only the shared libraries its code calls: vez-convert and
# vez-dump, which draw nothing, start without the drawing libraries.
add_link_options(-Wl,--as-needed)

# Start-up of every process (the host path starts two): the dynamic loader
# applies the relative relocations from a packed table, a few kilobytes
# read instead of some 170 for vez.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" VEZ_LINKER_PACKS_RELOCS)
if(VEZ_LINKER_PACKS_RELOCS)
  add_link_options(-Wl,-z,pack-relative-relocs)
endif()

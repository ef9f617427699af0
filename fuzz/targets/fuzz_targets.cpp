/*
 * Maps target names to entry functions through one constant table. The listing and the lookup both
 * read it, so a target can be reached by name only once it has a row there. FuzzCheck is separate:
 * it prints the broken promise to stderr and aborts.
 */
#include "fuzz/targets/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>

namespace vez::fuzz {

namespace {

constexpr FuzzTarget kTargets[] = {
    {"reader", FuzzReader},
    {"name_string", FuzzNameString},
    {"native_dump", FuzzNativeDump},
    {"profile", FuzzProfile},
    {"glyph_locations", FuzzGlyphLocations},
    {"glyph_store", FuzzGlyphStore},
    {"glyph_parse", FuzzGlyphParse},
    {"char_map", FuzzCharMap},
    {"convert", FuzzConvert},
    {"import_run", FuzzImportRun},
    {"command_line", FuzzCommandLine},
};

}  // namespace

std::span<const FuzzTarget> AllFuzzTargets() { return kTargets; }

const FuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const FuzzTarget& target : kTargets) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

void FuzzCheck(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace vez::fuzz

// Resources compiled into the program: string tables and named or numbered
// data (dialog templates, bitmaps) of each module (module.h).
//
// The libraries that own resources register them at start-up, usually from
// text files compiled in with vez_embed_text. Strings are stored in the
// program's 8-bit character set (Windows-1251); string-table sources are
// UTF-8 and converted when registered.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/win_types.h"

namespace vez {

// Resource types.
constexpr WORD rtBitmap = 2;
constexpr WORD rtIcon = 3;
constexpr WORD rtDialog = 5;
constexpr WORD rtString = 6;

// A resource is named by a number or by a text (texts compare without
// regard to case).
struct ResourceName {
  WORD id = 0;       // used when text is empty
  std::string text;

  ResourceName(WORD number) : id(number) {}  // NOLINT: numbers name resources
  ResourceName(std::string_view name) : text(name) {}
  ResourceName(const char* name) : text(name) {}
};

// Registers (or replaces) a resource's bytes.
void RegisterResource(HINSTANCE module, WORD type, const ResourceName& name, std::string_view data);

// Registers (or replaces) a resource whose bytes are made when it is first
// asked for: the maker runs once, at the first FindResourceData of that
// name, and its bytes are kept from then on; a maker that gives nothing
// leaves the module without that resource. For resources that cost work
// to build and that many runs never use (templates compiled from text).
// The maker runs under the registry's lock: it must not use the registry.
using ResourceMaker = std::function<std::optional<std::string>()>;
void RegisterResourceMaker(HINSTANCE module, WORD type, const ResourceName& name, ResourceMaker make);

// The bytes of a resource; nothing when the module has no such resource.
// The view stays valid until the same resource is registered again.
std::optional<std::string_view> FindResourceData(HINSTANCE module, WORD type, const ResourceName& name);

// Registers (or replaces) one string, already in Windows-1251.
void RegisterString(HINSTANCE module, UINT id, std::string_view text);

// Registers the strings of a string-table source: UTF-8 text, one string a
// line as "NUMBER TEXT" (one blank between them; the text is the rest of
// the line). Blank lines and lines starting with "#" are skipped. In the
// text, "\n" is a line break, "\t" a tab, "\s" a blank (for a blank at the
// end of a line) and "\\" a backslash. Characters outside Windows-1251
// become "?". Gives false, with the first bad line's number in *badLine,
// when a line is not of that form; the good lines are registered all the
// same.
bool RegisterStringTable(HINSTANCE module, std::string_view source, int* badLine = nullptr);

// The string, or nothing when the module has none with that number.
std::optional<std::string> FindString(HINSTANCE module, UINT id);

// Copies the string into buffer (cut to bufferSize - 1, zero-terminated);
// gives its length, 0 when there is no such string.
int LoadString(HINSTANCE module, UINT id, char* buffer, int bufferSize);

}  // namespace vez

/*
 * Keeps one process-wide store of resource bytes and strings, guarded by a single mutex.
 * Registering overwrites whatever stands under the same key. Data lookups give views into the
 * stored bytes, while string lookups give copies that outlive a replacement. A string-table source
 * is cut into lines; each is split, unescaped, converted and stored through RegisterString.
 */
#include "platform/kernel/resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/kernel/code_page.h"
#include "platform/kernel/ini_document.h"

namespace vez {
namespace {

// Text names are kept in upper case, so that lookups ignore case.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Only ASCII letters change: names that differ in the case of a Cyrillic letter are different
    // resources.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

using DataKey = std::tuple<HINSTANCE, WORD, WORD, std::string>;
using StringKey = std::pair<HINSTANCE, UINT>;

// Bytes, or the maker that gives them on first use.
struct DataEntry {
  std::string bytes;
  ResourceMaker make;
};

// Map nodes do not move, so a view into one entry survives inserts and erasures of others.
struct Registry {
  std::mutex mutex;
  std::map<DataKey, DataEntry> data;
  std::map<StringKey, std::string> strings;
};

Registry& registry() {
  // Never deleted, so static objects may still use it while the program shuts down.
  static auto* r = new Registry();
  return *r;
}

DataKey keyOf(HINSTANCE module, WORD type, const ResourceName& name) {
  // The text "About" gives number 0 and "ABOUT"; the number 7 gives 7 and an empty text.
  return {module, type, name.text.empty() ? name.id : WORD{0}, upper(name.text)};
}

// Undoes the escapes of a string-table line; false on an unknown escape.
bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Steps to the character after the backslash; a backslash at the very end has none and fails
    // the text.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      case '\\': out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

// "NUMBER TEXT": the number (0 to 65535) and the text after one blank.
bool splitLine(std::string_view line, UINT& id, std::string_view& text) {
  std::size_t digits = 0;
  unsigned number = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
    number = number * 10 + static_cast<unsigned>(line[digits] - '0');
    // Tested at each digit, so number cannot overflow however long the line is: 65536 stops at its
    // fifth digit.
    if (number > 0xFFFF) return false;
    ++digits;
  }
  if (digits == 0 || (digits < line.size() && line[digits] != ' ')) return false;
  id = static_cast<UINT>(number);
  // "12" alone gives an empty text. Only the first blank is dropped; further ones belong to the
  // text.
  text = digits < line.size() ? line.substr(digits + 1) : std::string_view{};
  return true;
}

}  // namespace

void RegisterResource(HINSTANCE module, WORD type, const ResourceName& name, std::string_view data) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.data[keyOf(module, type, name)] = DataEntry{std::string(data), nullptr};
}

void RegisterResourceMaker(HINSTANCE module, WORD type, const ResourceName& name, ResourceMaker make) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The old bytes go at once, so views of them end here, before the maker has run.
  r.data[keyOf(module, type, name)] = DataEntry{std::string(), std::move(make)};
}

std::optional<std::string_view> FindResourceData(HINSTANCE module, WORD type, const ResourceName& name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.data.find(keyOf(module, type, name));
  if (it == r.data.end()) return std::nullopt;
  DataEntry& entry = it->second;
  if (entry.make) {
    const ResourceMaker make = std::move(entry.make);
    // A moved-from std::function has an unspecified state; without this the next lookup might take
    // it for a maker still to be run.
    entry.make = nullptr;
    // The mutex is held and not recursive, so a maker that called the registry would lock it
    // twice.
    std::optional<std::string> made = make();
    if (!made) {
      r.data.erase(it);  // never asked for before, so no view of it is held
      return std::nullopt;
    }
    entry.bytes = std::move(*made);
  }
  return std::string_view(entry.bytes);  // entries stay until they are replaced
}

void RegisterString(HINSTANCE module, UINT id, std::string_view text) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.strings[{module, id}] = std::string(text);
}

bool RegisterStringTable(HINSTANCE module, std::string_view source, int* badLine) {
  bool good = true;
  int lineNumber = 0;
  std::size_t start = 0;
  std::string text;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    start = end + 1;
    // Blank and comment lines count too, so the number reported matches a text editor's, starting
    // at 1.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    UINT id = 0;
    std::string_view raw;
    if (splitLine(line, id, raw) && unescape(raw, text)) {
      RegisterString(module, id, Utf8ToWin1251(text));
    } else if (good) {
      // Later bad lines are skipped without changing *badLine; when all lines are good it is never
      // written.
      good = false;
      if (badLine != nullptr) *badLine = lineNumber;
    }
  }
  return good;
}

std::optional<std::string> FindString(HINSTANCE module, UINT id) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.strings.find({module, id});
  if (it == r.strings.end()) return std::nullopt;
  return it->second;
}

int LoadString(HINSTANCE module, UINT id, char* buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 0;
  const auto text = FindString(module, id);
  // With bufferSize 4, "Hello" is cut to min(5, 3) = 3 characters: "Hel", a zero, and 3 returned.
  const std::size_t n = text ? std::min(text->size(), static_cast<std::size_t>(bufferSize - 1)) : 0;
  if (n > 0) std::memcpy(buffer, text->data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace vez

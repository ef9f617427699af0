/*
 * Forwards status calls to the one installed link, and drops them when there is none.
 */
#include "truetype/status_link.h"

#include <string>

namespace vez {
namespace {
// Not owned: the installer must remove the link with SetStatusLink(nullptr) before destroying it,
// or later calls reach a dead object.
StatusLink* current_link = nullptr;
}  // namespace

void SetStatusLink(StatusLink* link) { current_link = link; }
StatusLink* CurrentStatusLink() { return current_link; }

bool PumpStatus() { return current_link != nullptr && current_link->Pump(); }

void SetStatusText(StatusField field, std::string_view text) {
  if (current_link != nullptr) current_link->SetText(field, text);
}

// Runs the derived link's SetText, so 12 arrives there as decimal text.
void StatusLink::SetNumber(StatusField field, std::int32_t value) { SetText(field, std::to_string(value)); }

void SetStatusNumber(StatusField field, std::int32_t value) {
  if (current_link != nullptr) current_link->SetNumber(field, value);
}

HWND StatusWindowHandle() { return current_link != nullptr ? current_link->Window() : 0; }

void CloseStatusWindow() {
  if (current_link != nullptr) current_link->Close();
}

}  // namespace vez

/*
 * Builds, places and paints a popup of marked-up help text, and keeps track of the current one
 * through g_popup. ShowQuickHelp closes and deletes the former popup, then makes a new object,
 * whose constructor gathers the text, and calls Open. Open has to lay out the text before it can
 * place the window, and must do both before creating it, since the window's size comes from the
 * layout. Paint then draws the stored pieces without measuring again. A mouse button message leads
 * to CloseHelp, which ends the window but leaves the object in g_popup.
 */
#include "ui/quick_help.h"

#include <algorithm>

#include "platform/gdi/edge_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/paint_dc.h"
#include "platform/user/user.h"

namespace vez {
namespace {

// The one popup shown at a time. It stays reachable until the next one
// replaces it, so its object outlives its window's last message.
TQuickHelp* g_popup = nullptr;

// Moves r (size kept) into area; its left and top edges win.
void MoveInto(RECT& r, const RECT& area) {
  const int w = r.width(), h = r.height();
  // With r from 90 to 150 and an area from 0 to 100, left becomes 40. If the area ends at 50, left
  // would be -10; the max below lifts it to 0, and r sticks out on the right.
  if (r.right > area.right) r.left = area.right - w;
  if (r.bottom > area.bottom) r.top = area.bottom - h;
  r.left = std::max(r.left, area.left);
  r.top = std::max(r.top, area.top);
  r.right = r.left + w;
  r.bottom = r.top + h;
}

}  // namespace

TQuickHelp::TQuickHelp(HWND caller, UINT text_id, HINSTANCE module, const char* title)
    : TWindow(nullptr, kQuickHelpTitle), caller_(caller), text_id_(text_id),
      module_(module == 0 ? kProgramModule : module) {
  Attr.Style = WS_POPUP;
  // Numbers 0 and 1 leave text_ empty, which makes Open return false.
  if (text_id_ > 1) text_ = AssembleHelpText(module_, text_id_);
  if (!text_.empty() && title != nullptr && title[0] != '\0') {
    // The title goes through the same markup parser as the text. It counts towards kMaxHelpText,
    // so a long title costs characters at the end of the text. Without a text the title is dropped
    // too.
    text_ = "~B" + std::string(title) + "~N~R" + text_;
    if (text_.size() > kMaxHelpText) text_.resize(kMaxHelpText);
  }
  RespondTo(WM_PAINT, [this](TMessage& m) { Paint(m); });
  RespondTo(WM_ERASEBKGND, [](TMessage& m) { m.Result = 1; });
  for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP}) {
    RespondTo(message, [this](TMessage&) { CloseHelp(); });
  }
}

void TQuickHelp::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  wc.style = CS_SAVEBITS;
  wc.hIcon = 0;
}

// 142 wide, then 282, then the caller's control 1000 less 18, while the
// text stays less than four times as wide as it is tall.
void TQuickHelp::ChooseLayout() {
  // No window exists yet, so the text is measured on a memory DC compatible with the screen.
  HDC dc = CreateCompatibleDC(0);
  auto lay_out = [&](int width) {
    text_width_ = width;
    layout_ = LayOutHelpText(dc, fonts_, text_, width);
  };
  // This is an integer division: 142 wide and 35 high gives 4 and passes, while 36 high gives 3
  // and is too tall. The height test also prevents a division by zero.
  auto too_tall = [&] { return layout_.height > 0 && text_width_ / layout_.height < kHelpMinRatio; };
  lay_out(kHelpFirstWidth);
  if (too_tall()) lay_out(kHelpSecondWidth);
  if (too_tall()) {
    const HWND control = caller_ != 0 ? GetDlgItem(caller_, kHelpWidthControl) : 0;
    RECT r;
    // If the control is absent or too narrow, the layout of the second width stays in use.
    if (control != 0 && GetWindowRect(control, &r) && r.width() - kHelpWidthControlLess > 0) {
      lay_out(r.width() - kHelpWidthControlLess);
    }
  }
  DeleteDC(dc);
}

// Centred on the cursor, then inside the caller's client area and the
// screen.
void TQuickHelp::Place() {
  POINT cursor;
  GetCursorPos(&cursor);
  const int w = text_width_ + 2 * kHelpMargin;
  const int h = layout_.height + 2 * kHelpMargin;
  RECT r{cursor.x - w / 2, cursor.y - h / 2, 0, 0};
  r.right = r.left + w;
  r.bottom = r.top + h;
  if (caller_ != 0 && IsWindow(caller_)) {
    RECT client;
    GetClientRect(caller_, &client);
    POINT origin{0, 0};
    ClientToScreen(caller_, &origin);
    MoveInto(r, RECT{origin.x, origin.y, origin.x + client.width(), origin.y + client.height()});
  }
  // The screen comes last, so it overrules the client area when the caller lies partly off the
  // screen.
  MoveInto(r, RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  Attr.X = r.left;
  Attr.Y = r.top;
  Attr.W = w;
  Attr.H = h;
}

bool TQuickHelp::Open() {
  if (text_.empty()) return false;
  ChooseLayout();
  Place();
  // Read before the popup is created and shown, as showing it can move the focus; CloseHelp gives
  // the focus back to this window.
  had_focus_ = GetFocus();
  if (!Create()) return false;
  Show(SW_SHOWNORMAL);
  UpdateWindow(HWindow);
  // With the capture, button messages arrive here even when the cursor is outside the popup, so a
  // click elsewhere closes it too.
  SetCapture(HWindow);
  return true;
}

void TQuickHelp::CloseHelp() {
  if (HWindow == 0) return;
  if (GetCapture() == HWindow) ReleaseCapture();
  Destroy();
  // The window that had the focus may have been destroyed while the popup was up.
  if (had_focus_ != 0 && IsWindow(had_focus_)) SetFocus(had_focus_);
}

// A raised grey face; inside it the rounded green box and the text.
void TQuickHelp::Paint(TMessage&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(HWindow, &ps);
  if (dc == 0) return;
  RECT r;
  GetClientRect(HWindow, &r);
  FillRect(dc, &r, GetStockObject(LTGRAY_BRUSH));
  DrawEdge3D(dc, r, true);
  HBRUSH green = CreateSolidBrush(kHelpBoxColour);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ old_brush = SelectObject(dc, green);
  RoundRect(dc, r.left + kHelpBoxInset, r.top + kHelpBoxInset, r.right - kHelpBoxInset,
            r.bottom - kHelpBoxInset, kHelpBoxCorner, kHelpBoxCorner);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kColorBlack);
  HGDIOBJ old_font = SelectObject(dc, fonts_.Get(HelpFont::Normal));
  for (const HelpPiece& p : layout_.pieces) {
    // The font returned here is ignored: old_font already holds the DC's own, which must be
    // restored before EndPaint.
    SelectObject(dc, fonts_.Get(p.font));
    TextOut(dc, kHelpTextInset + p.x, kHelpTextInset + p.y, p.text);
  }
  SelectObject(dc, old_font);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(green);
  EndPaint(HWindow, &ps);
}

TQuickHelp* ShowQuickHelp(HWND caller, UINT text_id, HINSTANCE module, const char* title) {
  CloseQuickHelp();
  // Deleting comes after closing, since CloseHelp still needs the object. The handlers that close
  // the popup run inside that object, so they leave the deletion to this point.
  delete g_popup;
  g_popup = new TQuickHelp(caller, text_id, module, title);
  if (!g_popup->Open()) {
    delete g_popup;
    g_popup = nullptr;
  }
  return g_popup;
}

// g_popup may point to an object whose window is already closed, hence the test of HWindow.
TQuickHelp* OpenQuickHelp() { return g_popup != nullptr && g_popup->HWindow != 0 ? g_popup : nullptr; }

void CloseQuickHelp() {
  if (g_popup != nullptr) g_popup->CloseHelp();
}

}  // namespace vez

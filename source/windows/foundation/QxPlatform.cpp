/*
 * Thin helpers over Win32 and framework calls for grid-style controls: drawing cell text, button
 * edges and dots, combo buttons, themed buttons and focus frames on a TCanvas, window-style and
 * child checks, owner-form lookup, posting synthetic key and mouse-up messages, theme and comctl32
 * version checks, and small integer helpers. The functions share no state and may be called in any
 * order. The drawing functions work on the canvas's DC: qxDrawFocusFrame restores what it changes,
 * while qxDrawCellText leaves the DC in transparent background mode.
 */
#include "source/windows/foundation/QxPlatform.h"

#include <algorithm>
#include <array>

#include "platform/core/DynLib.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/Forms.h"

namespace {

// Pressed looks are not flattened while the control is painted into a copy (csPaintCopy).
bool PaintingCopy(TControlState State) { return State.Contains(TControlStateItem::csPaintCopy); }

// The canvas selects its font lazily; a measurement realises it in the DC
// before raw DrawText calls.
void RealiseFont(TCanvas* Canvas) { Canvas->TextExtent(String()); }

}  // namespace

// ---- Drawing ----------------------------------------------------------------------------------

bool qxFitsOneLine(HDC DC, const TRect& Rect, UINT Format) {
  // A blank always takes one line, so its measured height is the font's
  // line height (with the external leading when the format asks for it),
  // read from the metrics rather than by shaping the blank on every cell.
  TEXTMETRICW tm{};
  GetTextMetricsW(DC, &tm);
  const Integer line = tm.tmHeight + ((Format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  // True when one line plus two border heights plus 3 pixels fills the rectangle; for example
  // tmHeight 16 and a 1-pixel border give 21, so a 20-pixel-high rectangle counts as one line.
  return line + 2 * GetSystemMetrics(SM_CYBORDER) + 3 >= Rect.Bottom - Rect.Top;
}

void qxDrawCellText(TCanvas* Canvas, const TRect& Rect, Integer LeftMargin, Integer TopMargin, const String& Text,
                    Integer Alignment, Integer Flags) {
  const Integer w = Rect.Right - Rect.Left;
  const Integer h = Rect.Bottom - Rect.Top;
  TRect tr;
  // Builds the text rectangle relative to the cell, then moves it into place. Case 1 (DT_RIGHT)
  // stops 2 pixels short of the right edge. Case 2 (DT_CENTER) uses a left inset of 2 when
  // LeftMargin is above 3 and 0 otherwise. The bottom always loses one pixel.
  switch (Alignment) {
    case 1: tr = TRect{LeftMargin, TopMargin, w - 2, h - 1}; break;
    case 2: tr = TRect{LeftMargin > 3 ? 2 : 0, TopMargin, w, h - 1}; break;
    default: tr = TRect{LeftMargin, TopMargin, w, h - 1}; break;
  }
  OffsetRect(&tr, Rect.Left, Rect.Top);

  Canvas->Refresh();
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  // Without qxdtKeepBackground the whole cell, not just the text rectangle, is filled with the
  // current brush.
  if (!(Flags & qxdtKeepBackground)) Canvas->FillRect(Rect);
  RealiseFont(Canvas);
  HDC dc = Canvas->Handle();
  // Transparent mode keeps DrawText from painting its own background over the fill; the mode stays
  // set on the DC after return.
  SetBkMode(dc, TRANSPARENT);

  static constexpr std::array<UINT, 3> kAlign{DT_LEFT, DT_RIGHT, DT_CENTER};
  // An Alignment outside 0..2 falls back to DT_LEFT.
  UINT format = kAlign[static_cast<std::size_t>(Alignment >= 0 && Alignment <= 2 ? Alignment : 0)] |
                DT_NOPREFIX | DT_EXPANDTABS;
  if (Flags & qxdtShowPrefix) format &= ~DT_NOPREFIX;
  if (Flags & qxdtWordWrap) format |= DT_WORDBREAK;
  // DT_VCENTER only takes effect together with DT_SINGLELINE.
  if (Flags & qxdtVCenter) format |= DT_VCENTER | DT_SINGLELINE;
  // Only a word-wrapping format has anything to lose (the measuring shapes
  // text, on every cell of a grid).
  if ((format & DT_WORDBREAK) && ((Flags & qxdtEndEllipsis) || qxFitsOneLine(dc, tr, format))) format &= ~DT_WORDBREAK;
  if (Flags & qxdtEndEllipsis) format |= DT_END_ELLIPSIS;
  RECT r = tr;
  // A length of -1 makes DrawText read the text up to its terminating null.
  DrawText(dc, Text.c_str(), -1, &r, format);
}

void qxDrawButtonEdge(TCanvas* Canvas, const TRect& Rect, TButtonState State, bool NoEdge, bool NoFill,
                      TControlState PaintState) {
  HDC dc = Canvas->Handle();
  const bool down = State == TButtonState::bsDown;
  if (!NoEdge) {
    UINT flags = BF_RECT;
    if (down && !PaintingCopy(PaintState)) flags |= BF_FLAT;
    if (!NoFill) flags |= BF_MIDDLE;
    RECT r = Rect;
    DrawEdge(dc, &r, EDGE_RAISED, flags);
  }
  const Integer width = Rect.Right - Rect.Left;
  const Integer height = Rect.Bottom - Rect.Top;
  // The three dots are squares of side width/8, rounded, at least 1, spaced two sides apart around
  // the centre. For example, a 23-pixel-wide button gives side 3 and offsets -6, 0 and 6. A raised
  // button draws them one pixel up and left, so pressing appears to push them down.
  const Integer side = std::max(1, (width + 1) / 8);
  const Integer shift = down ? 0 : 1;
  const Integer x = Rect.Left + width / 2 - shift;
  const Integer y = Rect.Top + (height + 1) / 2 - shift;
  for (Integer dx : {-2 * side, 0, 2 * side}) PatBlt(dc, x + dx, y, side, side, BLACKNESS);
}

void qxDrawComboButton(TCanvas* Canvas, const TRect& Rect, bool Pressed, bool Enabled, TControlState PaintState) {
  UINT state = DFCS_SCROLLCOMBOBOX;
  if (!Enabled) state |= DFCS_INACTIVE;
  else if (Pressed && !PaintingCopy(PaintState)) state |= DFCS_PUSHED | DFCS_FLAT;
  RECT r = Rect;
  DrawFrameControl(Canvas->Handle(), &r, DFC_SCROLL, state);
}

void qxDrawThemedElement(bool Pressed, bool Hot, const TRect& Rect, TCanvas* Canvas) {
  const TThemedButton part = Pressed ? TThemedButton::tbPushButtonPressed
                             : Hot   ? TThemedButton::tbPushButtonHot
                                     : TThemedButton::tbPushButtonNormal;
  TRect r = Rect;
  InflateRect(&r, 3, 3);
  ThemeServices()->DrawElement(Canvas->Handle(), ThemeServices()->GetElementDetails(part), r);
}

void qxDrawFocusFrame(TCanvas* Canvas, const TRect& Rect) {
  const TBrushStyle oldStyle = Canvas->Brush()->Style();
  const TColor oldPen = Canvas->Pen()->Color();
  HDC dc = Canvas->Handle();
  const COLORREF oldText = GetTextColor(dc);
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  Canvas->Pen()->SetColor(clHighlight);
  Canvas->Rectangle(Rect);
  TRect focus = Rect;
  // On a right-to-left canvas the left and right edges are swapped before the focus rectangle is
  // drawn.
  if (Canvas->CanvasOrientation() == TCanvasOrientation::coRightToLeft) std::swap(focus.Left, focus.Right);
  SetTextColor(dc, ColorToRGB(clHighlight));
  Canvas->DrawFocusRect(focus);
  // Restores the text colour, brush style and pen colour that were changed for the frame.
  SetTextColor(dc, oldText);
  Canvas->Brush()->SetStyle(oldStyle);
  Canvas->Pen()->SetColor(oldPen);
}

Integer qxRectWidth(const TRect& Rect) { return Rect.Right - Rect.Left; }
Integer qxRectHeight(const TRect& Rect) { return Rect.Bottom - Rect.Top; }

// ---- Windows, keys and owners ---------------------------------------------------------------

void qxClearClipChildren(TWinControl* Control) {
  HWND wnd = Control->Handle();
  // Clears WS_CLIPCHILDREN, so painting the parent also covers the areas of its child windows.
  SetWindowLong(wnd, GWL_STYLE, GetWindowLong(wnd, GWL_STYLE) & ~static_cast<LONG>(WS_CLIPCHILDREN));
}

bool qxHasChildOutsideClient(TWinControl* Control) {
  if (!Control) return false;
  const TRect client = Control->ClientRect();
  for (Integer i = 0; i < Control->ControlCount(); ++i) {
    auto* child = DynCast<TWinControl>(Control->Controls(i));
    if (!child || !child->HandleAllocated() || !IsWindowVisible(child->Handle())) continue;
    // Only each visible child's top-left corner is tested; PtInRect excludes the right and bottom
    // edges, so a child starting exactly at the client width counts as outside.
    if (!PtInRect(&client, TPoint{child->Left(), child->Top()})) return true;
  }
  return false;
}

bool qxIsDesigning(TControl* Control) {
  TComponent* subject = GetParentForm(Control);
  if (!subject) subject = Control;
  // A control with no parent form is checked for csDesigning itself.
  return subject->ComponentState().Contains(TComponentStateItem::csDesigning);
}

TCustomForm* qxOwnerForm(TComponent* Component) {
  // Walks the Owner chain, not the Parent chain, and returns the first form met, or null.
  for (TComponent* c = Component; c; c = c->Owner())
    if (auto* form = DynCast<TCustomForm>(c)) return form;
  return nullptr;
}

TCustomForm* qxOwnerFormOrFrame(TComponent* Component) { return qxOwnerForm(Component); }

void qxPostKeyWithShift(HWND Wnd, Word Key, Word ExtraKey) {
  std::array<BYTE, 256> saved{};
  GetKeyboardState(saved.data());
  std::array<BYTE, 256> faked = saved;
  // 0x81 sets both the pressed bit (high) and the toggled bit (low) for the extra key and the key
  // itself.
  faked[ExtraKey & 0xFF] = 0x81;
  faked[Key & 0xFF] = 0x81;
  SetKeyboardState(faked.data());
  // An lParam of 1 is a repeat count of one with no scan code or flags.
  PostMessage(Wnd, WM_KEYDOWN, Key, 1);
  PostMessage(Wnd, WM_KEYUP, Key, 1);
  SetKeyboardState(saved.data());
}

void qxPostLButtonUp() {
  TForm* form = Screen ? Screen->ActiveForm() : nullptr;
  if (!form) return;
  auto buttonDown = [](TControl* c) { return c->ControlState().Contains(TControlStateItem::csLButtonDown); };
  // The active form is checked first, then only its direct windowed children; the first one
  // holding the left button gets the single WM_LBUTTONUP.
  if (buttonDown(form)) {
    PostMessage(form->Handle(), WM_LBUTTONUP, 0, 0);
    return;
  }
  for (Integer i = 0; i < form->ControlCount(); ++i) {
    auto* child = DynCast<TWinControl>(form->Controls(i));
    if (child && buttonDown(child)) {
      PostMessage(child->Handle(), WM_LBUTTONUP, 0, 0);
      return;
    }
  }
}

// Virtual-key codes: 8 Backspace, 32 Space, 46 Delete, 48..111 digits, letters and numpad keys,
// and everything above 145 (Scroll Lock).
bool qxIsTypingKey(Word Key) { return Key == 8 || Key == 32 || Key == 46 || (Key >= 48 && Key <= 111) || Key > 145; }

void qxGetWorkArea(TRect& Rect) { SystemParametersInfo(SPI_GETWORKAREA, 0, &Rect, 0); }

// ---- Themes and versions ----------------------------------------------------------------------

bool qxThemesActive(TControl* Control) {
  const bool enabled = ThemeServices()->ThemesEnabled();
  TControl* c = Control;
  // Looks at the control and at most two parents for a DisableThemes property; the nearest one
  // found decides, and a nonzero value turns themes off.
  for (int level = 0; level < 3 && c; ++level, c = c->Parent()) {
    PPropInfo p = GetPropInfo(c, u"DisableThemes");
    if (p) return enabled && GetOrdProp(c, p) == 0;
  }
  return enabled;
}

bool qxIsVistaOrLater() {
  const DWORD major = SystemProfile().MajorVersion;
  // For major version 5 the answer depends on whether kernel32 exports GetLocaleInfoEx.
  if (major > 5) return true;
  if (major < 5) return false;
  HMODULE kernel = GetModuleHandle(u"kernel32");
  return kernel && GetProcAddress(kernel, u"GetLocaleInfoEx") != nullptr;
}

// comctl32's file version from the system profile; false when it has none.
static bool ComCtlVersion(DWORD& Major, DWORD& Minor) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(u"comctl32.dll", &handle);
  if (size == 0) return false;
  std::vector<Byte> block(size);
  if (!GetFileVersionInfo(u"comctl32.dll", handle, size, block.data())) return false;
  void* info = nullptr;
  UINT len = 0;
  if (!VerQueryValue(block.data(), u"\\", &info, &len) || !info) return false;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(info);
  // The high word of dwFileVersionMS is the major version and the low word is the minor.
  Major = fixed->dwFileVersionMS >> 16;
  Minor = fixed->dwFileVersionMS & 0xFFFF;
  return true;
}

bool qxIsComCtl582OrLater() {
  if (!qxIsVistaOrLater()) return false;
  DWORD major = 0, minor = 0;
  if (!ComCtlVersion(major, minor)) return false;
  // Requires 5.82 or later, or any 6.x; false also when qxIsVistaOrLater is false.
  return (major == 5 && minor > 81) || major >= 6;
}

bool qxIsComCtl471OrLater() {
  DWORD major = 0, minor = 0;
  if (!ComCtlVersion(major, minor)) return false;
  return (major == 4 && minor >= 71) || major >= 5;
}

// ---- Integers ------------------------------------------------------------------------------------

Integer qxMin(Integer A, Integer B) { return A < B ? A : B; }
Integer qxMax(Integer A, Integer B) { return A > B ? A : B; }
Integer qxClamp(Integer Value, Integer Low, Integer High) {
  if (Value < Low) return Low;
  if (Value > High) return High;
  return Value;
}
// Scales from the 96-PPI base with integer division, for example 10 at 144 PPI gives 15, and the
// result truncates toward zero.
Integer qxScaleByPPI(Integer Value, Integer PixelsPerInch) { return Value * PixelsPerInch / 96; }
// Tests bit 7 only.
bool qxHighBit(Integer Value) { return (Value & 0x80) != 0; }

/*
 * Measures and draws text for the standard controls. TMeasureDC lends one memory DC shared by the
 * whole process, with a font selected while it lives. TCharWidths caches one font's metrics and
 * per-unit widths, measures them through TMeasureDC on demand, and drops them on SetFont.
 * TItemCanvas binds a control's canvas to an owner-drawn item's DC and undoes that on destruction.
 * NotifyTarget chooses the window that gets a child's colour requests and WM_COMMAND
 * notifications.
 */
#include "platform/ui/edits/TextMeasure.h"

#include <algorithm>

#include "platform/core/Utf16.h"
#include "platform/graphics/TextLineHeight.h"
#include "platform/ui/Controls.h"
#include "platform/ui/winsys/WindowCore.h"

namespace ui {

// The old font is saved before anything else and the canvas is locked before it takes the DC; the
// destructor undoes these steps in reverse. A selected item overrides the brush and font colours,
// and the DC gets whichever colours the canvas ends with.
TItemCanvas::TItemCanvas(TControlCanvas* canvas, TControl* control, HDC dc, bool selected) : canvas_(canvas), dc_(dc) {
  oldFont_ = SelectObject(dc, ControlFont(control));
  canvas_->Lock();
  canvas_->SetHandle(dc);
  canvas_->SetFont(control->Font());
  canvas_->Brush()->SetStyle(TBrushStyle::bsSolid);
  canvas_->Brush()->SetColor(control->Color());
  if (selected) {
    canvas_->Brush()->SetColor(clHighlight);
    canvas_->Font()->SetColor(clHighlightText);
  }
  SetBkColor(dc, ColorToRGB(canvas_->Brush()->Color()));
  SetTextColor(dc, ColorToRGB(canvas_->Font()->Color()));
}

TItemCanvas::~TItemCanvas() {
  canvas_->SetHandle(nullptr);
  canvas_->Unlock();
  SelectObject(dc_, oldFont_);
}

void TCharWidths::SetFont(HFONT font) {
  // Measured again even for the same handle: a freed font's handle value
  // may come back for another font.
  font_ = font;
  metrics_ = false;
  widths_.clear();
}

// Runs once per font. If GetTextMetricsW fails, or gives a height or width of zero or less, the
// values 13 and 6 are used instead.
void TCharWidths::Metrics() {
  if (metrics_) return;
  TMeasureDC m(font_ ? font_ : DefaultControlFont());
  TEXTMETRICW tm;
  if (GetTextMetricsW(m.DC(), &tm)) {
    height_ = tm.tmHeight;
    ave_ = tm.tmAveCharWidth;
  } else {
    height_ = 13;
    ave_ = 6;
  }
  if (height_ <= 0) height_ = 13;
  if (ave_ <= 0) ave_ = 6;
  // Resetting line_ here makes LineHeight measure again after SetFont, which clears metrics_.
  line_ = 0;
  metrics_ = true;
}

// Measured on first need: only lists ask, and the fallback face's tables
// are read for it.
Integer TCharWidths::LineHeight() {
  Metrics();
  if (line_ == 0) {
    TMeasureDC m(font_ ? font_ : DefaultControlFont());
    // For example, a height of 13 with a GetFontLineHeight of 15 gives 15; a GetFontLineHeight of
    // 12 gives 13.
    line_ = std::max<Integer>(height_, GetFontLineHeight(m.DC()));
  }
  return line_;
}

Integer TCharWidths::Height() {
  Metrics();
  return height_;
}

Integer TCharWidths::AveWidth() {
  Metrics();
  return ave_;
}

// A pair is measured on every call and is not cached, because the cache is keyed by single units.
// A high surrogate whose next unit is not a low one is measured and cached alone.
Integer TCharWidths::Width(Char c, Char next) {
  if (IsLowSurrogate(c)) return 0;
  if (IsHighSurrogate(c) && IsLowSurrogate(next)) {
    TMeasureDC m(font_ ? font_ : DefaultControlFont());
    Char pair[2] = {c, next};
    SIZE sz{};
    GetTextExtentPoint32W(m.DC(), pair, 2, &sz);
    return sz.cx;
  }
  auto it = widths_.find(c);
  if (it != widths_.end()) return it->second;
  TMeasureDC m(font_ ? font_ : DefaultControlFont());
  SIZE sz{};
  GetTextExtentPoint32W(m.DC(), &c, 1, &sz);
  widths_.emplace(c, sz.cx);
  return sz.cx;
}

Integer TCharWidths::TextWidth(StringView s) {
  Integer w = 0;
  // The last unit is passed 0 as its next unit. For s = {high, low}, Width(high, low) measures the
  // pair and Width(low, 0) adds 0.
  for (std::size_t i = 0; i < s.size(); ++i) w += Width(s[i], i + 1 < s.size() ? s[i + 1] : 0);
  return w;
}

// The static DC is created by the first construction and never deleted, so every TMeasureDC
// selects its font into the same DC. Instances that overlap must end in reverse order for each
// destructor to restore the right object.
TMeasureDC::TMeasureDC(HFONT font) {
  static HDC shared = CreateCompatibleDC(nullptr);
  dc_ = shared;
  old_ = SelectObject(dc_, font ? font : DefaultControlFont());
}

TMeasureDC::~TMeasureDC() {
  // The restore is skipped when the selection returned null or HGDI_ERROR.
  if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
}

HWND NotifyTarget(HWND wnd) {
  // MadeUnder is used only while both this window and MadeUnder are alive.
  if (const TWindow* w = GetAlive(wnd); w && w->MadeUnder && GetAlive(w->MadeUnder)) return w->MadeUnder;
  HWND parent = GetParent(wnd);
  // Without a system parent, the framework parent's window is used, but only if its handle exists.
  // Otherwise the result is null.
  if (!parent) {
    if (TWinControl* c = FindControl(wnd); c && c->Parent() && c->Parent()->HandleAllocated())
      parent = c->Parent()->Handle();
  }
  return parent;
}

HBRUSH ControlColors(HWND wnd, UINT msg, HDC dc) {
  HWND parent = NotifyTarget(wnd);
  LRESULT r = 0;
  // A zero answer from the parent, or no parent at all, leaves the choice to DefWindowProcW.
  if (parent) r = SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(wnd));
  if (!r) r = DefWindowProcW(wnd, msg, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(wnd));
  return reinterpret_cast<HBRUSH>(r);
}

void NotifyParent(HWND wnd, Word code) {
  HWND parent = NotifyTarget(wnd);
  if (!parent) return;
  // The control id goes in the low word of wParam and the code in the high word. Nothing is sent
  // when there is no target.
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<Word>(GetDlgCtrlID(wnd)), code), static_cast<LPARAM>(wnd));
}

}  // namespace ui

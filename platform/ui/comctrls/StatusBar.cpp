// The status bar: panels as a collection, laid out left to right with the
// last one reaching the right edge, or one simple panel; the sizing grip in
// the bottom-right corner of a sizeable form's bar.
#include <algorithm>

#include "platform/core/TypInfo.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/common/ControlText.h"

namespace {

// The room above the panels, the gap between two panels and the text's
// distance from its frame.
constexpr Integer kTopMargin = 2;
// kPanelGap is taken off the right edge of every panel except the last in PanelRect, and kTextPad
// is taken off both sides of the text rect in PaintPanel.
constexpr Integer kPanelGap = 2;
constexpr Integer kTextPad = 3;

// Maps the panel's alignment to DrawText's horizontal flag; taLeftJustify and any other value fall
// through to DT_LEFT.
UINT AlignmentFormat(TAlignment a) {
  switch (a) {
    case TAlignment::taRightJustify: return DT_RIGHT;
    case TAlignment::taCenter: return DT_CENTER;
    default: return DT_LEFT;
  }
}

}  // namespace

// ---- TStatusPanel ------------------------------------------------------------------------

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}

// The four fields are copied directly rather than through the setters, so a single Changed(false)
// follows the whole copy; any source that is not a TStatusPanel goes to the base class's Assign.
void TStatusPanel::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TStatusPanel>(Source)) {
    text_ = s->text_;
    width_ = s->width_;
    bevel_ = s->bevel_;
    alignment_ = s->alignment_;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(Source);
}

void TStatusPanel::SetText(const String& V) {
  if (V == text_) return;
  text_ = V;
  Changed(false);
}

void TStatusPanel::SetWidth(Integer V) {
  // Negative widths are stored as 0, e.g. SetWidth(-5) keeps 0; a zero-width panel that is not the
  // last gets an empty rect in PanelRect and is not drawn.
  V = std::max<Integer>(V, 0);
  if (V == width_) return;
  width_ = V;
  // Width is the only panel setter that passes true to Changed.
  Changed(true);
}

void TStatusPanel::SetBevel(TStatusPanelBevel V) {
  if (V == bevel_) return;
  bevel_ = V;
  Changed(false);
}

void TStatusPanel::SetAlignment(TAlignment V) {
  if (V == alignment_) return;
  alignment_ = V;
  Changed(false);
}

// A panel with no text shows the base class's display name instead.
String TStatusPanel::GetDisplayName() { return text_.empty() ? TCollectionItem::GetDisplayName() : text_; }

// ---- TStatusPanels -----------------------------------------------------------------------

TStatusPanels::TStatusPanels(TStatusBar* StatusBar) : TCollection(TStatusPanel::StaticClass()), statusBar_(StatusBar) {}

// The owner is the bar, so the collection's owner chain leads back to the control that displays
// it.
TPersistent* TStatusPanels::GetOwner() { return statusBar_; }

// Any change to any panel repaints the whole bar; the item argument is ignored, and nothing
// happens when no bar is attached.
void TStatusPanels::Update(TCollectionItem*) {
  if (statusBar_) statusBar_->Invalidate();
}

// ---- TStatusBar --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TStatusBar)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor)
END_MESSAGE_MAP

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
  // The bar owns the collection and frees it in its destructor.
  panels_ = new TStatusPanels(this);
  // Paint fills the whole client area itself, so the control is marked opaque.
  controlStyle_ += TControlStyleItem::csOpaque;
  SetBounds(Left(), Top(), 185, 19);
  SetAlign(TAlign::alBottom);
}

TStatusBar::~TStatusBar() {
  delete panels_;
  panels_ = nullptr;
}

void TStatusBar::SetSimplePanel(bool V) {
  if (V == simplePanel_) return;
  simplePanel_ = V;
  Invalidate();
}

void TStatusBar::SetSimpleText(const String& V) {
  if (V == simpleText_) return;
  simpleText_ = V;
  // The simple text only shows in simple mode, so changing it in panel mode needs no repaint.
  if (simplePanel_) Invalidate();
}

void TStatusBar::SetSizeGrip(bool V) {
  if (V == sizeGrip_) return;
  sizeGrip_ = V;
  Invalidate();
}

// Panel text is drawn with the enabled state, so enabling or disabling must repaint.
void TStatusBar::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TStatusBar::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

// A grip shows only when SizeGrip is on, the bar's direct parent is a form, and that form has a
// sizeable border; a bar placed on a panel inside a form gets none.
bool TStatusBar::GripShown() {
  if (!sizeGrip_) return false;
  auto* form = DynCast<TCustomForm>(Parent());
  if (!form) return false;
  const TFormBorderStyle b = form->BorderStyle();
  return b == TFormBorderStyle::bsSizeable || b == TFormBorderStyle::bsSizeToolWin;
}

TRect TStatusBar::SizeGripRect() {
  if (!GripShown()) return TRect{};
  // The grip's side is the vertical scroll bar width, capped by the bar's height below the top
  // margin and never negative: at height 19 with a 17-pixel scroll bar the side is 17, at height
  // 10 it is 8.
  const Integer side = std::max<Integer>(0, std::min(height_ - kTopMargin, GetSystemMetrics(SM_CXVSCROLL)));
  return TRect{width_ - side, height_ - side, width_, height_};
}

void TStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const TRect grip = SizeGripRect();
  const TPoint at{X, Y};
  // When no grip shows, SizeGripRect is empty and PtInRect fails, so only a left click inside a
  // visible grip goes on.
  if (Button != TMouseButton::mbLeft || !PtInRect(&grip, at)) return;
  // The form's own sizing loop takes the drag from here, as from its corner.
  HWND form = Parent()->Handle();
  // WM_NCLBUTTONDOWN takes its point in screen coordinates, hence the conversion.
  const TPoint screen = ClientToScreen(at);
  // Any mouse capture the control holds is released so the form's sizing loop gets the mouse.
  ReleaseCapture();
  SendMessageW(form, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, PointToLParam(screen));
}

// Over the grip the diagonal sizing cursor is set and Result 1 stops further cursor handling;
// elsewhere the inherited handling chooses the cursor.
void TStatusBar::WMSetCursor(TWMSetCursor& Message) {
  const TRect grip = SizeGripRect();
  TPoint p;
  GetCursorPos(&p);
  const TPoint at = ScreenToClient(p);
  if (Screen && Message.CursorWnd() == Handle() && Message.HitTest() == HTCLIENT && PtInRect(&grip, at)) {
    ::SetCursor(Screen->Cursors(crSizeNWSE));
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

// A panel starts at the sum of the widths of all panels before it; a panel that is not the last
// ends kPanelGap short of its width, the last reaches the right edge whatever its Width; simple
// mode or a bad index gives an empty rect.
TRect TStatusBar::PanelRect(Integer Index) {
  if (simplePanel_ || Index < 0 || Index >= panels_->Count()) return TRect{};
  Integer x = 0;
  for (Integer i = 0; i < Index; ++i) x += panels_->Items(i)->Width();
  const bool last = Index == panels_->Count() - 1;
  Integer right = last ? width_ : x + panels_->Items(Index)->Width() - kPanelGap;
  right = std::min(right, width_);
  // Worked example: widths 50, 80, 50 on a 300-pixel bar give panel 1 from 50 to 128 and panel 2
  // from 130 to 300; a panel starting at or past the right edge, or with no width left, gets an
  // empty rect.
  if (right <= x || x >= width_) return TRect{};
  return TRect{x, kTopMargin, right, height_};
}

void TStatusBar::PaintPanel(HDC dc, const TRect& r, const String& text, TStatusPanelBevel bevel, TAlignment alignment) {
  // Empty rects, as PanelRect returns for hidden panels, draw nothing.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  RECT rr = r;
  // pbLowered draws a sunken outer edge, pbRaised a raised inner one, pbNone no frame.
  if (bevel != TStatusPanelBevel::pbNone)
    DrawEdge(dc, &rr, bevel == TStatusPanelBevel::pbLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  if (text.empty()) return;
  // The text stays kTextPad inside the frame on each side and one pixel inside at top and bottom.
  const TRect t{r.Left + kTextPad, r.Top + 1, r.Right - kTextPad, r.Bottom - 1};
  if (t.Right <= t.Left) return;
  // Long text is cut with an ellipsis, "&" is shown as itself, and a disabled bar draws its text
  // in the disabled style.
  ui::DrawStateText(dc, text, t,
                    DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | AlignmentFormat(alignment), enabled_,
                    ColorToRGB(font_->Color()));
}

// Order: background, panels, then the grip last so it lies over the right end of the last panel;
// the font is selected only for the text and restored before the grip.
void TStatusBar::Paint() {
  HDC dc = PaintDC();
  if (!dc) return;
  {
    HBRUSH b = CreateSolidBrush(ColorToRGB(color_));
    RECT all{0, 0, width_, height_};
    FillRect(dc, &all, b);
    DeleteObject(b);
  }
  HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
  SetBkMode(dc, TRANSPARENT);
  if (simplePanel_) {
    // The simple panel spans the whole width below the top margin, with no frame and left-aligned
    // text.
    PaintPanel(dc, TRect{0, kTopMargin, width_, height_}, simpleText_, TStatusPanelBevel::pbNone,
               TAlignment::taLeftJustify);
  } else {
    for (Integer i = 0, n = panels_->Count(); i < n; ++i) {
      TStatusPanel* p = panels_->Items(i);
      // A panel whose rect is empty is skipped inside PaintPanel.
      PaintPanel(dc, PanelRect(i), p->Text(), p->Bevel(), p->Alignment());
    }
  }
  SelectObject(dc, old);
  TRect grip = SizeGripRect();
  // An empty grip rect means the grip is not shown.
  if (grip.Right > grip.Left) {
    RECT g = grip;
    DrawFrameControl(dc, &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
}

// ---- Registration ----------------------------------------------------------------------

namespace {

void PublishStatusPanel(TClassInfo& ci) {
  TClassBuilder<TStatusPanel> b(ci);
  b.Property(u"Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(TAlignment::taLeftJustify);
  b.Property(u"Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel).Default(TStatusPanelBevel::pbLowered);
  b.Property(u"Text", &TStatusPanel::Text, &TStatusPanel::SetText);
  b.Property(u"Width", &TStatusPanel::Width, &TStatusPanel::SetWidth).Default(50);
}

// Free functions adapt the Panels accessors to the getter and setter shape the property builder
// takes.
TStatusPanels* GetPanels(TStatusBar* s) { return s->Panels(); }
void SetPanels(TStatusBar* s, TStatusPanels* v) { s->SetPanels(v); }

void PublishStatusBar(TClassInfo& ci) {
  TClassBuilder<TStatusBar> b(ci);
  b.Property(u"Panels", &GetPanels, &SetPanels);
  b.Property(u"SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
  b.Property(u"SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
  b.Property(u"SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
}

}  // namespace

IMPLEMENT_ENUM_INFO(TStatusPanelBevel, u"pbNone", u"pbLowered", u"pbRaised")
IMPLEMENT_COLLECTION_ITEM(TStatusPanel, TCollectionItem, PublishStatusPanel)
IMPLEMENT_CLASS(TStatusPanels, TCollection)
IMPLEMENT_CLASS_WITH(TStatusBar, TCustomControl, PublishStatusBar)

/*
 * Provides the frame and button-effect settings that edits publish as "Frame" or "EditFrame" and
 * as "ButtonEffects", and the routines that draw those frames and repaint transparent edits
 * through their parents. TqxEditFrame keeps separate border sides, styles and colours for the
 * focused and unfocused states; its setters invalidate, resize or recreate the owning control.
 * Every edge is drawn by DrawFrameEdges, which picks a DrawEdge edge from kEdges by style and
 * turns the side set into DrawEdge flags. Controls are reached through RTTI property names, so any
 * control that exposes those properties works with these routines.
 */
#include "source/windows/foundation/qxframe.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NewStyleControls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"

// Names are listed in enum order; the efsFrame order is also the index order of kEdges.
IMPLEMENT_ENUM_INFO(TqxEditFrameEnabledType, u"efLeftBorder", u"efTopBorder", u"efRightBorder", u"efBottomBorder")
IMPLEMENT_ENUM_INFO(TqxEditFocusStyle, u"efsFrameBox", u"efsFrameSunken", u"efsFrameRaised", u"efsFrameEtched",
                    u"efsFrameBump", u"efsFrameSingle")

static void PublishEditFrame(TClassInfo& ci) {
  using F = TqxEditFrame;
  TClassBuilder<F> b(ci);
  b.Property(u"Enabled", &F::Enabled, &F::SetEnabled).Default(false);
  b.Property(u"Transparent", &F::Transparent, &F::SetTransparent).Default(false);
  b.Property(u"AutoSizeHeightAdjust", &F::AutoSizeHeightAdjust, &F::SetAutoSizeHeightAdjust).Default(0);
  b.Property(u"FocusBorders", &F::FocusBorders, &F::SetFocusBorders).Default(qxAllFrameBorders);
  b.Property(u"NonFocusBorders", &F::NonFocusBorders, &F::SetNonFocusBorders)
      .Default(TqxEditFrameEnabledSet{TqxEditFrameEnabledType::efBottomBorder});
  b.Property(u"FocusStyle", &F::FocusStyle, &F::SetFocusStyle).Default(TqxEditFocusStyle::efsFrameBox);
  b.Property(u"NonFocusStyle", &F::NonFocusStyle, &F::SetNonFocusStyle).Default(TqxEditFocusStyle::efsFrameBox);
  b.Property(u"NonFocusTextOffsetX", &F::NonFocusTextOffsetX, &F::SetNonFocusTextOffsetX).Default(0);
  b.Property(u"NonFocusTextOffsetY", &F::NonFocusTextOffsetY, &F::SetNonFocusTextOffsetY).Default(0);
  b.Property(u"NonFocusTransparentFontColor", &F::NonFocusTransparentFontColor, &F::SetNonFocusTransparentFontColor)
      .Type(TypeInfoColor())
      .Default(clNone);
  b.Property(u"NonFocusColor", &F::NonFocusColor, &F::SetNonFocusColor).Type(TypeInfoColor()).Default(clNone);
  b.Property(u"NonFocusFontColor", &F::NonFocusFontColor, &F::SetNonFocusFontColor)
      .Type(TypeInfoColor())
      .Default(clNone);
  b.Property(u"MouseEnterSameAsFocus", &F::MouseEnterSameAsFocus, &F::SetMouseEnterSameAsFocus).Default(false);
}
IMPLEMENT_CLASS_WITH(TqxEditFrame, TPersistent, PublishEditFrame)

static void PublishButtonEffects(TClassInfo& ci) {
  using E = TqxButtonEffects;
  TClassBuilder<E> b(ci);
  b.Property(u"Transparent", &E::Transparent, &E::SetTransparent).Default(false);
  b.Property(u"Flat", &E::Flat, &E::SetFlat).Default(false);
}
IMPLEMENT_CLASS_WITH(TqxButtonEffects, TPersistent, PublishButtonEffects)

namespace {

using Side = TqxEditFrameEnabledType;
using Style = TqxEditFocusStyle;

// DrawEdge's edge and extra flag per style.
struct EdgeOf {
  UINT Edge;
  UINT Extra;
};
// Indexed by the style's ordinal, so rows must stay in enum order. Box and single add BF_MONO for
// flat one-pixel lines.
constexpr EdgeOf kEdges[] = {
    {EDGE_SUNKEN, BF_MONO},      // efsFrameBox
    {EDGE_SUNKEN, 0},            // efsFrameSunken
    {EDGE_RAISED, 0},            // efsFrameRaised
    {EDGE_ETCHED, 0},            // efsFrameEtched
    {EDGE_BUMP, 0},              // efsFrameBump
    {BDR_SUNKENOUTER, BF_MONO},  // efsFrameSingle
};

TObject* ObjectProp(TObject* Obj, StringView Name) {
  PPropInfo p = Obj ? GetPropInfo(Obj, Name) : nullptr;
  // Returns null for a null object, a missing property, or a property that is not of class type.
  return p && p->PropType->Kind == TTypeKind::tkClass ? GetObjectProp(Obj, p) : nullptr;
}

HWND WindowOf(TWinControl* Control) {
  // Returns 0 for a control without a handle, so asking never forces a window to be created.
  return Control && Control->HandleAllocated() ? Control->Handle() : HWND(0);
}

bool IsNamed(TControl* Control, StringView Name) { return qxIsKindOfNamed(Control, Name); }

// The side set and style of the state, and the rectangle shortened on the
// right for a transparent frame without its right side.
void DrawFrameEdges(HDC DC, TRect R, TqxEditFrame* Frame, bool Focused) {
  TqxEditFrameEnabledSet sides = Focused ? Frame->FocusBorders() : Frame->NonFocusBorders();
  Style style = Focused ? Frame->FocusStyle() : Frame->NonFocusStyle();
  // A transparent frame without its right side loses two pixels on the right.
  if (!sides.Contains(Side::efRightBorder) && Frame->Transparent()) R.Right -= 2;
  const EdgeOf& e = kEdges[static_cast<int>(style)];
  // The set's bits line up with BF_LEFT, BF_TOP, BF_RIGHT and BF_BOTTOM: {efBottomBorder} gives 8,
  // which is BF_BOTTOM.
  DrawEdge(DC, &R, e.Edge, static_cast<UINT>(sides.ToInt()) | e.Extra);
}

}  // namespace

// ---- TqxEditFrame ---------------------------------------------------------------------------

TqxEditFrame::TqxEditFrame(TComponent* Owner) : Control(DynCast<TWinControl>(Owner)) {}

void TqxEditFrame::Assign(TPersistent* Source) {
  if (DynCast<TqxEditFrame>(Source)) {
    AssignAll(Source, false);
    return;
  }
  TPersistent::Assign(Source);
}

// With SkipOptimize false and the frame disabled, only Enabled and Transparent are copied. Sides
// and the non-focus style go through setters so the control repaints; the other fields are copied
// directly.
void TqxEditFrame::AssignAll(TPersistent* Source, bool SkipOptimize) {
  auto* s = DynCast<TqxEditFrame>(Source);
  if (!s) return;
  SetEnabled(s->FEnabled);
  SetTransparent(s->FTransparent);
  if (!SkipOptimize && !FEnabled) return;
  FTransparentClearsBackground = s->FTransparentClearsBackground;
  FMouseEnterSameAsFocus = s->FMouseEnterSameAsFocus;
  FAutoSizeHeightAdjust = s->FAutoSizeHeightAdjust;
  SetFocusBorders(s->FFocusBorders);
  SetNonFocusBorders(s->FNonFocusBorders);
  FFocusStyle = s->FFocusStyle;
  SetNonFocusStyle(s->FNonFocusStyle);
  FNonFocusTextOffsetX = s->FNonFocusTextOffsetX;
  FNonFocusTextOffsetY = s->FNonFocusTextOffsetY;
  FNonFocusTransparentFontColor = s->FNonFocusTransparentFontColor;
  FNonFocusColor = s->FNonFocusColor;
  FNonFocusFontColor = s->FNonFocusFontColor;
}

// A frame never applies inside a grid.
bool TqxEditFrame::IsFrameEffective() { return FEnabled && Control && !qxParentIsGrid(Control); }

bool TqxEditFrame::IsSingleBorderStyle(TqxEditFocusStyle Style) {
  return Style == Style::efsFrameBox || Style == Style::efsFrameSingle;
}

void TqxEditFrame::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (!DynCast<TCustomEdit>(Control)) return;
  // Enabling the frame sets the control's BorderStyle property to 0, and auto-sized controls then
  // get their height refitted.
  if (Value) qxSetBorderStyleProp(Control, 0);
  if (qxGetAutoSizeProp(Control)) AdjustHeight();
  Control->Invalidate();
}

void TqxEditFrame::SetTransparent(bool Value) {
  if (FTransparent != Value) {
    // CreateTransparent is read by the edit's CreateParams when the window is recreated.
    CreateTransparent = Value;
    FTransparent = Value;
    if (FTransparent && IsFrameEffective()) RecreateForTransparency();
  }
  // A rich edit with a window is recreated on every call, even when the value did not change.
  if (IsNamed(Control, u"TqxCustomRichEdit") && WindowOf(Control)) Control->Perform(CM_RECREATEWND, 0, 0);
}

void TqxEditFrame::RecreateForTransparency() {
  if (!Control || Control->ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  if (!WindowOf(Control)) return;
  HWND parent = WindowOf(Control->Parent());
  // A recreate happens only when the parent's window clips its children.
  if (parent && (GetWindowLong(parent, GWL_STYLE) & WS_CLIPCHILDREN)) Control->Perform(CM_RECREATEWND, 0, 0);
}

void TqxEditFrame::SetFocusBorders(TqxEditFrameEnabledSet Value) {
  FFocusBorders = Value;
  if (DynCast<TCustomEdit>(Control)) Control->Invalidate();
}

void TqxEditFrame::SetNonFocusBorders(TqxEditFrameEnabledSet Value) {
  FNonFocusBorders = Value;
  if (DynCast<TCustomEdit>(Control)) RefreshControl();
}

void TqxEditFrame::SetNonFocusStyle(TqxEditFocusStyle Value) {
  if (FNonFocusStyle == Value) return;
  FNonFocusStyle = Value;
  if (DynCast<TCustomEdit>(Control)) Control->Invalidate();
}

void TqxEditFrame::GetFrameTextPosition(Integer& Left, Integer& Indent, bool Focused) {
  TqxEditFrameEnabledSet sides = Focused ? FFocusBorders : FNonFocusBorders;
  bool single = IsSingleBorderStyle(Focused ? FFocusStyle : FNonFocusStyle);
  // For example, focused with left and top sides in the sunken style gives Left 3 and Indent 3;
  // the non-focus offsets are added in both states.
  Left = sides.Contains(Side::efLeftBorder) ? (single ? 2 : 3) : 1;
  Indent = 2 + (sides.Contains(Side::efTopBorder) && !single ? 1 : 0);
  Left += FNonFocusTextOffsetX;
  Indent += FNonFocusTextOffsetY;
}

// Only the focused sides and style are used. Box and single styles give Top and Left 2, with box
// trimming one pixel on the right when that side shows. Other styles give Top 3, Left 1 without a
// left side (3 for sunken or bump, 2 otherwise), and trim two pixels on the right.
void TqxEditFrame::GetEditRectForFrame(TRect& Loc) {
  bool left = FFocusBorders.Contains(Side::efLeftBorder);
  if (IsSingleBorderStyle(FFocusStyle)) {
    Loc.Top = 2;
    Loc.Left = 2;
    if (FFocusStyle == Style::efsFrameBox && FFocusBorders.Contains(Side::efRightBorder)) Loc.Right -= 1;
    return;
  }
  Loc.Top = 3;
  bool deep = FFocusStyle == Style::efsFrameSunken || FFocusStyle == Style::efsFrameBump;
  Loc.Left = !left ? 1 : deep ? 3 : 2;
  Loc.Right -= 2;
}

void TqxEditFrame::AdjustHeight() {
  if (!Control) return;
  HDC dc = GetDC(0);
  TEXTMETRICW screen{}, font{};
  GetTextMetrics(dc, &screen);
  HGDIOBJ old = SelectObject(dc, Control->Font()->Handle());
  GetTextMetrics(dc, &font);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  Integer extra;
  if (NewStyleControls()) {
    if (qxGetBorderStyleProp(Control))
      extra = GetSystemMetrics(SM_CYBORDER) * (Control->Ctl3D() ? 8 : 6);
    else
      extra = 6;
    if (FEnabled) extra += FAutoSizeHeightAdjust;
  } else {
    // The height is the font's tmHeight plus extra. With new-style controls, a border, Ctl3D and
    // SM_CYBORDER of 1, extra is 8, so a 13-pixel font gives 21, plus FAutoSizeHeightAdjust when
    // the frame is enabled.
    extra = 4 * GetSystemMetrics(SM_CYBORDER) + qxMin(screen.tmHeight, font.tmHeight) / 4;
  }
  Control->SetHeight(font.tmHeight + extra);
}

void TqxEditFrame::RefreshControl() {
  if (!Control) return;
  HWND parent = WindowOf(Control->Parent());
  // An enabled transparent frame invalidates the parent under its bounds without erasing, so the
  // parent repaints what shows through.
  if (FEnabled && FTransparent) {
    if (parent) {
      TRect r = Control->BoundsRect();
      InvalidateRect(parent, &r, FALSE);
    }
    return;
  }
  Control->Invalidate();
}

void TqxEditFrame::RefreshTransparentText(bool InvalidateBorders, bool UseEditRect, bool Exiting) {
  if (!Control || !Control->Parent()) return;
  TWinControl* parent = Control->Parent();
  bool noLeft = !FNonFocusBorders.Contains(Side::efLeftBorder);
  TRect b = Control->BoundsRect();
  TRect e = Control->ClientRect();
  // Unless borders are included, the rectangle is narrowed to the text area read with EM_GETRECT.
  if (!InvalidateBorders) {
    if (WindowOf(Control)) Control->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&e));
    if (!UseEditRect) {
      InflateRect(&b, -2, -2);
      if (noLeft) b.Left -= 2;
      b.Bottom += 2;
    } else if (!qxGetBorderStyleProp(Control)) {
      InflateRect(&b, -2, -2);
      if (noLeft) b.Left -= 2;
      // A button counts as wide only if ButtonEffects exists and more than eight pixels lie past
      // the text rectangle.
      bool wideButton = TqxButtonEffects::Get(Control) && b.Right - e.Right > 8;
      b.Right = b.Left + e.Right + (wideButton ? 3 : 1);
    }
  }
  if (qxIsParentTransparent(Control)) {
    qxInvalidateTransparentControl(Control, Exiting);
    return;
  }
  // When the parent finds a control at this control's top-left, the parent's area is invalidated,
  // erasing only if TransparentClearsBackground is set.
  if (parent->ControlAtPos(TPoint{Control->Left(), Control->Top()}, true)) {
    if (HWND p = WindowOf(parent)) InvalidateRect(p, &b, FTransparentClearsBackground ? TRUE : FALSE);
    return;
  }
  HWND own = WindowOf(Control);
  if (!own) return;
  // Otherwise the edit's own client area is painted directly in the parent's colour.
  TRect fill = Control->ClientRect();
  if (!InvalidateBorders) {
    fill = e;
    InflateRect(&fill, 1, 1);
    if (noLeft) fill.Left = qxMax(fill.Left - 1, 0);
    // The bottom grows by two only when more than three pixels remain below it.
    if (Control->ClientRect().Bottom - fill.Bottom > 3) fill.Bottom += 2;
  }
  HDC dc = GetDC(own);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(parent->Color()));
  FillRect(dc, &fill, brush);
  DeleteObject(brush);
  ReleaseDC(own, dc);
}

bool TqxEditFrame::NCPaint(bool Focused, bool AlwaysTransparent, HDC DC) {
  // Returns true when the frame does not apply and false once drawing was tried, or when no window
  // exists to draw on.
  if (!IsFrameEffective()) return true;
  HWND own = WindowOf(Control);
  HDC dc = DC;
  if (!dc) {
    if (!own) return false;
    dc = GetWindowDC(own);
  }
  // Check boxes and radio buttons are skipped. Otherwise the two outer one-pixel rings are painted
  // in the control's colour before the edges are drawn.
  if (!IsNamed(Control, u"TqxCheckBox") && !IsNamed(Control, u"TqxRadioButton") &&
      (!FTransparent || (Focused && !AlwaysTransparent))) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(Control->Color()));
    TRect outer{0, 0, Control->Width(), Control->Height()};
    TRect inner{1, 1, Control->Width() - 1, Control->Height() - 1};
    FrameRect(dc, &outer, brush);
    FrameRect(dc, &inner, brush);
    DeleteObject(brush);
  }
  qxDrawEditFrameNonClient(Control, this, dc, Focused);
  // Only a DC this method obtained itself is released.
  if (!DC) ReleaseDC(own, dc);
  return false;
}

TqxEditFrame* TqxEditFrame::Get(TObject* Control) {
  // "Frame" is tried before "EditFrame".
  if (auto* f = DynCast<TqxEditFrame>(ObjectProp(Control, u"Frame"))) return f;
  return DynCast<TqxEditFrame>(ObjectProp(Control, u"EditFrame"));
}

// ---- TqxButtonEffects -----------------------------------------------------------------------

TqxButtonEffects::TqxButtonEffects(TComponent* Owner, TControl* AButton) : Control(Owner), Button(AButton) {}

void TqxButtonEffects::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TqxButtonEffects>(Source)) {
    SetFlat(s->FFlat);
    SetTransparent(s->FTransparent);
    return;
  }
  TPersistent::Assign(Source);
}

void TqxButtonEffects::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  if (!Button) return;
  // The button gets Transparent and Flat both set to Flat or Transparent.
  qxSetBoolPropByName(Button, u"Transparent", FFlat || FTransparent);
  qxSetBoolPropByName(Button, u"Flat", FFlat || FTransparent);
  Refresh();
  Button->Invalidate();
}

void TqxButtonEffects::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  if (!Button) return;
  qxSetBoolPropByName(Button, u"Flat", FFlat || FTransparent);
  Refresh();
  Button->Invalidate();
}

TqxButtonEffects* TqxButtonEffects::Get(TObject* Control) {
  return DynCast<TqxButtonEffects>(ObjectProp(Control, u"ButtonEffects"));
}

// ---- Routines ---------------------------------------------------------------------------------

bool qxEditFrameMouseOver(TWinControl* Edit, TqxEditFrame* Frame, TCanvas* Canvas, bool Focused,
                          const TNotifyEvent& Handler, bool Entering) {
  try {
    // An exception from the handler is swallowed and the call returns true without drawing.
    if (Handler) Handler(Edit);
  } catch (...) {
    return true;  // a failing handler ends the step, as it always has
  }
  // Drawing happens only for an effective frame that is not focused and has MouseEnterSameAsFocus
  // set.
  if (!Frame->IsFrameEffective() || Focused || !Frame->MouseEnterSameAsFocus()) return false;
  qxDrawEditFrame(Edit, Frame, Canvas, Entering);
  // On leaving, the window is recreated, with a transparent frame first asking for the transparent
  // style.
  if (!Entering) {
    if (Frame->Transparent()) Frame->CreateTransparent = true;
    Edit->RecreateWnd();
  }
  return true;
}

bool qxCursorInClient(TWinControl* Control) {
  TPoint at;
  GetCursorPos(&at);
  TRect client = Control->ClientRect();
  // The cursor is mapped into client coordinates; the result is false while the control has no
  // handle.
  return Control->HandleAllocated() && PtInRect(&client, Control->ScreenToClient(at));
}

void qxDrawEditFrame(TWinControl* Edit, TqxEditFrame* Frame, TCanvas* Canvas, bool Focused) {
  if (!Canvas || !Edit || !Frame) return;
  DrawFrameEdges(Canvas->Handle(), Edit->ClientRect(), Frame, Focused);
}

void qxDrawEditFrameNonClient(TWinControl* Control, TqxEditFrame* Frame, HDC DC, bool Focused) {
  if (!Control || !Frame) return;
  // An empty side set draws nothing.
  if ((Focused ? Frame->FocusBorders() : Frame->NonFocusBorders()).Count() == 0) return;
  DrawFrameEdges(DC, TRect{0, 0, Control->Width(), Control->Height()}, Frame, Focused);
}

bool qxIsParentTransparent(TControl* Control) {
  HWND parent = Control ? WindowOf(Control->Parent()) : HWND(0);
  return parent && (GetWindowLong(parent, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

void qxInvalidateOnParents(TControl* Control, bool Erase) {
  if (!Control) return;
  // dx and dy shift the mapped point by any negative Left or Top, so a control at Left -5 maps the
  // point (5, 0).
  Integer dx = Control->Left() < 0 ? -Control->Left() : 0;
  Integer dy = Control->Top() < 0 ? -Control->Top() : 0;
  TControl* child = Control;
  for (TWinControl* p = Control->Parent(); p; p = p->Parent()) {
    TPoint at = p->ScreenToClient(Control->ClientToScreen(TPoint{dx, dy}));
    TRect r{at.X, at.Y + dy, at.X + Control->Width() + dx, at.Y + Control->Height()};
    if (HWND w = WindowOf(p)) InvalidateRect(w, &r, Erase ? TRUE : FALSE);
    child = p;
    // The climb continues only while the next parent's window is itself transparent.
    if (!qxIsParentTransparent(child)) break;
  }
}

void qxInvalidateTransparentControl(TControl* Control, bool /*Exiting*/) {
  TqxEditFrame* frame = TqxEditFrame::Get(Control);
  qxInvalidateOnParents(Control, frame && frame->TransparentClearsBackground());
}

bool qxGetAutoSizeProp(TControl* Control) {
  PPropInfo p = Control ? GetPropInfo(Control, u"AutoSize") : nullptr;
  // AutoSize is read as an enumeration (a boolean); any nonzero ordinal counts as true.
  return p && p->PropType->Kind == TTypeKind::tkEnumeration && GetOrdProp(Control, p) != 0;
}

void qxSetBoolPropByName(TObject* Control, StringView Name, bool Value) {
  PPropInfo p = Control ? GetPropInfo(Control, Name) : nullptr;
  // A missing or non-enumeration property is left unchanged.
  if (p && p->PropType->Kind == TTypeKind::tkEnumeration) SetOrdProp(Control, p, Value ? 1 : 0);
}

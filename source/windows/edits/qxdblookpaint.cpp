// The lookup combo's window and looks: its window styles, the embedded
// button's place, the text rectangle, the owner drawing used whenever the
// text is not being edited (list style, grid cells, right or centre aligned
// display fields, paint copies), the themed list-style face, the frame and
// transparency, and the mouse-over effects.
#include <algorithm>

#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/graphics/Graphics.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/grid/Qxdbgrid.h"

using Style = TqxDBLookupComboStyle;

namespace {

bool IsLoading(const TComponent* C) { return C && C->ComponentState().Contains(TComponentStateItem::csLoading); }

// The combo edits the current cell of a data-aware grid that has the focus.
bool IsFocusedGridCell(TControl* C) {
  return dynamic_cast<TqxDBGrid*>(C->Parent()) != nullptr && C->Parent()->Focused();
}

// Themes for the combo. It publishes DisableThemes itself, so the library's
// test (the first publisher up the chain decides) would never look past it:
// set, it switches the themes off; left off, the combo's parents decide, so
// that a form's or panel's DisableThemes reaches the combo too.
bool ThemesActiveFor(TqxDBCustomLookupCombo* C) {
  if (C->DisableThemes()) return false;
  return qxThemesActive(C->Parent());
}

}  // namespace

// The combo's own canvas, made at the first owner-drawn paint.
TControlCanvas* TqxDBCustomLookupCombo::LookupCanvas() {
  if (!FCanvas) {
    FCanvas = new TControlCanvas;
    FCanvas->SetControl(this);
  }
  return FCanvas;
}

// ---- Tests -----------------------------------------------------------------------------

bool TqxDBCustomLookupCombo::isTransparentEffective() {
  return FFrame && FFrame->Transparent() && FFrame->IsFrameEffective() && !qxIsDesigning(this);
}

bool TqxDBCustomLookupCombo::UseThemedButtonHotTrack() {
  return ThemesActiveFor(this) && qxIsVistaOrLater() && FStyle == Style::csDropDownList && !FAutoDropDown;
}

TAlignment TqxDBCustomLookupCombo::DisplayAlignment() {
  return FGrid && FGrid->DisplayFld() ? FGrid->DisplayFld()->Alignment() : TAlignment::taLeftJustify;
}

void TqxDBCustomLookupCombo::DrawFrame(TCanvas* Canvas) { qxDrawEditFrame(this, FFrame, Canvas, FFocused); }

// ---- Window ----------------------------------------------------------------------------

void TqxDBCustomLookupCombo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
  // A multi-line edit honours the text rectangle set with EM_SETRECTNP.
  if (FPreciseEditRegion || BorderStyle() == TBorderStyle::bsNone || UseThemedButtonHotTrack())
    Params.Style |= ES_MULTILINE;
  if (UseRightToLeftReading()) Params.Style |= ES_MULTILINE;
  if (isTransparentEffective() && FFrame->CreateTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TqxDBCustomLookupCombo::CreateWnd() {
  TCustomEdit::CreateWnd();
  if (BorderStyle() == TBorderStyle::bsNone && AutoSize() && !dynamic_cast<TCustomGrid*>(Parent()))
    FFrame->AdjustHeight();
  SetEditRect();
  FGrid->HandleNeeded();
  DataChange(this);
  if (isTransparentEffective()) qxClearClipChildren(Parent());
}

void TqxDBCustomLookupCombo::SetPreciseEditRegion(bool Value) {
  if (Value == FPreciseEditRegion) return;
  FPreciseEditRegion = Value;
  if (HandleAllocated()) RecreateWnd();
}

// ---- Button and text rectangle ---------------------------------------------------------

void TqxDBCustomLookupCombo::LayoutButton() {
  if (!FBtnControl || !FButton) return;
  if (qxIsDesigning(this)) FGrid->SetBounds(0, Height() + 1, 10, 10);
  const Integer o = FFrame->IsFrameEffective() ? 2 : 0;
  const bool border3D = NewStyleControls() && BorderStyle() == TBorderStyle::bsSingle && Ctl3D();
  const Integer w = FButton->Width();
  const Integer h = ClientHeight();
  if (!UseRightToLeftReading()) {
    if (border3D) FBtnControl->SetBounds(Width() - w - 4, o, w, h - o);
    else FBtnControl->SetBounds(Width() - w - o, o, w, h - 2 * o);
  } else {
    if (border3D) FBtnControl->SetBounds(0, o, w + 4, h - o);
    else FBtnControl->SetBounds(1, o, w + o, h - 2 * o);
  }
  if (BorderStyle() == TBorderStyle::bsSingle) FButton->SetBounds(FButton->Left(), 0, w, FBtnControl->Height());
  else FButton->SetBounds(FButton->Left(), -1, w, FBtnControl->Height() + 1);
  SetEditRect();
}

void TqxDBCustomLookupCombo::SetEditRect() {
  if (!HandleAllocated() || !FBtnControl) return;
  TRect r{};
  r.Bottom = ClientHeight() + 1;
  if (UseRightToLeftReading()) r.Right = ClientWidth();
  else if (ShowButton()) r.Right = FBtnControl->Left() - 2;
  else r.Right = ClientWidth() - 2;
  auto* dbGrid = dynamic_cast<TqxCustomDBGrid*>(Parent());
  if (BorderStyle() == TBorderStyle::bsNone && dbGrid) {
    r.Left = 2;
    r.Top = dynamic_cast<TqxDBGrid*>(dbGrid) && !dbGrid->HaveAnyRowLines() ? 1 : 2;
  } else if (FFrame->IsFrameEffective()) {
    TRect frame = r;
    FFrame->GetEditRectForFrame(frame);
    r.Left = frame.Left;
    r.Top = frame.Top;
  } else {
    r.Left = r.Top = BorderStyle() == TBorderStyle::bsSingle ? 0 : 1;
  }
  SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TqxDBCustomLookupCombo::RefreshButtonArea() {
  if (FBtnControl && FButton) qxedits::qxRefreshButtonArea(this, FBtnControl, FButton, FButtonEffects);
}

// ---- Messages --------------------------------------------------------------------------

void TqxDBCustomLookupCombo::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  LayoutButton();
}

void TqxDBCustomLookupCombo::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (!IsLoading(Owner())) SetEditRect();
}

void TqxDBCustomLookupCombo::WMSetFont(TMessage& Message) {
  InheritedMessage(Message);
  if (FFrame->Enabled() && NewStyleControls() && HandleAllocated())
    SendMessage(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

void TqxDBCustomLookupCombo::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (FButton) FButton->SetEnabled(Enabled());
}

void TqxDBCustomLookupCombo::WMEraseBkgnd(TMessage& Message) {
  if (qxIsInInspectorPaintCopy(this) || UseThemedButtonHotTrack() || (isTransparentEffective() && !FFocused)) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TqxDBCustomLookupCombo::CMTextChanged(TMessage& Message) {
  if (isTransparentEffective() && !FFocused) FFrame->RefreshTransparentText(false, true, false);
  InheritedMessage(Message);
}

void TqxDBCustomLookupCombo::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  DoMouseEnter();
}

void TqxDBCustomLookupCombo::CMMouseLeave(TMessage& Message) {
  // The button host causes a leave while the cursor is still over the combo.
  if (qxCursorInClient(this)) return;
  InheritedMessage(Message);
  DoMouseLeave();
}

void TqxDBCustomLookupCombo::DoMouseEnter() {
  if (qxEditFrameMouseOver(this, FFrame, LookupCanvas(), FFocused, OnMouseEnter, true)) return;
  FMouseInControl = true;
  if (UseThemedButtonHotTrack()) Invalidate();
}

void TqxDBCustomLookupCombo::DoMouseLeave() {
  if (qxEditFrameMouseOver(this, FFrame, LookupCanvas(), FFocused, OnMouseLeave, false)) return;
  FMouseInControl = false;
  if (UseThemedButtonHotTrack()) Invalidate();
}

// ---- Painting --------------------------------------------------------------------------

namespace {

// What the owner drawing shows: a paint copy shows the field's record, looked
// up in the lookup table; otherwise the combo's text.
String PaintedText(TqxDBCustomLookupCombo* C, bool Copy) {
  TField* field = C->Field();
  if (!Copy || !field) return C->Text();
  TqxPopupGrid* grid = C->Grid();
  const TFieldKind kind = field->FieldKind();
  if (grid->DisplayFld() == grid->ValueFld() || field->IsNull() || kind == TFieldKind::fkLookup ||
      kind == TFieldKind::fkCalculated)
    return field->DisplayText();
  if (C->IndexedLookupTable()) C->SetLookupIndexForField(C->LookupField());
  // A row whose value is not in the table shows no name rather than the
  // name of whatever record the table stands on.
  grid->LocateCurrentValue(true);
  return grid->FoundValue() && grid->DisplayFld() ? grid->DisplayFld()->DisplayText() : String();
}

// The button repaints after the combo, at once while its host shows.
void RepaintButton(TqxDBCustomLookupCombo* C) {
  if (C->BtnControl()->Visible()) C->Button()->Repaint();
}

}  // namespace

// The owner drawing's first part: font colour, the window-frame border and
// the background. R ends as the client rectangle shrunk by one; ThemedFace
// tells whether the themed push button was drawn.
void TqxDBCustomLookupCombo::PaintBackground(TCanvas* Canvas, HDC Given, bool Copy, TRect& R, bool& ThemedFace) {
  const bool gridCell = IsFocusedGridCell(this);
  Canvas->Font()->Assign(Font());
  R = ClientRect();
  if (!Enabled() && Color() != clGrayText) Canvas->Font()->SetColor(clGrayText);
  else if (gridCell && Given) Canvas->Font()->SetColor(static_cast<TColor>(GetTextColor(Given)));
  else if (auto* grid = dynamic_cast<TCustomGrid*>(Parent())) Canvas->Font()->SetColor(grid->Font()->Color());
  if (BorderStyle() == TBorderStyle::bsSingle &&
      (!NewStyleControls() || !Ctl3D() || (!Copy && dynamic_cast<TqxDBGrid*>(Parent())))) {
    Canvas->Brush()->SetColor(clWindowFrame);
    Canvas->FrameRect(R);
  }
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  Canvas->Brush()->SetColor(Color());
  InflateRect(&R, -1, -1);
  ThemedFace = false;
  if (isTransparentEffective() || gridCell) return;
  TqxEditFrame* frame = Frame();
  if (frame->Enabled() && !FFocused && frame->NonFocusColor() != clNone) {
    Canvas->Brush()->SetColor(frame->NonFocusColor());
    R = ClientRect();
    Canvas->FillRect(R);
    InflateRect(&R, -1, -1);
    return;
  }
  if (!ThemesActiveFor(this)) {
    Canvas->FillRect(R);
    return;
  }
  InflateRect(&R, 1, 1);
  if (UseThemedButtonHotTrack()) {
    qxDrawThemedElement(GetDroppedDown(), FMouseInControl, R, Canvas);
    ThemedFace = true;
  } else {
    Canvas->FillRect(R);
  }
  InflateRect(&R, -1, -1);
}

// Where the text starts, from the combo's place and the display
// field's alignment.
TPoint TqxDBCustomLookupCombo::TextPosition(TCanvas* Canvas, const TRect& R, const String& T) {
  const bool inInspector = qxParentIsInspector(this);
  auto* grid = dynamic_cast<TCustomGrid*>(Parent());
  auto* qxGrid = dynamic_cast<TqxDBGrid*>(Parent());
  TqxEditFrame* frame = Frame();
  const bool effective = frame->IsFrameEffective();
  Integer Y = 1;
  if (inInspector) Y = 1;
  else if (IsFocusedGridCell(this)) Y = BorderStyle() == TBorderStyle::bsSingle ? 3 : 2;
  else if (grid) Y = qxGrid && qxGrid->Options().Contains(TqxDBGridOption::dgRowLines) ? 2 : 1;
  Integer X = Y + 1;
  if (grid) X = 2;
  else if (effective) frame->GetFrameTextPosition(X, Y, FFocused);
  if (!Field() || inInspector) return TPoint{X, Y};
  const Integer width = Canvas->TextWidth(T);
  switch (DisplayAlignment()) {
    case TAlignment::taRightJustify:
      X = R.Right - width - 2;
      if (ShowButton() && !frame->Transparent()) X += 1;
      if (effective) X -= frame->NonFocusTextOffsetX();
      break;
    case TAlignment::taCenter: X = (R.Left + R.Right - width) / 2; break;
    default: break;
  }
  return TPoint{X, Y};
}

// The owner drawing's second part: the text, the selection look, the focus
// rectangle and the frame.
void TqxDBCustomLookupCombo::PaintLookupText(TCanvas* Canvas, bool Copy, TRect R, bool ThemedFace) {
  const bool gridCell = IsFocusedGridCell(this);
  const bool buttonShows = ShowButton();
  TWinControl* host = BtnControl();
  if (buttonShows && !gridCell) R.Right = host->Left();
  const String T = PaintedText(this, Copy);
  const bool selectionLook =
      ((Style() == Style::csDropDownList && HandleAllocated() && GetFocus() == Handle()) || gridCell) && !Copy;
  if (selectionLook) {
    if (!UseThemedButtonHotTrack()) {
      Canvas->Brush()->SetColor(clHighlight);
      Canvas->Font()->SetColor(clHighlightText);
    }
    if (gridCell)
      static_cast<TqxCustomDBGrid*>(Parent())->DoCalcCellColors(Field(), TGridDrawState{}, true, Canvas->Font(),
                                                                Canvas->Brush());
  }
  const TPoint at = TextPosition(Canvas, R, T);
  TqxEditFrame* frame = Frame();
  const bool transparent = isTransparentEffective();
  // A copy's cell was filled by the grid; the live combo on a focused grid's
  // cell fills under its text with the selection brush, or its highlight
  // text would stand on the plain window colour.
  const bool noFill = ThemedFace || (gridCell && Copy) || (transparent && !FFocused);
  if (!FFocused) {
    if (transparent && frame->NonFocusTransparentFontColor() != clNone)
      Canvas->Font()->SetColor(frame->NonFocusTransparentFontColor());
    else if (frame->Enabled() && frame->NonFocusFontColor() != clNone)
      Canvas->Font()->SetColor(frame->NonFocusFontColor());
  }
  const Integer flags = noFill ? qxdtKeepBackground : 0;
  if (UseRightToLeftReading() && DisplayAlignment() == TAlignment::taLeftJustify)
    qxDrawCellText(Canvas, R, at.X - 1, at.Y - 1, T, 1, flags);
  else qxDrawCellText(Canvas, R, at.X - 1, at.Y - 1, T, 0, flags);
  if (selectionLook) {
    TRect f = ClientRect();
    if (buttonShows) f.Right = host->Left();
    if (BorderStyle() == TBorderStyle::bsSingle) {
      ++f.Top;
      --f.Bottom;
      ++f.Left;
    }
    Canvas->DrawFocusRect(f);
  }
  if (frame->IsFrameEffective()) DrawFrame(Canvas);
}

void TqxDBCustomLookupCombo::WMPaint(TMessage& Message) {
  if (!FBtnControl || !FButton) {  // on the way out
    InheritedMessage(Message);
    return;
  }
  const bool copy = ControlState().Contains(TControlStateItem::csPaintCopy);
  const bool gridCell = IsFocusedGridCell(this);
  const bool plainLook = (DisplayAlignment() == TAlignment::taLeftJustify && !FFrame->IsFrameEffective()) || FFocused;
  HDC given = reinterpret_cast<HDC>(Message.WParam);
  TControlCanvas* canvas = LookupCanvas();
  if (plainLook && IsTextEditable() && !gridCell && !copy) {
    // The edit paints its own text; an open drop-down stays attached.
    if (GetDroppedDown()) PositionDropDown();
    InheritedMessage(Message);
    if (FFrame->IsFrameEffective()) {
      canvas->SetHandle(given);
      DrawFrame(canvas);
      canvas->SetHandle(nullptr);
    }
    RepaintButton(this);
    return;
  }
  PAINTSTRUCT ps{};
  canvas->SetHandle(given ? given : BeginPaint(Handle(), &ps));
  struct TRelease {
    TqxDBCustomLookupCombo* C;
    TControlCanvas* Canvas;
    HDC Given;
    PAINTSTRUCT& Ps;
    ~TRelease() {
      Canvas->SetHandle(nullptr);
      if (!Given) EndPaint(C->Handle(), &Ps);
      RepaintButton(C);
    }
  } release{this, canvas, given, ps};
  TRect R;
  bool themedFace = false;
  PaintBackground(canvas, given, copy, R, themedFace);
  PaintLookupText(canvas, copy, R, themedFace);
}

void TqxDBCustomLookupCombo::WMNCPaint(TMessage& Message) {
  if (!UseThemedButtonHotTrack()) {
    InheritedMessage(Message);
    return;
  }
  HDC dc = GetWindowDC(Handle());
  TRect R{0, 0, Width(), Height()};
  InflateRect(&R, 1, 1);
  if (ThemesActiveFor(this)) {
    // Only the border ring is painted here; the client paints the rest.
    ExcludeClipRect(dc, 3, 3, R.Right - 3, R.Bottom - 3);
    TCanvas canvas;
    canvas.SetHandle(dc);
    qxDrawThemedElement(GetDroppedDown(), FMouseInControl, R, &canvas);
    canvas.SetHandle(nullptr);
  }
  ReleaseDC(Handle(), dc);
  Message.Result = 1;
}

// The date/time picker's looks: the window, the button and its layout, the
// text rectangle, the self-paint when not being edited, and mouse-over.
#include <algorithm>

#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Controls.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/edits/qxcalendaroptions.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxGridTypes.h"
#include "source/windows/foundation/QxPlatform.h"

namespace {

// Tells whether a component is still being streamed in; CMFontChanged checks the owner with it and
// skips the edit-rectangle update while the owner loads.
bool IsLoading(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csLoading); }

// Gives true only when a parent exists and its class matches Name through qxIsKindOfNamed; a
// control with no parent gives false without the lookup.
bool ParentIsNamed(TControl* Control, StringView Name) {
  return Control->Parent() && qxIsKindOfNamed(Control->Parent(), Name);
}

}  // namespace

// Creates the calendar options with the picker passed as their owner argument.
TqxCalendarOptions* TqxDBCustomDateTimePicker::NewCalendarOptions() { return new TqxCalendarOptions(this); }

// ---- Button properties -----------------------------------------------------------------

Integer TqxDBCustomDateTimePicker::GetButtonWidth() { return FBtnControl ? FBtnControl->Width() : 0; }

// With no button host the edge falls back to one pixel inside the client width, so right-aligned
// text still stops short of the border; a ClientWidth of 120 gives 119.
Integer TqxDBCustomDateTimePicker::GetButtonLeft() { return FBtnControl ? FBtnControl->Left() - 1 : ClientWidth() - 1; }

// The host is shown or hidden at once, but the text rectangle and repaint wait for a window
// handle; CreateWnd calls SetEditRect itself once the window exists.
void TqxDBCustomDateTimePicker::SetShowButton(bool Value) {
  if (Value == FShowButton) return;
  FShowButton = Value;
  if (FBtnControl) FBtnControl->SetVisible(Value);
  if (!HandleAllocated()) return;
  SetEditRect();
  Invalidate();
}

// The glyph is rebuilt for the new style before the button is invalidated, so the repaint shows
// the new glyph.
void TqxDBCustomDateTimePicker::SetButtonStyle(TqxComboButtonStyle Value) {
  if (Value == FButtonStyle) return;
  FButtonStyle = Value;
  UpdateButtonGlyph();
  FButton->Invalidate();
}

TBitmap* TqxDBCustomDateTimePicker::ButtonGlyph() const { return FButton->Glyph(); }

// Invalidate here is this class's override, so the separate button window is repainted as well.
void TqxDBCustomDateTimePicker::SetButtonGlyph(TBitmap* Value) {
  FButton->SetGlyph(Value);
  Invalidate();
}

// The glyph is streamed only for the custom style; every other style gets its glyph back from
// UpdateButtonGlyph.
bool TqxDBCustomDateTimePicker::ButtonGlyphIsStored() { return FButtonStyle == TqxComboButtonStyle::cbsCustom; }

// Zero stands for the library default: FButtonWidth keeps 0 while the button itself takes
// qxDefaultButtonWidth. LayoutButton then moves the host and resets the text rectangle.
void TqxDBCustomDateTimePicker::SetButtonWidth(Integer Value) {
  if (Value == FButtonWidth) return;
  FButtonWidth = Value;
  if (FButton) FButton->SetWidth(Value != 0 ? Value : qxedits::qxDefaultButtonWidth());
  LayoutButton();
}

void TqxDBCustomDateTimePicker::SetButtonEffects(TqxButtonEffects* Value) { FButtonEffects->Assign(Value); }

void TqxDBCustomDateTimePicker::SetFrame(TqxEditFrame* Value) { FFrame->Assign(Value); }

void TqxDBCustomDateTimePicker::SetCalendarAttributes(TqxCalendarOptions* Value) { FCalendarOptions->Assign(Value); }

// A non-null controller's frame settings are copied in. An existing window is then recreated so
// the style bits chosen in CreateParams follow the new frame. Clearing the controller keeps the
// current frame.
void TqxDBCustomDateTimePicker::SetController(TqxController* Value) {
  if (Value == FController) return;
  qxSetController(FController, Value, this);
  if (!Value) return;
  FFrame->Assign(Value->Frame());
  if (HandleAllocated()) RecreateWnd();
}

void TqxDBCustomDateTimePicker::UpdateButtonGlyph() { qxedits::qxUpdateButtonGlyph(ButtonEditState()); }

// Both the host and the button are needed; the text rectangle is recomputed afterwards because the
// button's left edge bounds it.
void TqxDBCustomDateTimePicker::LayoutButton() {
  if (!FBtnControl || !FButton) return;
  qxedits::qxLayoutButton(this, FBtnControl, FButton, FFrame);
  SetEditRect();
}

void TqxDBCustomDateTimePicker::RefreshButtonArea() {
  qxedits::qxRefreshButtonArea(this, FBtnControl, FButton, FButtonEffects);
}

// Transparency counts only when the frame exists, asks for it and is effective, and the control is
// not being designed.
bool TqxDBCustomDateTimePicker::isTransparentEffective() {
  return FFrame && FFrame->Transparent() && FFrame->IsFrameEffective() && !qxIsDesigning(this);
}

// The button has a window of its own, so it must be invalidated separately to repaint together
// with the edit.
void TqxDBCustomDateTimePicker::Invalidate() {
  TCustomEdit::Invalidate();
  if (FButton) FButton->Invalidate();
}

// The edit gets the action first; the data link is asked only when the edit declines it, and
// UpdateAction below follows the same order.
bool TqxDBCustomDateTimePicker::ExecuteAction(TBasicAction* Action) {
  return TCustomEdit::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TqxDBCustomDateTimePicker::UpdateAction(TBasicAction* Action) {
  return TCustomEdit::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}

void TqxDBCustomDateTimePicker::DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState State,
                                               TControlState ControlState, bool& DoDefault) {
  qxedits::qxDrawEditButtonFace(this, Canvas, R, State, ControlState, DoDefault);
}

void TqxDBCustomDateTimePicker::DrawFrame(TCanvas* Canvas) { qxDrawEditFrame(this, FFrame, Canvas, FFocused); }

// ---- Window and text rectangle ---------------------------------------------------------

void TqxDBCustomDateTimePicker::Loaded() {
  // A stored width of zero leaves the button at the default width; the button is laid out only
  // once the control has a parent or an owner.
  if (FButtonWidth == 0) FButton->SetWidth(qxedits::qxDefaultButtonWidth());
  if (Parent() || Owner()) LayoutButton();
  ApplyEditSettings();
  TCustomEdit::Loaded();
}

void TqxDBCustomDateTimePicker::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // ES_WANTRETURN is removed so Enter is not inserted as a line break. ES_MULTILINE is added for a
  // borderless control, or for right-to-left reading with a shown button on a non-time kind,
  // because the EM_SETRECTNP sent by SetEditRect takes effect only on multiline edits.
  Params.Style &= ~static_cast<DWORD>(ES_AUTOVSCROLL | ES_WANTRETURN);
  Params.Style |= WS_CLIPCHILDREN;
  if (BorderStyle() == TBorderStyle::bsNone || (UseRightToLeftReading() && FShowButton && !IsTimeKind()))
    Params.Style |= ES_MULTILINE;
  // WS_EX_TRANSPARENT is set only when transparency is effective and the frame's CreateTransparent
  // is also on.
  if (isTransparentEffective() && FFrame->CreateTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TqxDBCustomDateTimePicker::CreateWnd() {
  TCustomEdit::CreateWnd();
  // A borderless, auto-sized picker outside a grid takes its height from the frame before the text
  // rectangle is set.
  if (BorderStyle() == TBorderStyle::bsNone && AutoSize() && !qxParentIsGrid(this)) FFrame->AdjustHeight();
  SetEditRect();
  if (isTransparentEffective()) qxClearClipChildren(Parent());
}

void TqxDBCustomDateTimePicker::GetEditClientRect(TRect& Rect) {
  Rect = ClientRect();
  const Integer width = GetButtonWidth();
  // In right-to-left reading the button sits at the left, so the text area starts after it, plus
  // one pixel when the frame is enabled. A 17-pixel button with an enabled frame gives Left = 18.
  if (width > 0 && FShowButton && UseRightToLeftReading()) Rect.Left += width + (FFrame->Enabled() ? 1 : 0);
}

void TqxDBCustomDateTimePicker::SetEditRect() {
  // EM_SETRECTNP needs a window handle; before one exists CreateWnd calls this again.
  if (!HandleAllocated()) return;
  TRect r{};
  r.Bottom = ClientHeight() + 1;
  // Right-to-left reading runs the rectangle to the full width. Otherwise it stops one pixel
  // before the button's left edge, or two pixels inside the client width when no button shows.
  if (UseRightToLeftReading()) r.Right = ClientWidth();
  else if (FShowButton && FBtnControl) r.Right = FBtnControl->Left() - 1;
  else r.Right = ClientWidth() - 2;
  const bool border = BorderStyle() != TBorderStyle::bsNone;
  const bool inGrid = qxParentIsGrid(this);
  // The inspector always uses corner (1,1). A bordered control, or one outside a grid, takes the
  // frame's corner when the frame is effective, or else (0,0) with a border and (1,1) without. A
  // borderless grid cell uses (2,2).
  if (qxParentIsInspector(this)) {
    r.Left = 1;
    r.Top = 1;
  } else if (border || !inGrid) {
    if (FFrame->IsFrameEffective()) {
      // The frame works on a copy, and only its Left and Top are taken, so the right and bottom
      // edges computed above stay as they are.
      TRect frame = r;
      FFrame->GetEditRectForFrame(frame);
      r.Left = frame.Left;
      r.Top = frame.Top;
    } else {
      r.Left = border ? 0 : 1;
      r.Top = border ? 0 : 1;
    }
  } else {
    r.Left = 2;
    r.Top = 2;
  }
  // EM_SETRECTNP sets the formatting rectangle without redrawing, so callers that need a repaint
  // invalidate on their own.
  SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TqxDBCustomDateTimePicker::ComputeTextMargin() {
  // New-style controls use a fixed margin of 1. Otherwise the margin is a quarter of the smaller
  // height of "0" in the control font and in the System font, measured on a scratch bitmap;
  // heights 16 and 13 give 13 / 4 = 3.
  if (NewStyleControls()) {
    FTextMargin = 1;
    return;
  }
  TBitmap probe;
  TCanvas* canvas = probe.Canvas();
  canvas->Font()->Assign(Font());
  const Integer own = canvas->TextHeight(u"0");
  canvas->Font()->SetName(u"System");
  const Integer system = canvas->TextHeight(u"0");
  FTextMargin = std::min(own, system) / 4;
}

// ---- Messages --------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::WMSize(TMessage& Message) {
  // The button is laid out after the inherited handling, so it uses the new client size.
  InheritedMessage(Message);
  LayoutButton();
}

void TqxDBCustomDateTimePicker::CMFontChanged(TMessage& Message) {
  // Every font change bumps the stamp, which the cached text width and the cached text picture
  // both compare against, so both are rebuilt.
  ++FFontStamp;
  InheritedMessage(Message);
  ComputeTextMargin();
  // While the owner is loading, the text rectangle is left for window creation to set.
  if (!Owner() || !IsLoading(Owner())) SetEditRect();
}

void TqxDBCustomDateTimePicker::WMSetFont(TMessage& Message) {
  InheritedMessage(Message);
  // With an enabled frame and new-style controls, the left and right margins that WM_SETFONT
  // applied are reset to zero, so only the frame decides the text position.
  if (FFrame->Enabled() && NewStyleControls() && HandleAllocated())
    SendMessage(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

void TqxDBCustomDateTimePicker::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Keeps the separate button window's enabled state in step with the picker's.
  if (FButton) FButton->SetEnabled(Enabled());
}

void TqxDBCustomDateTimePicker::WMEraseBkgnd(TMessage& Message) {
  // A result of 1 reports the background as erased and skips the inherited erase. This happens for
  // a picker in a focused inspector and for a transparent picker without focus.
  const bool inspectorCell = qxParentIsInspector(this) && Parent()->Focused();
  if (inspectorCell || (isTransparentEffective() && !FFocused)) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TqxDBCustomDateTimePicker::CMTextChanged(TMessage& Message) {
  // The frame refreshes the transparent text before the inherited handling runs, and only while
  // transparency is effective and the picker is unfocused.
  if (isTransparentEffective() && !FFocused) FFrame->RefreshTransparentText(false, true, false);
  InheritedMessage(Message);
}

void TqxDBCustomDateTimePicker::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  DoMouseEnter();
}

void TqxDBCustomDateTimePicker::CMMouseLeave(TMessage& Message) {
  // The button and its host cause a leave while the cursor is still over
  // the picker.
  if (qxCursorInClient(this)) return;
  InheritedMessage(Message);
  DoMouseLeave();
}

// When qxEditFrameMouseOver reports the event handled, the flag and repaint are skipped. Otherwise
// hover is recorded, and the picker repaints only for themed hot-tracking; DoMouseLeave mirrors
// this.
void TqxDBCustomDateTimePicker::DoMouseEnter() {
  if (qxEditFrameMouseOver(this, FFrame, PickerCanvas(), FFocused, OnMouseEnter, true)) return;
  FMouseInControl = true;
  if (UseThemedButtonHotTrack()) Invalidate();
}

void TqxDBCustomDateTimePicker::DoMouseLeave() {
  if (qxEditFrameMouseOver(this, FFrame, PickerCanvas(), FFocused, OnMouseLeave, false)) return;
  FMouseInControl = false;
  if (UseThemedButtonHotTrack()) Invalidate();
}

// ---- Painting --------------------------------------------------------------------------

TControlCanvas* TqxDBCustomDateTimePicker::PickerCanvas() {
  // The canvas is created and bound to this control on first use; every later call returns the
  // same object.
  if (!FCanvas) {
    FCanvas = new TControlCanvas;
    FCanvas->SetControl(this);
  }
  return FCanvas;
}

bool TqxDBCustomDateTimePicker::IsFocusedGridEditor() {
  // A focused grid editor needs a bound field, a parent named TqxDBGrid, and focus on that grid.
  return Field() && ParentIsNamed(this, u"TqxDBGrid") && Parent()->Focused();
}

void TqxDBCustomDateTimePicker::WMPaint(TMessage& Message) {
  // Without both the host and the button, the window gets only the default paint.
  if (!FBtnControl || !FButton) {  // on the way out
    InheritedMessage(Message);
    return;
  }
  // Button visibility is settled on each paint: a time kind always hides it. Otherwise it follows
  // FShowButton whenever reading is right-to-left or the two are out of step.
  if (FBtnControl->Visible()) FButton->Repaint();
  if (IsTimeKind()) FBtnControl->SetVisible(false);
  else if (UseRightToLeftReading() || FShowButton != FBtnControl->Visible()) FBtnControl->SetVisible(FShowButton);
  const bool copy = ControlState().Contains(TControlStateItem::csPaintCopy);
  // While focused and editing outside a grid, the native edit paints itself. An effective frame is
  // then drawn over it on the DC passed in WParam.
  if (FFocused && !IsFocusedGridEditor() && !copy) {
    InheritedMessage(Message);
    if (!FFrame->IsFrameEffective()) return;
    TControlCanvas* canvas = PickerCanvas();
    canvas->SetHandle(reinterpret_cast<HDC>(Message.WParam));
    DrawFrame(canvas);
    // The canvas holds the borrowed DC only while the frame is drawn.
    canvas->SetHandle(nullptr);
    return;
  }
  // With no DC in WParam the paint opens its own with BeginPaint. EndPaint must follow on both
  // paths, so the catch releases the canvas and the paint before rethrowing.
  HDC given = reinterpret_cast<HDC>(Message.WParam);
  TControlCanvas* canvas = PickerCanvas();
  PAINTSTRUCT ps{};
  canvas->SetHandle(given ? given : BeginPaint(Handle(), &ps));
  try {
    PaintSelf(given, static_cast<Integer>(Message.LParam));
  } catch (...) {
    canvas->SetHandle(nullptr);
    if (!given) EndPaint(Handle(), &ps);
    throw;
  }
  canvas->SetHandle(nullptr);
  if (!given) EndPaint(Handle(), &ps);
}

Integer TqxDBCustomDateTimePicker::PaintTextWidth(TCanvas* Canvas, const String& Text, bool OwnDC) {
  // Only own-DC paints use the cache, which is returned when both the font stamp and the text
  // match. Widths measured on a given DC are returned without being stored.
  if (OwnDC && FPaintFontStamp == FFontStamp && FPaintText == Text) return FPaintTextWidth;
  const Integer width = Canvas->TextWidth(Text);
  if (!OwnDC) return width;
  FPaintFontStamp = FFontStamp;
  FPaintText = Text;
  FPaintTextWidth = width;
  return width;
}

void TqxDBCustomDateTimePicker::PaintFilledText(TCanvas* Canvas, const TRect& R, Integer Left, Integer Top,
                                                const String& Text) {
  const Integer w = R.Right - R.Left, h = R.Bottom - R.Top;
  // An empty or inverted rectangle draws nothing and leaves the cached picture untouched.
  if (w <= 0 || h <= 0) return;
  // Colours as RGB: a system colour may change between paints.
  const TPaintKey key{FFontStamp, Text, ColorToRGB(Canvas->Font()->Color()), ColorToRGB(Canvas->Brush()->Color()), w, h,
                      Left,       Top};
  // The bitmap is redrawn only when any key part differs: font stamp, text, either colour, size or
  // offsets. Otherwise the earlier picture is copied as it stands.
  if (!FPaintPicture || !(key == FPaintKey)) {
    if (!FPaintPicture) FPaintPicture = new TBitmap;
    FPaintPicture->SetSize(w, h);
    TCanvas* c = FPaintPicture->Canvas();
    c->Font()->Assign(Canvas->Font());
    c->Brush()->SetColor(Canvas->Brush()->Color());
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    // The offsets are reduced by one, matching the direct qxDrawCellText call in PaintSelf, so
    // cached and uncached text land on the same pixels.
    qxDrawCellText(c, TRect{0, 0, w, h}, Left - 1, Top - 1, Text, 0, 0);
    FPaintKey = key;
  }
  // The whole cached picture is copied to R's top-left corner, replacing the pixels beneath.
  BitBlt(Canvas->Handle(), R.Left, R.Top, w, h, FPaintPicture->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TqxDBCustomDateTimePicker::PaintSelf(HDC GivenDC, Integer) {
  TCanvas* canvas = PickerCanvas();
  const bool copy = ControlState().Contains(TControlStateItem::csPaintCopy);
  const bool inGrid = qxParentIsGrid(this);
  const bool inInspector = qxParentIsInspector(this);
  const bool gridEditor = IsFocusedGridEditor();
  const bool transparent = isTransparentEffective();
  const bool effective = FFrame->IsFrameEffective();
  // The given DC's text colour is read up front; only the focused grid editor uses it.
  const TColor givenTextColor = GivenDC ? static_cast<TColor>(GetTextColor(GivenDC)) : clNone;
  // Font and its colour.
  canvas->Font()->Assign(Font());
  // Font colour precedence: a disabled picker goes gray unless its own colour is clGrayText. A
  // focused grid editor takes the DC's text colour, and other grid cells take the Font colour the
  // grid exposes by name.
  if (!Enabled() && Color() != clGrayText) {
    canvas->Font()->SetColor(clGrayText);
  } else if (gridEditor && GivenDC) {
    canvas->Font()->SetColor(givenTextColor);
  } else if (inGrid) {
    const Variant font = qxGetObjectPropByName(Parent(), u"Font");
    if (auto* f = dynamic_cast<TFont*>(font.AsObject())) canvas->Font()->SetColor(f->Color());
  }
  // Background.
  const TRect client = ClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  // The background is filled only when neither transparent nor a grid editor; an enabled frame
  // without focus fills with its NonFocusColor when one is set.
  const bool filled = !transparent && !gridEditor;
  if (filled) {
    if (FFrame->Enabled() && !FFocused && FFrame->NonFocusColor() != clNone)
      canvas->Brush()->SetColor(FFrame->NonFocusColor());
    canvas->FillRect(client);
  }
  // The text rectangle and the text.
  const bool buttonShows = FShowButton && FBtnControl && FBtnControl->Visible();
  TRect r = client;
  // With a visible button, outside the grid editor, the rectangle is cut to the text area before
  // being inset by one pixel.
  if (buttonShows && !gridEditor) GetEditClientRect(r);
  InflateRect(&r, -1, -1);
  TField* field = Field();
  String text;
  // A paint copy with a field shows the field. With no field, or unsaved edits, it shows
  // FDateTime; otherwise the field again. A null field is shown as date-time 0.
  if (copy && field) text = GetDisplayText(field->IsNull() ? 0 : field->AsDateTime());
  else if (!field || Modified()) text = GetDisplayText(FDateTime);
  else text = GetDisplayText(field->IsNull() ? 0 : field->AsDateTime());
  // The highlight of the grid's focused editor.
  if (gridEditor && !copy) {
    // The focused grid editor takes highlight colours first; the grid's OnCalcCellColors handler,
    // when one is found, may then change the font and brush.
    canvas->Brush()->SetColor(clHighlight);
    canvas->Font()->SetColor(clHighlightText);
    TMethod m{};
    qxGetOnCalcCellColors(Parent(), m);
    if (auto ev = TCalcCellColorsEvent::FromMethod(m))
      ev(Parent(), field, TGridDrawState{}, true, canvas->Font(), canvas->Brush());
  }
  // Offsets and alignment.
  const Integer top = inInspector ? 1 : inGrid ? (ParentIsNamed(this, u"TqxDBGrid") ? 2 : 1) : 1;
  // The left offset starts equal to the top offset, becomes 2 in any grid, or is moved by an
  // effective frame.
  Integer left = top;
  if (inGrid) {
    left = 2;
  } else if (effective) {
    Integer indent = top;
    FFrame->GetFrameTextPosition(left, indent, FFocused);
  }
  if (FAlignment == TAlignment::taRightJustify) {
    // Right alignment ends the text at the button's left edge, or at r.Right, less the width and
    // the top offset. Button left 99, width 40 and top 1 give 58, before the frame's offset.
    left = (buttonShows ? GetButtonLeft() : r.Right) - PaintTextWidth(canvas, text, !GivenDC) - top;
    if (effective) left -= FFrame->NonFocusTextOffsetX();
  } else if (FAlignment == TAlignment::taCenter) {
    // Centring halves the room left after the text and button; r from 1 to 119, text 40 and button
    // 17 give (120 - 40 - 17) / 2 = 31.
    left = (r.Left + r.Right - PaintTextWidth(canvas, text, !GivenDC) - (buttonShows ? GetButtonWidth() : 0)) / 2;
  }
  // Paint copies outside a grid are drawn one pixel further left.
  if (copy && !inGrid) --left;
  const bool noFill = gridEditor || (transparent && !FFocused);
  // Without focus, the transparent font colour takes precedence over the enabled frame's non-focus
  // font colour.
  if (!FFocused) {
    if (transparent && FFrame->NonFocusTransparentFontColor() != clNone)
      canvas->Font()->SetColor(FFrame->NonFocusTransparentFontColor());
    else if (FFrame->Enabled() && FFrame->NonFocusFontColor() != clNone)
      canvas->Font()->SetColor(FFrame->NonFocusFontColor());
  }
  // The keep-background flag stops the text draw from filling behind the text where nothing was
  // filled.
  const Integer flags = noFill ? qxdtKeepBackground : 0;
  // Left-justified right-to-left text is drawn right-aligned in a rectangle widened by two pixels.
  if (UseRightToLeftReading() && FAlignment == TAlignment::taLeftJustify) {
    r.Right += 2;
    qxDrawCellText(canvas, r, 1, top - 1, text, static_cast<Integer>(TAlignment::taRightJustify), flags);
  } else if (filled && !GivenDC) {
    PaintFilledText(canvas, r, left, top, text);
  } else {
    // Inside the client rectangle, filled already with the same brush.
    qxDrawCellText(canvas, r, left - 1, top - 1, text, 0, filled ? qxdtKeepBackground : flags);
  }
  // The grid editor gets a focus rectangle, inset by one pixel at the top, bottom and left when
  // bordered.
  if (gridEditor && !copy) {
    TRect f{};
    GetEditClientRect(f);
    if (BorderStyle() != TBorderStyle::bsNone) {
      ++f.Top;
      --f.Bottom;
      ++f.Left;
    }
    canvas->DrawFocusRect(f);
  }
  // The frame is drawn last, so it lies over the background and the text.
  if (effective) DrawFrame(canvas);
}

// TVynCustomDropDown: construction, the window's opening, placing, sizing
// and closing, the drop button, the keys between the window and the edit,
// the focus frame, the style and selection presets and the streamed
// selection style.
#include <algorithm>

#include "gridlib/editors/DropDownParts.h"
#include "platform/core/Clock.h"
#include "platform/core/Filer.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/NewStyleControls.h"

using namespace grideditors;

BEGIN_MESSAGE_MAP(TVynCustomDropDown)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_GETDLGCODE, HandleGetDlgCodeMessage)
  MESSAGE_HANDLER(WM_PAINT, HandlePaintMessage)
  MESSAGE_HANDLER(WM_KEYDOWN, HandleKeyDownMessage)
  MESSAGE_HANDLER(WM_CHAR, HandleCharMessage)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
  MESSAGE_HANDLER(WM_SETFOCUS, HandleSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, HandleKillFocus)
  MESSAGE_HANDLER(WM_COPY, WMCopy)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
  MESSAGE_HANDLER(CM_ENTER, HandleEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, HandleWantSpecialKey)
END_MESSAGE_MAP

namespace {
bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }
}  // namespace

// ---- Construction --------------------------------------------------------------------------------

TVynCustomDropDown::TVynCustomDropDown(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  // A string edit of 200 x 21 with a 17-pixel button.
  FEditType = TDropDownEditType::etString;
  SetBounds(Left(), Top(), 200, 21);
  FDropDownButtonWidth = 17;
  // The window (a descendant that overrides CreateDropDownForm calls it
  // again from its own constructor: the form exists by then).
  if (!Designing(this)) CreateDropDownForm();
  // The glyph and the button.
  FButtonGlyph = new TBitmap;
  // The glyph's change event is wired before the button exists; ButtonGlyphChanged returns at once
  // while FDropDownButton is nil, so only later changes reach the button.
  FButtonGlyph->OnChange = TNotifyEvent(this, &TVynCustomDropDown::ButtonGlyphChanged);
  // Created after FButtonGlyph because UpdateDropDownButton reads the glyph to choose between the
  // custom image and the stock combo arrow.
  CreateDropDownButton();
  // Text is not the caption.
  controlStyle_ -= TControlStyleItem::csSetCaption;
  // Defaults (the fields' initial values) and the empty text.
  SetReadOnly(false);
  SetText(String());
  // The header, button and footer settings.
  FDropDownHeader = new THeaderAppearance(this);
  FButtonAppearance = new TVynButtonAppearance;
  FDropDownFooter = new TFooterAppearance(this);
  // The version flags.
  FIsWinXP = WindowsXPOrLater();
  FIsThemed = ComCtl6();
  // Editing defaults
  FCanUndo = true;
  FAutoThousandSeparator = true;
  // Loads the Office 2007 preset into FSelectionColor and FSelectionColorTo. Inside the
  // constructor the call reaches this class's own SetSelectionColorStyle, not a descendant's
  // override.
  SetSelectionColorStyle(TSelectionColorStyle::scOffice2007);
  FFocusDraw = true;
}

// The click handler is cleared first, so no DropButtonClick can reach an edit that is half torn
// down while the button is freed.
TVynCustomDropDown::~TVynCustomDropDown() {
  if (FDropDownButton) {
    FDropDownButton->OnClick = TNotifyEvent();
    FDropDownButton->Free();
    FDropDownButton = nullptr;
  }
  if (FDropDownForm && !Designing(this)) {
    // Freed quietly: no hide handling runs on a half-destroyed edit.
    FDropDownForm->OnHide = TNotifyEvent();
    FDropDownForm->OnDestroy = TNotifyEvent();
    // The back pointer is cleared before Free, so nothing the form runs while it is freed can
    // reach this edit.
    FDropDownForm->SetVynDropDown(nullptr);
    FDropDownForm->Free();
    FDropDownForm = nullptr;
  }
  // The header, footer, button appearance and glyph are owned outright and deleted by hand. Each
  // pointer is nulled so that no later Notification or event sees a dangling one.
  delete FDropDownHeader;
  FDropDownHeader = nullptr;
  delete FDropDownFooter;
  FDropDownFooter = nullptr;
  delete FButtonAppearance;
  FButtonAppearance = nullptr;
  delete FButtonGlyph;
  FButtonGlyph = nullptr;
}

// Does nothing when a form already exists, so a descendant may call it again from its own
// constructor. The form starts hidden and borderless, sized from DropDownWidth and DropDownHeight.
// Its key and wheel events relay to this edit, and its hide runs AfterDropUp.
void TVynCustomDropDown::CreateDropDownForm() {
  if (FDropDownForm) return;
  FDropDownForm = TForm::CreateNew<TDropDownForm>(this);
  FDropDownForm->SetVynDropDown(this);
  FDropDownForm->SetBorderStyle(TFormBorderStyle::bsNone);
  FDropDownForm->SetVisible(false);
  FDropDownForm->SetWidth(FDropDownWidth);
  FDropDownForm->SetHeight(FDropDownHeight);
  FDropDownForm->OnClose = TCloseEvent(this, &TVynCustomDropDown::FormClose);
  // OnHide goes through FormHideRelay to AfterDropUp. FDroppedDown is therefore cleared on any
  // hide, including one the form does itself on deactivation.
  FDropDownForm->OnHide = TNotifyEvent(this, &TVynCustomDropDown::FormHideRelay);
  FDropDownForm->OnKeyPress = TKeyPressEvent(this, &TVynCustomDropDown::DropDownFormKeyPress);
  FDropDownForm->OnKeyDown = TKeyEvent(this, &TVynCustomDropDown::DropDownFormKeyDown);
  FDropDownForm->OnKeyUp = TKeyEvent(this, &TVynCustomDropDown::DropDownFormKeyUp);
  FDropDownForm->OnMouseWheelDown = TMouseWheelUpDownEvent(this, &TVynCustomDropDown::DropDownFormMouseWheelDown);
  FDropDownForm->OnMouseWheelUp = TMouseWheelUpDownEvent(this, &TVynCustomDropDown::DropDownFormMouseWheelUp);
  FDropDownForm->OnDestroy = TNotifyEvent(this, &TVynCustomDropDown::DropDownFormDestroy);
  FDropDownForm->OnSizing = TNotifyEvent(this, &TVynCustomDropDown::DropDownFormSizing);
  FDropDownForm->SetDoubleBuffered(true);
}

// Also does nothing when a button already exists. It is parented to the edit and its click opens
// the window through DropButtonClick.
void TVynCustomDropDown::CreateDropDownButton() {
  if (FDropDownButton) return;
  FDropDownButton = new TDropDownEditButton(this);
  FDropDownButton->SetParent(this);
  FDropDownButton->OnClick = TNotifyEvent(this, &TVynCustomDropDown::DropButtonClick);
  if (Designing(this)) FDropDownButton->SetColor(clBtnFace);
  UpdateDropDownButton();
}

// The height is fixed at 17 here; AdjustLayout later gives the real bounds. A non-empty custom
// glyph wins; otherwise the system's combo arrow bitmap is loaded into a local bitmap and handed
// to the button.
void TVynCustomDropDown::UpdateDropDownButton() {
  if (!FDropDownButton) return;
  // The container keeps the stored width: it is the property's.
  FDropDownButton->SetButtonWidth(FDropDownButtonWidth);
  FDropDownButton->SetHeight(17);
  FDropDownButton->SetVisible(true);
  FDropDownButton->SetFocusControl(this);
  if (FButtonGlyph && !FButtonGlyph->Empty()) {
    FDropDownButton->SetGlyph(FButtonGlyph);
    return;
  }
  TBitmap arrow;
  arrow.SetHandle(LoadBitmap(0, MAKEINTRESOURCE(OBM_COMBO)));
  FDropDownButton->SetGlyph(&arrow);
}

// Only opRemove matters. The form and button pointers are cleared in every state. During this
// edit's own destruction the other fields are nulled directly, so no setter, Invalidate or
// reparenting runs.
void TVynCustomDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomMaskEdit::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FDropDownForm) FDropDownForm = nullptr;
  if (AComponent == FDropDownButton) FDropDownButton = nullptr;
  if (ComponentState().Contains(TComponentStateItem::csDestroying)) {
    // Still forget what goes away first: nothing may reach it later.
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FControl) FControl = nullptr;
    if (AComponent == FFocusControl) FFocusControl = nullptr;
    return;
  }
  if (AComponent == FImages) {
    SetImages(nullptr);
    Invalidate();
  }
  if (AComponent == FControl) SetControl(nullptr);
  if (AComponent == FFocusControl) FFocusControl = nullptr;
}

// ---- Properties --------------------------------------------------------------------------------------

void TVynCustomDropDown::SetEditorEnabled(bool Value) {
  // Double clicks reach the edit only while the editor is enabled.
  FEditorEnabled = Value;
  if (Value) controlStyle_ += TControlStyleItem::csDoubleClicks;
  else controlStyle_ -= TControlStyleItem::csDoubleClicks;
}

void TVynCustomDropDown::SetImages(TCustomImageList* Value) {
  FImages = Value;
  // Whoever owns the list, its freeing clears the reference.
  if (Value) Value->FreeNotification(this);
}

// Assigning the same control again returns early, so it is not reparented twice.
// AdaptDropDownControl moves the control into the form, except at design time.
void TVynCustomDropDown::SetControl(TControl* Value) {
  if (FControl == Value) return;
  FControl = Value;
  if (Value) Value->FreeNotification(this);
  if (!Designing(this)) AdaptDropDownControl();
}

void TVynCustomDropDown::SetFocusControl(TWinControl* Value) {
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

// The value is copied into the owned bitmap. ButtonGlyphChanged is then called directly, so the
// button follows even when Assign raises no change event.
void TVynCustomDropDown::SetDropDownButtonGlyph(TBitmap* Value) {
  FButtonGlyph->Assign(Value);
  ButtonGlyphChanged(FButtonGlyph);
}

// An empty glyph rebuilds the button, which brings back the stock combo arrow.
void TVynCustomDropDown::ButtonGlyphChanged(TObject*) {
  if (!FDropDownButton) return;
  if (FButtonGlyph->Empty()) UpdateDropDownButton();
  else FDropDownButton->SetGlyph(FButtonGlyph);
}

// The hint goes to both the container and its inner speed button. ShowHint is on only for a
// non-empty hint, so clearing the hint also hides it.
void TVynCustomDropDown::SetDropDownButtonHint(const String& Value) {
  if (FDropDownButtonHint == Value) return;
  FDropDownButtonHint = Value;
  if (!FDropDownButton) return;
  for (TControl* c : {static_cast<TControl*>(FDropDownButton), static_cast<TControl*>(FDropDownButton->Button())}) {
    c->SetHint(Value);
    c->SetShowHint(!Value.empty());
  }
}

// Without a button the new width is not stored at all. The layout is redone only once the button
// has a window.
void TVynCustomDropDown::SetDropDownButtonWidth(Integer Value) {
  if (!FDropDownButton || Value == FDropDownButtonWidth) return;
  FDropDownButtonWidth = Value;
  FDropDownButton->SetButtonWidth(Value);
  if (FDropDownButton->HandleAllocated()) AdjustLayout();
}

void TVynCustomDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  FSelectionColorStyle = Value;
  ApplySelectionPreset(Value, FSelectionColor, FSelectionColorTo);
}

// Only 0 (scCustom) through 3 (scWindows7) are accepted. A stored 4, for example, raises
// EReadError with "Invalid SelectionColorStyle value 4".
void TVynCustomDropDown::SetSelectionColorStyleStored(Integer Value) {
  if (Value < 0 || Value > static_cast<Integer>(TSelectionColorStyle::scWindows7))
    throw EReadError(u"Invalid SelectionColorStyle value " + IntToStr(Value));
  SetSelectionColorStyle(static_cast<TSelectionColorStyle>(Value));
}

// SelectionColorStyle is streamed as a plain integer under that name, and the final true writes it
// for every instance. Reading goes through the range check above.
void TVynCustomDropDown::DefineProperties(TFiler* Filer) {
  TCustomMaskEdit::DefineProperties(Filer);
  Filer->DefineProperty(
      u"SelectionColorStyle", [this](TReader* Reader) { SetSelectionColorStyleStored(Reader->ReadInteger()); },
      [this](TWriter* Writer) { Writer->WriteInteger(static_cast<Integer>(FSelectionColorStyle)); }, true);
}

// ---- Styles and selection -----------------------------------------------------------------------------

void TVynCustomDropDown::SetComponentStyle(TZUVStyle AStyle) {
  // One style call restyles the header, footer and button appearance and overwrites the window's
  // colour, gradient end and border colour.
  FComponentStyle = AStyle;
  ApplyDropDownStyle(this, FDropDownHeader, FDropDownFooter, FButtonAppearance, AStyle, FDropDownColor,
                     FDropDownColorTo, FDropDownBorderColor);
}

void TVynCustomDropDown::SetItemAppearanceStyle(TItemAppearance* Appearance, TZUVStyle Style) {
  ApplyItemAppearanceStyle(Appearance, Style);
}

// scCustom fills R with FSelectionColor and draws its outline in the same colour. Every other
// style hands both selection colours, CornerColor and Sides to the preset drawing.
void TVynCustomDropDown::DrawSelectionBackground(TCanvas* Canvas, const TRect& R, TColor CornerColor, Integer Sides) {
  if (!Canvas) return;
  if (FSelectionColorStyle == TSelectionColorStyle::scCustom) {
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas->Brush()->SetColor(FSelectionColor);
    Canvas->Pen()->SetStyle(TPenStyle::psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(FSelectionColor);
    Canvas->Rectangle(R);
    return;
  }
  DrawSelectionPreset(Canvas, FSelectionColorStyle, FSelectionColor, FSelectionColorTo, CornerColor, R, Sides);
}

void TVynCustomDropDown::DrawGradientBackground(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps,
                                                const TRect& R, TGradientDirection Direction) {
  // The direction enum is turned into the Horizontal flag that DrawGradient takes.
  DrawGradient(Canvas, FromColor, ToColor, Steps, R, Direction == TGradientDirection::gdHorizontal);
}

// ---- Layout -------------------------------------------------------------------------------------------

Integer TVynCustomDropDown::GetMinHeight() { return EditMinHeight(Font()); }

// When the font needs more height, the edit grows and returns; the WM_SIZE this causes calls
// AdjustLayout again, which then places the button. Example, width 200, height 21, button 17,
// single border, Ctl3D, not flat: inset 4, shift 0, so the button lands at (179, 0) sized 17 x 17.
void TVynCustomDropDown::AdjustLayout() {
  const Integer minHeight = GetMinHeight();
  if (minHeight > Height()) {
    // The WM_SIZE of the new height lays out again.
    SetHeight(minHeight);
    Invalidate();
    return;
  }
  if (FDropDownButton) {
    Integer inset = BorderStyle() == TBorderStyle::bsNone ? 2 : 4;
    if (FFlat) inset = 3;
    const Integer shift = Ctl3D() ? 0 : 2;
    const Integer w = FDropDownButtonWidth;
    if (NewStyleControls() && Ctl3D() && BorderStyle() == TBorderStyle::bsSingle)
      FDropDownButton->SetBounds(Width() - w - inset - shift, FFlat ? 2 : 0, w, Height() - inset);
    else FDropDownButton->SetBounds(Width() - w - shift, 1, w, Height() - 2);
    UpdateEditRect();
  }
  Invalidate();
}

// EM_GETRECT only seeds the rectangle; bottom, left, top and right are all overwritten. Example:
// client width 196 with a 17-pixel button gives right 176. FEditRect is saved before the non-3D
// left shift, so it keeps left 1 or 2.
void TVynCustomDropDown::UpdateEditRect() {
  if (!HandleAllocated()) return;
  RECT r{};
  SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  r.Bottom = ClientHeight() + 1;
  if (BorderStyle() == TBorderStyle::bsSingle) {
    r.Left = 1;
    r.Top = 1;
  } else {
    r.Left = 2;
    r.Top = 3;
  }
  // A button wider than the edit leaves no room, never a negative one.
  r.Right = std::max<LONG>(r.Left, ClientWidth() - FDropDownButtonWidth - 3);
  FEditRect = r;
  if (!Ctl3D()) ++r.Left;
  SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

// The edit honours EM_SETRECTNP only with ES_MULTILINE. WS_CLIPCHILDREN keeps the edit's painting
// off the drop button inside it.
void TVynCustomDropDown::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // The formatting rectangle needs a multi-line edit; the text stays on one
  // line (Enter never reaches the window).
  Params.Style |= WS_CLIPCHILDREN | ES_MULTILINE | ES_AUTOHSCROLL;
}

void TVynCustomDropDown::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  UpdateEditRect();
}

// The window text, prefix and suffix included, is read before the base class destroys the handle
// and then put back into text_, so the recreated window shows the same text.
void TVynCustomDropDown::DestroyWnd() {
  // The window's own text (prefix and suffix included) comes back with it.
  const String raw = HandleAllocated() ? EditText() : text_;
  TCustomMaskEdit::DestroyWnd();
  text_ = raw;
}

// After streaming, the edit rectangle and the button's place are recomputed from the loaded
// properties, and the button's enabled state follows the edit's.
void TVynCustomDropDown::Loaded() {
  TCustomMaskEdit::Loaded();
  UpdateEditRect();
  AdjustLayout();
  if (FDropDownButton) FDropDownButton->SetEnabled(Enabled());
}

void TVynCustomDropDown::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  AdjustLayout();
}

void TVynCustomDropDown::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (FDropDownButton) FDropDownButton->SetEnabled(Enabled());
}

void TVynCustomDropDown::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (HandleAllocated()) UpdateEditRect();
}

void TVynCustomDropDown::DoEnter() {
  TCustomMaskEdit::DoEnter();
  UpdateEditRect();
}

// The base result is replaced, not combined, so the dialog manager leaves only the arrow keys to
// the edit.
void TVynCustomDropDown::HandleGetDlgCodeMessage(TWMGetDlgCode& Message) {
  InheritedMessage(Message);
  Message.Result = DLGC_WANTARROWS;
}

// The focus frame is drawn after the edit's own paint, so the edit's paint cannot cover it.
void TVynCustomDropDown::HandlePaintMessage(TWMPaint& Message) {
  InheritedMessage(Message);
  DrawFocusFrame();
}

// While disabled, the mouse state is not tracked, so the flat button's hot look does not change.
void TVynCustomDropDown::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  if (!Enabled()) return;
  FMouseInControl = true;
  DrawBorders();
}

void TVynCustomDropDown::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  if (!Enabled()) return;
  FMouseInControl = false;
  DrawBorders();
}

void TVynCustomDropDown::HandleEnter(TCMEnter& Message) {
  // Text is selected only when focus arrives without a left-button press, so a click still places
  // the caret.
  if (AutoSelect() && !controlState_.Contains(TControlStateItem::csLButtonDown)) SelectAll();
  InheritedMessage(Message);
  DrawBorders();
}

void TVynCustomDropDown::CMExit(TCMExit& Message) {
  InheritedMessage(Message);
  DrawBorders();
}

// Only flat edits with a button change anything. At design time the button looks hot while
// enabled; at run time it does while the mouse is over the edit or the edit is the active control.
void TVynCustomDropDown::DrawBorders() {
  if (!FFlat || !FDropDownButton) return;
  const bool hot = Designing(this) ? Enabled() : (FMouseInControl || Screen->ActiveControl() == this);
  FDropDownButton->Button()->SetFocused(hot);
}

// Drawn only when the editor is disabled, the edit is focused and has a window, at run time and
// with FocusDraw on. Example, 200 x 21 with a 17-pixel button: a highlight box (2, 2, 182, 19),
// with the text drawn in (4, 2, 179, 19).
void TVynCustomDropDown::DrawFocusFrame() {
  if (FEditorEnabled || !HandleAllocated() || !Focused() || Designing(this) || !FFocusDraw) return;
  TWindowDCCanvas dc(Handle());
  if (!dc.Valid()) return;
  TCanvas* c = dc.Canvas();
  TRect r{2, 2, Width() - FDropDownButtonWidth - 1, Height() - 2};
  c->Pen()->SetStyle(TPenStyle::psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  c->Brush()->SetColor(clHighlight);
  c->Rectangle(r);
  r.Left += 2;
  r.Right -= 3;
  c->Font()->Assign(Font());
  c->Font()->SetColor(clHighlightText);
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  const String text = GetText();
  RECT rc = r;
  DrawTextW(c->Handle(), text.c_str(), static_cast<int>(text.size()), &rc, DT_SINGLELINE | DT_VCENTER);
}

// ---- Opening and closing ---------------------------------------------------------------------------------

void TVynCustomDropDown::DropButtonClick(TObject*) {
  if (Designing(this) || !FDropDownForm || FDropDownForm->Visible()) return;
  // A click that closed the window by taking its activation does not open
  // it again.
  if (static_cast<Cardinal>(GetTickCount() - FDropDownForm->DeActivateTime()) > 250) DoShowDropDown();
}

// The focus control gets focus only if it is a tab stop, can take focus and does not already have
// it.
void TVynCustomDropDown::FocusDropDownControl() {
  TWinControl* c = FFocusControl;
  if (c && c->TabStop() && c->CanFocus() && !c->Focused()) c->SetFocus();
}

// The control is moved into the form, below a visible header with a 2-pixel gap or else at the
// border width; alClient then stretches it over the client area.
void TVynCustomDropDown::AdaptDropDownControl() {
  if (!FControl || !FDropDownForm) return;
  FControl->SetParent(FDropDownForm);
  TVynHeader* header = FDropDownForm->Header();
  FControl->SetTop(header && header->Visible() ? header->Height() + 2 : FDropDownBorderWidth);
  FControl->SetAlign(TAlign::alClient);
}

// Width: DropDownWidth when positive, else a visible control's width, else the edit's. Height:
// DropDownHeight when positive, else twice the border (a negative border counts as 0) plus the
// visible header, footer and control. Example: border 1, header 22, footer 22, control 100 gives
// 146.
void TVynCustomDropDown::UpdateDropDownSize() {
  if (!FDropDownForm) return;
  Integer w, h;
  if (FDropDownWidth > 0) w = FDropDownWidth;
  else if (FControl && FControl->Visible()) w = FControl->Width();
  else w = Width();
  if (FDropDownHeight > 0) {
    h = FDropDownHeight;
  } else {
    h = 2 * std::max(0, FDropDownBorderWidth);
    if (TVynHeader* header = FDropDownForm->Header(); header && header->Visible()) h += header->Height();
    if (TVynFooter* footer = FDropDownForm->Footer(); footer && footer->Visible()) h += footer->Height();
    if (FControl && FControl->Visible()) h += FControl->Height();
  }
  FDropDownForm->SetWidth(w);
  FDropDownForm->SetHeight(h);
}

void TVynCustomDropDown::DoShowDropDown() {
  TDropDownForm* form = FDropDownForm;
  if (Designing(this) || !form || form->Visible() || !Enabled() || ReadOnly()) return;
  // The handler first; the text to restore on a cancel.
  BeforeDropDown();
  // Captured after BeforeDropDown, so Escape restores the text as that handler left it.
  FOldText = GetText();
  // The shadow of this opening.
  form->SetShadow(FDropDownShadow);
  form->InitializeAndUpdate();
  // The drop shadow is a class style, so setting or clearing it changes the window class of the
  // form rather than just this one window.
  DWORD style = GetClassLongW(form->Handle(), GCL_STYLE);
  style = form->Shadow() ? (style | CS_DROPSHADOW) : (style & ~DWORD(CS_DROPSHADOW));
  SetClassLongW(form->Handle(), GCL_STYLE, static_cast<LONG>(style));
  // Provisional place, size, the control, the smallest size.
  form->SetLeft(Left());
  form->SetTop(Top());
  UpdateDropDownSize();
  AdaptDropDownControl();
  // Applied after UpdateDropDownSize, so these minimums also limit later sizing with the grip.
  form->Constraints()->SetMinWidth(80);
  form->Constraints()->SetMinHeight(50);
  // Keys typed in the control reach the edit.
  if (auto* control = DynCast<TWinControl>(FControl)) {
    control->OnKeyDown = TKeyEvent(this, &TVynCustomDropDown::DropDownControlKeyDown);
    control->OnKeyPress = TKeyPressEvent(this, &TVynCustomDropDown::DropDownControlKeyPress);
    control->OnKeyUp = TKeyEvent(this, &TVynCustomDropDown::DropDownControlKeyUp);
  }
  // Below the edit, or above it near the bottom of the screen (the
  // edit's top is what is tested).
  const TPoint p = Parent() ? Parent()->ClientToScreen(TPoint{Left(), Top()}) : ClientToScreen(TPoint{0, 0});
  // Below overlaps the edit's bottom pixel. Example for dpAuto: edit top 700, height 21, window
  // 200 high, screen 900: 200 + 700 is not below 900, so the window goes above, at 500.
  const Integer below = p.Y + Height() - 1, above = p.Y - form->Height();
  switch (FDropPosition) {
    case TDropPosition::dpAuto:
      form->SetBounds(p.X, form->Height() + p.Y < GetSystemMetrics(SM_CYSCREEN) ? below : above, form->Width(),
                      form->Height());
      break;
    case TDropPosition::dpDown: form->SetBounds(p.X, below, form->Width(), form->Height()); break;
    case TDropPosition::dpUp: form->SetBounds(p.X, above, form->Width(), form->Height()); break;
  }
  // The handler may refuse, or move the window.
  bool accept = true;
  if (OnDropDown) OnDropDown(this, accept);
  // The place is read after the handler, so a handler that moves the window decides where it
  // shows.
  const Integer left = form->Left(), top = form->Top();
  // A size the user gave with the grip.
  if (FUserWidth != -1) {
    form->SetWidth(FUserWidth);
    form->SetHeight(FUserHeight);
  }
  const Integer w = form->Width(), h = form->Height();
  // A refused opening shows nothing: the edit keeps the focus, nothing
  // closes later and no deactivation is recorded.
  if (!accept) return;
  // Placed and sized before the window is shown, so that a display
  // never shows it elsewhere or empty.
  form->SetBounds(left, top, w, h);
  form->Show();
  // The hide and show stay at the same bounds, so only the shadow changes.
  if (FDropDownShadow && FForceShadow) {
    // Shown once more so that the shadow is drawn, at the same place.
    form->Hide();
    form->SetBounds(left, top, w, h);
    form->Show();
  }
  // FDroppedDown is set only after Show returns, so if showing raises, it stays false.
  FDroppedDown = true;
  FocusDropDownControl();
}

// The size is recorded before hiding. Hide fires OnHide, which runs AfterDropUp; if Hide raises,
// FDroppedDown is still cleared before the error goes on. Cancel restores FOldText before OnDropUp
// runs.
void TVynCustomDropDown::DoHideDropDown(bool Cancel) {
  TDropDownForm* form = FDropDownForm;
  if (Designing(this) || !form || !form->Visible()) return;
  // The next opening keeps a size the user gave with the grip.
  FUserWidth = form->Width();
  FUserHeight = form->Height();
  try {
    form->Hide();
  } catch (...) {
    FDroppedDown = false;
    throw;
  }
  FDroppedDown = false;
  Application->CancelHint();
  if (Cancel) SetText(FOldText);
  if (OnDropUp) OnDropUp(this, Cancel);
}

// This also runs when the form hides itself on deactivation. Focus returns to the edit only if it
// can take it and is not being destroyed.
void TVynCustomDropDown::AfterDropUp(TObject*) {
  FDroppedDown = false;
  if (TabStop() && CanFocus() && !Focused() && !ComponentState().Contains(TComponentStateItem::csDestroying))
    SetFocus();
}

// ---- Keys between the window and the edit -----------------------------------------------------------------

void TVynCustomDropDown::DropDownFormMouseWheelDown(TObject*, TShiftState, TPoint, bool&) { StepNext(); }
void TVynCustomDropDown::DropDownFormMouseWheelUp(TObject*, TShiftState, TPoint, bool&) { StepPrevious(); }

void TVynCustomDropDown::DropDownFormKeyPress(TObject*, Char& Key) {
  // Tab's work is its key down's; a one-line edit takes no tab character.
  if (Key == VK_TAB) return;
  // Sent synchronously with LPARAM 0, so the edit sees no repeat count or scan code.
  SendMessageW(Handle(), WM_CHAR, static_cast<WPARAM>(Key), 0);
}

void TVynCustomDropDown::DropDownFormKeyDown(TObject*, Word& Key, TShiftState) {
  SendMessageW(Handle(), WM_KEYDOWN, Key, 0);
}

void TVynCustomDropDown::DropDownFormKeyUp(TObject*, Word& Key, TShiftState) {
  SendMessageW(Handle(), WM_KEYUP, Key, 0);
}

void TVynCustomDropDown::DropDownControlKeyDown(TObject*, Word& Key, TShiftState) {
  SendMessageW(Handle(), WM_KEYDOWN, Key, 0);
}

void TVynCustomDropDown::DropDownControlKeyUp(TObject*, Word& Key, TShiftState) {
  SendMessageW(Handle(), WM_KEYUP, Key, 0);
}

void TVynCustomDropDown::DropDownControlKeyPress(TObject*, Char& Key) {
  SendMessageW(Handle(), WM_CHAR, static_cast<WPARAM>(Key), 0);
}

// The step always happens, whatever the base class reports as handled, and the base result is what
// returns.
bool TVynCustomDropDown::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  const bool handled = TCustomMaskEdit::DoMouseWheelDown(Shift, MousePos);
  StepNext();
  return handled;
}

bool TVynCustomDropDown::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  const bool handled = TCustomMaskEdit::DoMouseWheelUp(Shift, MousePos);
  StepPrevious();
  return handled;
}

void TVynCustomDropDown::KeyDown(Word& Key, TShiftState Shift) {
  TCustomMaskEdit::KeyDown(Key, Shift);
  if (Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
    if (FDroppedDown) DoHideDropDown(false);
    else DoShowDropDown();
  }
}

void TVynCustomDropDown::KeyPress(Char& Key) {
  TCustomMaskEdit::KeyPress(Key);
  // Enter is zeroed because the window is multi-line and would otherwise insert a line break.
  if (Key == u'\r') Key = 0;
}

// Enter closes and keeps the value, Escape closes and restores the text, F4 toggles the window.
// Other keys do nothing.
void TVynCustomDropDown::EnterEscapeF4(Word Key) {
  if (Key == VK_RETURN) DoHideDropDown(false);
  else if (Key == VK_ESCAPE) DoHideDropDown(true);
  else if (Key == VK_F4) {
    if (FDropDownForm && FDropDownForm->Visible()) DoHideDropDown(false);
    else DoShowDropDown();
  }
}

// The checks run in order: design-time pass-through, the Alt-arrow toggle, a disabled editor,
// Ctrl+Tab and Ctrl+Enter, then the value's editing rules.
void TVynCustomDropDown::HandleKeyDownMessage(TWMKey& Message) {
  if (Designing(this)) {
    InheritedMessage(Message);
    return;
  }
  const Word key = Message.CharCode();
  // Alt+Up and Alt+Down open and close the window.
  if (GetKeyState(VK_MENU) < 0 && (key == VK_UP || key == VK_DOWN)) {
    if (FDroppedDown) DoHideDropDown(false);
    else DoShowDropDown();
    return;
  }
  // A disabled editor: Enter, Escape and F4 only.
  if (!FEditorEnabled && Enabled()) {
    if (!ReadOnly()) EnterEscapeF4(key);
    if (key == VK_RETURN || key == VK_ESCAPE) InheritedMessage(Message);
    return;
  }
  // Ctrl+Tab and Ctrl+Enter pass on
  if (GetKeyState(VK_CONTROL) < 0 && (key == VK_TAB || key == VK_RETURN)) {
    InheritedMessage(Message);
    return;
  }
  // The value's editing keys, the edit, then Enter, Escape and F4.
  if (!EditingKeyDown(Message)) return;
  InheritedMessage(Message);
  AfterEditingKeyDown(Message);
  if (!ReadOnly()) EnterEscapeF4(Message.CharCode());
}

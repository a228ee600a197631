// The drop-down window's header and footer: their settings
// (THeaderAppearance, TFooterAppearance, the button collections and
// TVynButtonAppearance), the strips (TVynHeader, TVynFooter), their buttons
// (TVynButton) and the button list (TDbgList).
#include <algorithm>

#include "gridlib/editors/DropDownParts.h"
#include "gridlib/render/QyrHTMLE.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"

using namespace grideditors;

// ---- TDbgList -----------------------------------------------------------------------------------

void TDbgList::AssignList(TList* ListA) {
  // The list is emptied first, so a null source leaves it empty. Only the pointers are copied, not
  // the objects they point to.
  Clear();
  if (!ListA) return;
  for (Integer i = 0; i < ListA->Count(); ++i) Add(ListA->Items(i));
}

// Range-checked read. With Count 3, index 2 returns the last item and index 3 throws.
void* TDbgList::Items(Integer Index) const {
  // A negative index is as far outside the list as one past its end.
  if (Index < 0 || Index >= Count()) throw Exception(u"Index out of bounds in list read access");
  return TList::Items(Index);
}

// ---- TVynButtonAppearance --------------------------------------------------------------------------

TVynButtonAppearance::TVynButtonAppearance()
    : FColorChecked(ShadeColor(0xF5F0E1, -10, -10, 0)),
      FColorCheckedTo(ShadeColor(0xF9D2B2, -10, -10, 0)),
      FFont(new TFont) {
  // The appearance owns this font and deletes it in its destructor.
  FFont->SetName(u"Tahoma");
}

TVynButtonAppearance::~TVynButtonAppearance() { delete FFont; }

// OnChange fires only when a colour really changes, once per changed field. Assigning an identical
// appearance therefore raises no events.
void TVynButtonAppearance::Change(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  if (OnChange) OnChange(this);
}

// Each expansion defines a setter such as SetColorHot that routes through Change into the field
// with the matching name.
#define VYN_APPEARANCE_SETTER(N) \
  void TVynButtonAppearance::Set##N(TColor Value) { Change(F##N, Value); }
VYN_APPEARANCE_SETTER(Color)
VYN_APPEARANCE_SETTER(ColorTo)
VYN_APPEARANCE_SETTER(ColorHot)
VYN_APPEARANCE_SETTER(ColorHotTo)
VYN_APPEARANCE_SETTER(ColorDown)
VYN_APPEARANCE_SETTER(ColorDownTo)
VYN_APPEARANCE_SETTER(ColorDisabled)
VYN_APPEARANCE_SETTER(ColorDisabledTo)
VYN_APPEARANCE_SETTER(ColorChecked)
VYN_APPEARANCE_SETTER(ColorCheckedTo)
VYN_APPEARANCE_SETTER(BorderColor)
VYN_APPEARANCE_SETTER(BorderColorHot)
VYN_APPEARANCE_SETTER(BorderColorDown)
VYN_APPEARANCE_SETTER(BorderColorDisabled)
VYN_APPEARANCE_SETTER(BorderColorChecked)
#undef VYN_APPEARANCE_SETTER

void TVynButtonAppearance::SetGradient(TGradientDirection Value) {
  if (FGradient == Value) return;
  FGradient = Value;
  if (OnChange) OnChange(this);
}

// The value's contents are copied into the owned font; the caller keeps Value. No OnChange is
// raised for the font.
void TVynButtonAppearance::SetFont(TFont* Value) { FFont->Assign(Value); }

// The copy goes through the setters, so each differing colour and the gradient raise OnChange. The
// font is not part of this copy. Any other source type goes to the base Assign.
void TVynButtonAppearance::Assign(TPersistent* Source) {
  auto* s = DynCast<TVynButtonAppearance>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  SetColor(s->Color());
  SetColorTo(s->ColorTo());
  SetColorHot(s->ColorHot());
  SetColorHotTo(s->ColorHotTo());
  SetColorDown(s->ColorDown());
  SetColorDownTo(s->ColorDownTo());
  SetColorDisabled(s->ColorDisabled());
  SetColorDisabledTo(s->ColorDisabledTo());
  SetColorChecked(s->ColorChecked());
  SetColorCheckedTo(s->ColorCheckedTo());
  SetBorderColor(s->BorderColor());
  SetBorderColorHot(s->BorderColorHot());
  SetBorderColorDown(s->BorderColorDown());
  SetBorderColorDisabled(s->BorderColorDisabled());
  SetBorderColorChecked(s->BorderColorChecked());
  SetGradient(s->Gradient());
}

// ---- Buttons of the settings -------------------------------------------------------------------------

void THeaderButton::Assign(TPersistent* Source) {
  // Fields are copied directly, with no change notification. A source that is not a header button
  // goes to the base class.
  auto* s = DynCast<THeaderButton>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  FCaption = s->FCaption;
  FImageIndex = s->FImageIndex;
  FEnabled = s->FEnabled;
  FWidth = s->FWidth;
  FHeight = s->FHeight;
}

// The base copies the shared header fields. The modal result is copied only from another footer
// button, so a plain header button as source leaves FModalResult as it was.
void TFooterButton::Assign(TPersistent* Source) {
  THeaderButton::Assign(Source);
  if (auto* s = DynCast<TFooterButton>(Source)) FModalResult = s->FModalResult;
}

// ---- Header and footer settings ---------------------------------------------------------------------

TDropDownStripAppearance::TDropDownStripAppearance(TPersistent* AOwner, TCollection* Buttons, bool TahomaFont)
    : FOwner(AOwner), FFont(new TFont), FButtons(Buttons) {
  // The header passes true for TahomaFont and the footer passes false.
  if (TahomaFont) FFont->SetName(u"Tahoma");
}

// The strip settings own both the buttons collection handed to the constructor and the font.
TDropDownStripAppearance::~TDropDownStripAppearance() {
  delete FButtons;
  delete FFont;
}

void TDropDownStripAppearance::SetFont(TFont* Value) { FFont->Assign(Value); }

// Copies only the colours, font and gradient. Visibility, size, caption, image and buttons stay as
// they are. A null source is ignored.
void TDropDownStripAppearance::AssignColors(TDropDownStripAppearance* Source) {
  if (!Source) return;
  FColor = Source->FColor;
  FColorTo = Source->FColorTo;
  FBorderColor = Source->FBorderColor;
  FFont->Assign(Source->FFont);
  FGradientDirection = Source->FGradientDirection;
}

// Full copy, including the buttons collection and alignment. Source must not be null; both Assign
// overrides call this only after their type check.
void TDropDownStripAppearance::AssignStrip(TDropDownStripAppearance* Source) {
  FVisible = Source->FVisible;
  FHeight = Source->FHeight;
  FBorderWidth = Source->FBorderWidth;
  FBorderColor = Source->FBorderColor;
  FColor = Source->FColor;
  FColorTo = Source->FColorTo;
  FGradientDirection = Source->FGradientDirection;
  FCaption = Source->FCaption;
  FFont->Assign(Source->FFont);
  FImageIndex = Source->FImageIndex;
  FButtons->Assign(Source->FButtons);
  FButtonAlignment = Source->FButtonAlignment;
}

THeaderAppearance::THeaderAppearance(TPersistent* AOwner)
    : TDropDownStripAppearance(AOwner, new THeaderButtons(AOwner), true) {}

void THeaderAppearance::Assign(TPersistent* Source) {
  if (auto* s = DynCast<THeaderAppearance>(Source)) AssignStrip(s);
  else TPersistent::Assign(Source);
}

TFooterAppearance::TFooterAppearance(TPersistent* AOwner)
    : TDropDownStripAppearance(AOwner, new TFooterButtons(AOwner), false) {}

// On top of the shared strip copy, a footer also copies its size-grip flag.
void TFooterAppearance::Assign(TPersistent* Source) {
  auto* s = DynCast<TFooterAppearance>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  AssignStrip(s);
  FSizeGrip = s->FSizeGrip;
}

// ---- TVynButton ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynButton)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
  MESSAGE_HANDLER(CM_BUTTONPRESSED, CMButtonPressed)
  MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
  MESSAGE_HANDLER(CM_FOCUSCHANGED, CMFocusChanged)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
END_MESSAGE_MAP

TVynButton::TVynButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  SetParentFont(true);
  Font()->SetName(u"Tahoma");
  SetDoubleBuffered(true);
  SetShowHint(false);
  // The captured mouse keeps MouseUp coming after a press that is dragged outside the button.
  controlStyle_ += TControlStyleItem::csCaptureMouse;
  controlStyle_ += TControlStyleItem::csClickEvents;
  controlStyle_ += TControlStyleItem::csDoubleClicks;
  // The timer is started on mouse enter. At each tick it checks whether the cursor has left
  // without a CM_MOUSELEAVE, and clears the hot look if so.
  FUnHotTimer = new TTimer(this);
  FUnHotTimer->SetEnabled(false);
  FUnHotTimer->SetInterval(1);
  FUnHotTimer->SetOnTimer(TNotifyEvent(this, &TVynButton::UnHotTimerTick));
}

TVynButton::~TVynButton() = default;

// SetDown during loading only stores the value in FLoadedDown; it is applied here, once loading
// has ended.
void TVynButton::Loaded() {
  TCustomControl::Loaded();
  if (FLoadedDown) SetDown(true);
}

void TVynButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FImages) FImages = nullptr;
}

void TVynButton::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TVynButton::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Invalidate();
}

// The caption is measured in the appearance font. With an image, each dimension takes the larger
// of the text and the image, then 4 px are added to the height and 8 px to the width. For example,
// text 40×13 with 16×16 images gives 48×20.
void TVynButton::AutoSizeButton() {
  if (!FAppearance) return;
  // Measured on a memory canvas: the button may have no window yet.
  TBitmap probe;
  probe.SetSize(1, 1);
  probe.Canvas()->Font()->Assign(FAppearance->Font());
  TSize s = GetTextSize(probe.Canvas(), Caption());
  if (FImages && FImageIndex >= 0) {
    s.cx = std::max<Integer>(s.cx, FImages->Width());
    s.cy = std::max<Integer>(s.cy, FImages->Height());
  }
  SetHeight(s.cy + 4);
  SetWidth(s.cx + 8);
}

// A disabled button is forced to absDisabled and any drag stops. Once re-enabled, it returns to
// absExclusive if it is down in a group, and to absUp otherwise. A check-style button that is down
// always shows absDown.
void TVynButton::NormaliseState() {
  if (!Enabled()) {
    FState = TVynButtonState::absDisabled;
    FDragging = false;
  } else if (FState == TVynButtonState::absDisabled) {
    FState = FDown && FGroupIndex != 0 ? TVynButtonState::absExclusive : TVynButtonState::absUp;
  }
  if (FStyle == TVynButtonStyle::tasCheck && FDown) FState = TVynButtonState::absDown;
}

// Paints the parent into this button's canvas. The DC is clipped to the button and its origin is
// moved by Left and Top, so the parent's pixel at (Left,Top) lands at (0,0). The DC is then
// restored, and Refresh makes the canvas reselect its own objects.
void TVynButton::PaintParentBackground() {
  TWinControl* parent = Parent();
  if (!parent || !parent->HandleAllocated()) return;
  HDC dc = Canvas()->Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, Width(), Height());
  POINT old{};
  OffsetWindowOrgEx(dc, Left(), Top(), &old);
  SendMessageW(parent->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessageW(parent->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  TWinCtrl::PaintCtrls(parent, dc, nullptr);
  RestoreDC(dc, saved);
  Canvas()->Refresh();
}

// The state is normalised before DrawButton chooses colours from it. The parent is painted first
// so the button is drawn over it.
void TVynButton::Paint() {
  NormaliseState();
  PaintParentBackground();
  DrawButton();
}

// Colour priority, highest first: disabled, pressed with the mouse inside, down, hot or focused,
// then normal. Only the disabled and normal looks use the gradient pair; the others use one flat
// colour.
void TVynButton::DrawButton() {
  if (!FAppearance) return;
  TVynButtonAppearance* a = FAppearance;
  TColor from, to, border;
  if (FState == TVynButtonState::absDisabled) {
    from = a->ColorDisabled(), to = a->ColorDisabledTo(), border = a->BorderColorDisabled();
  } else if (FState == TVynButtonState::absDown && FMouseInControl) {
    from = to = a->ColorDown(), border = a->BorderColorDown();
  } else if (FDown) {
    from = to = a->ColorChecked(), border = a->BorderColorChecked();
  } else if (FMouseInControl || Focused()) {
    from = to = a->ColorHot(), border = a->BorderColorHot();
  } else {
    from = a->Color(), to = a->ColorTo(), border = a->BorderColor();
  }
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  DrawBackground(c, r, from, to, border, 1, a->Gradient());
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  c->Font()->Assign(a->Font());
  DrawImageCaption(c, r, Caption(), FImages, FImageIndex);
}

// Compares the cursor's real position with FMouseInControl, and sends itself the enter or leave
// message when they disagree.
void TVynButton::UpdateTracking() {
  if (!Enabled() || !HandleAllocated()) return;
  const TPoint p = ScreenToClient(Mouse->CursorPos());
  const bool inside = Contains(ClientRect(), p);
  if (inside != FMouseInControl) Perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

// Reacts only to the left button while enabled. A button that is already down keeps its state,
// except that a check-style button always shows absDown. FDragging then drives MouseMove and
// MouseUp.
void TVynButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft || !Enabled()) return;
  FMouseDownInControl = true;
  if (!FDown) FState = TVynButtonState::absDown;
  if (FStyle == TVynButtonStyle::tasCheck) FState = TVynButtonState::absDown;
  Invalidate();
  FDragging = true;
}

// While dragging, a cursor inside shows absDown, or absExclusive for a non-check button that is
// down. Outside, the button shows absExclusive when down and absUp otherwise. It repaints only
// when the state changes.
void TVynButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (FDragging) {
    TVynButtonState s;
    if (Contains(ClientRect(), TPoint{X, Y}))
      s = FStyle == TVynButtonStyle::tasCheck && FDown
              ? TVynButtonState::absDown
              : (FDown ? TVynButtonState::absExclusive : TVynButtonState::absDown);
    else s = FDown ? TVynButtonState::absExclusive : TVynButtonState::absUp;
    if (s != FState) {
      FState = s;
      Invalidate();
    }
  } else if (!FMouseInControl) {
    UpdateTracking();
  }
}

// Only a release inside counts. A grouped button toggles through SetDown. An ungrouped one clears
// its hot state, and toggles if it is check style. Because FMouseInControl was cleared,
// UpdateTracking then raises CM_MOUSEENTER again if the cursor is still over the button.
void TVynButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  FMouseDownInControl = false;
  Invalidate();
  if (FDragging) {
    FDragging = false;
    if (Contains(ClientRect(), TPoint{X, Y})) {
      if (FGroupIndex != 0) {
        SetDown(!FDown);
      } else {
        FState = TVynButtonState::absUp;
        FMouseInControl = false;
        FHot = false;
        if (FStyle == TVynButtonStyle::tasCheck) SetDown(!FDown);
      }
    }
  }
  UpdateTracking();
}

// An ungrouped push button can never be down. A check-style button takes the value directly and
// sends no broadcast. Any other button ignores a repeat, refuses to go up unless FAllowAllUp, and
// tells its siblings through the parent when it goes down.
void TVynButton::SetDown(bool Value) {
  if (ComponentState().Contains(TComponentStateItem::csLoading)) {
    FLoadedDown = Value;
    return;
  }
  if (FGroupIndex == 0 && FStyle == TVynButtonStyle::tasButton) Value = false;
  if (FStyle == TVynButtonStyle::tasCheck) {
    FDown = Value;
    FState = Value ? TVynButtonState::absDown : TVynButtonState::absUp;
    Invalidate();
    return;
  }
  if (Value == FDown) return;
  if (FDown && !Value && !FAllowAllUp) return;
  FDown = Value;
  if (Value) {
    FState = TVynButtonState::absExclusive;
    if (Parent()) {
      TMessage m(CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this));
      Parent()->Broadcast(m);
    }
  } else {
    FState = TVynButtonState::absUp;
  }
  Invalidate();
}

// Ignores other groups and its own broadcast. When another button of the group goes down, this one
// is released if it was down. The group also takes the sender's FAllowAllUp, so the whole group
// shares one setting.
void TVynButton::CMButtonPressed(TMessage& Message) {
  auto* sender = reinterpret_cast<TVynButton*>(Message.LParam);
  if (static_cast<Integer>(Message.WParam) != FGroupIndex || !sender || sender == this) return;
  if (sender->FDown && FDown) {
    FDown = false;
    FState = TVynButtonState::absUp;
    Invalidate();
  }
  FAllowAllUp = sender->FAllowAllUp;
}

// The parent form's ModalResult is set to this button's result whatever it is. For results in the
// two listed ranges, the picker is hidden, and the listed negative results hide it as cancelled. A
// keyboard click skips the inherited Click, so OnClick does not fire for it.
void TVynButton::Click() {
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  const TModalResult mr = FModalResult;
  if (FDropDown && ((mr >= mrOk && mr <= mrAbort) || (mr >= mrIgnore && mr <= mrYesToAll))) {
    const bool cancelled = mr == mrCancel || mr == mrAbort || mr == mrIgnore || mr == mrNo || mr == mrNoToAll;
    FDropDown->DoHideDropDown(cancelled);
  }
  if (!FKeyboardClick) TCustomControl::Click();
}

// The button shows pressed while Click runs. FKeyboardClick is cleared even when Click throws, and
// the exception is then re-thrown.
void TVynButton::KeyboardClick() {
  FState = TVynButtonState::absDown;
  Invalidate();
  FKeyboardClick = true;
  try {
    Click();
  } catch (...) {
    FKeyboardClick = false;
    throw;
  }
  FKeyboardClick = false;
}

void TVynButton::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if ((Key == VK_RETURN || Key == VK_SPACE) && Enabled()) KeyboardClick();
}

void TVynButton::KeyUp(Word& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  // On release, the pressed look goes back to exclusive or up, unless a mouse drag is in progress.
  if ((Key == VK_RETURN || Key == VK_SPACE) && FState == TVynButtonState::absDown && !FDragging) {
    FState = FDown ? TVynButtonState::absExclusive : TVynButtonState::absUp;
    Invalidate();
  }
}

// A character matching the caption's accelerator clicks an enabled, visible button. Result 1 marks
// the character as handled.
void TVynButton::CMDialogChar(TCMDialogChar& Message) {
  if (IsAccel(Message.CharCode(), Caption()) && Enabled() && Visible()) {
    KeyboardClick();
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

// The designer gets no hot tracking. Starting the timer covers the case where the leave message
// never arrives.
void TVynButton::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) return;
  FMouseInControl = true;
  FHot = true;
  if (Enabled()) Invalidate();
  FUnHotTimer->SetEnabled(true);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TVynButton::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  FUnHotTimer->SetEnabled(false);
  FMouseInControl = false;
  FHot = false;
  if (Enabled()) Invalidate();
  if (OnMouseLeave) OnMouseLeave(this);
}

// The timer keeps running while the cursor is over the button. Once the cursor is outside, the
// timer stops and the hot look is cleared.
void TVynButton::UnHotTimerTick(TObject*) {
  if (!HandleAllocated() || Contains(ClientRect(), ScreenToClient(Mouse->CursorPos()))) return;
  FUnHotTimer->SetEnabled(false);
  FMouseInControl = false;
  FHot = false;
  Invalidate();
}

// DrawButton reads Enabled and Focused, so these changes only need a repaint.
void TVynButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TVynButton::CMFocusChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TVynButton::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void TVynButton::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

// ---- The strips -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynDropDownStrip)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
END_MESSAGE_MAP

TVynDropDownStrip::TVynDropDownStrip(TComponent* AOwner, TDropDownStripAppearance* Appearance)
    : TCustomControl(AOwner), FAppearance(Appearance), FButtonList(new TDbgList) {
  // The strip owns both the appearance passed in and the button list, and deletes them in its
  // destructor.
  SetDoubleBuffered(true);
  SetBorderWidth(0);
  controlStyle_ += TControlStyleItem::csAcceptsControls;
  controlStyle_ += TControlStyleItem::csClickEvents;
  controlStyle_ += TControlStyleItem::csDoubleClicks;
}

TVynDropDownStrip::~TVynDropDownStrip() {
  delete FButtonList;
  delete FAppearance;
}

void TVynDropDownStrip::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  // Existing buttons keep the images they had until UpdateButtons passes FImages on to them.
  if (Value) Value->FreeNotification(this);
}

void TVynDropDownStrip::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  // The buttons are owned by the strip. Removing each one from the list as it is destroyed stops
  // ClearButtons from freeing it twice.
  if (auto* b = DynCast<TVynButton>(AComponent)) FButtonList->Remove(b);
}

// Binding to a picker copies its image list, its header or footer settings (chosen by the
// subclass's SourceAppearance) and its colour. Unbinding only drops the images.
void TVynDropDownStrip::SetDropDown(TVynCustomDropDown* Value) {
  FDropDown = Value;
  if (!Value) {
    SetImages(nullptr);
    return;
  }
  SetImages(Value->Images());
  FAppearance->Assign(SourceAppearance());
  // Under a strip of no colour the window's background shows.
  if (Value->DropDownColor() != clNone) SetColor(Value->DropDownColor());
}

TCollection* TVynDropDownStrip::SourceButtons() const {
  TDropDownStripAppearance* a = SourceAppearance();
  return a ? a->ButtonList() : nullptr;
}

void TVynDropDownStrip::BuildButtons() {
  if (FDropDown) CreateButtons();
}

// The area is inset by 2, with 3 at the bottom. For example, a 200×24 strip gives 2,2,198,21,
// which is 19 high.
TRect TVynDropDownStrip::ButtonArea() {
  const TRect r = ClientRect();
  return {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 3};
}

// The buttons are rebuilt from scratch, one per collection item. Footer items also get the picker
// and a modal result, so clicking them can close the picker. An item's width or height overrides
// the measured size only when positive, and the height is then capped at the area (item height 30
// in a 19 area gives 19). Tag holds the item's index.
void TVynDropDownStrip::CreateButtons() {
  TCollection* buttons = SourceButtons();
  if (!FDropDown || !buttons) return;
  ClearButtons();
  const Integer areaHeight = ButtonArea().Height();
  for (Integer i = 0; i < buttons->Count(); ++i) {
    // Every item is treated as a THeaderButton; footer buttons are read this way through their
    // THeaderButton base.
    auto* item = static_cast<THeaderButton*>(buttons->Items(i));
    auto* b = new TVynButton(this);
    b->SetParent(this);
    b->SetAppearance(FDropDown->ButtonAppearance());
    b->SetCaption(item->Caption());
    b->SetImages(FImages);
    b->SetImageIndex(item->ImageIndex());
    b->SetEnabled(item->Enabled());
    if (auto* f = DynCast<TFooterButton>(item)) {
      b->SetDropDown(FDropDown);
      b->SetModalResult(f->ModalResult());
    }
    b->AutoSizeButton();
    if (item->Width() > 0) b->SetWidth(item->Width());
    if (item->Height() > 0) b->SetHeight(item->Height());
    if (b->Height() > areaHeight) b->SetHeight(std::max(0, areaHeight));
    b->SetTag(i);
    b->OnClick = TNotifyEvent(this, &TVynDropDownStrip::ButtonClick);
    FButtonList->Add(b);
  }
  ArrangeButtons();
}

void TVynDropDownStrip::ClearButtons() {
  // Freeing in reverse works with Notification removing each button from the list as it goes.
  // Clear then empties anything left over.
  for (Integer i = FButtonList->Count() - 1; i >= 0; --i) static_cast<TVynButton*>(FButtonList->Items(i))->Free();
  FButtonList->Clear();
}

// Refreshes the existing buttons in place, matched by index. Buttons beyond the collection's count
// keep their captions. Adding or removing items needs CreateButtons instead.
void TVynDropDownStrip::UpdateButtons() {
  TCollection* buttons = SourceButtons();
  for (Integer i = 0; i < FButtonList->Count(); ++i) {
    auto* b = static_cast<TVynButton*>(FButtonList->Items(i));
    if (FDropDown) b->SetAppearance(FDropDown->ButtonAppearance());
    b->SetImages(FImages);
    if (buttons && i < buttons->Count()) {
      auto* item = static_cast<THeaderButton*>(buttons->Items(i));
      b->SetCaption(item->Caption());
      b->SetImageIndex(item->ImageIndex());
      b->SetEnabled(item->Enabled());
    }
    b->SetAutoSize(true);
  }
  ArrangeButtons();
}

// With left alignment, buttons run rightwards from the area's left in list order. With right
// alignment they run leftwards from its right edge, so the first button ends up rightmost. For
// example, a.Right 198 with widths 48 and 40 places them at 150 and 110. The top is (Bottom −
// height)/2 but never above a.Top: in area 2..21, a height of 13 gives 4 and a height of 19 gives
// 2.
void TVynDropDownStrip::ArrangeButtons() {
  const TRect a = ButtonArea();
  const bool right = FAppearance->ButtonAlignment() == TButtonAlignment::baRight;
  Integer x = right ? a.Right : a.Left;
  for (Integer i = 0; i < FButtonList->Count(); ++i) {
    auto* b = static_cast<TVynButton*>(FButtonList->Items(i));
    const Integer top = std::max(a.Top, (a.Bottom - b->Height()) / 2);
    if (right) x -= b->Width();
    b->SetBounds(x, top, b->Width(), b->Height());
    if (!right) x += b->Width();
  }
}

void TVynDropDownStrip::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  ArrangeButtons();
}

void TVynDropDownStrip::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  // A drawing handler replaces all painting, including the image and caption.
  if (OnDrawBackGround) {
    OnDrawBackGround(this, c, r);
    return;
  }
  TDropDownStripAppearance* a = FAppearance;
  if (a->ColorTo() == clNone) {
    if (a->Color() != clNone) {
      c->Brush()->SetStyle(TBrushStyle::bsSolid);
      c->Brush()->SetColor(a->Color());
      c->FillRect(r);
    }
  } else {
    DrawGradient(c, a->Color(), a->ColorTo(), 80, r, a->GradientDirection() == TGradientDirection::gdHorizontal);
  }
  const Integer bw = a->BorderWidth();
  if (a->BorderColor() != clNone && bw > 0) {
    // The border is BorderWidth pixels inside the strip: along the edge that
    // meets the picker's control, and around the other three sides when the
    // window draws no border of its own. The lighter line runs inside it.
    c->Brush()->SetStyle(TBrushStyle::bsSolid);
    c->Brush()->SetColor(a->BorderColor());
    // The header, aligned to the top, draws its edge band along the bottom; the footer draws it
    // along the top.
    if (IsHeader()) c->FillRect(TRect{r.Left, r.Bottom - bw, r.Right, r.Bottom});
    else c->FillRect(TRect{r.Left, r.Top, r.Right, r.Top + bw});
    // This uses the same test the form's PaintBackground uses to decide whether the window draws a
    // border.
    const bool windowBorder =
        FDropDown && FDropDown->DropDownBorderWidth() > 0 && FDropDown->DropDownBorderColor() != clNone;
    TRect inner =
        IsHeader() ? TRect{r.Left, r.Top, r.Right, r.Bottom - bw} : TRect{r.Left, r.Top + bw, r.Right, r.Bottom};
    if (!windowBorder) {
      c->FillRect(TRect{r.Left, r.Top, r.Left + bw, r.Bottom});
      c->FillRect(TRect{r.Right - bw, r.Top, r.Right, r.Bottom});
      if (IsHeader()) c->FillRect(TRect{r.Left, r.Top, r.Right, r.Top + bw});
      else c->FillRect(TRect{r.Left, r.Bottom - bw, r.Right, r.Bottom});
      inner = IsHeader() ? TRect{inner.Left + bw, inner.Top + bw, inner.Right - bw, inner.Bottom}
                         : TRect{inner.Left + bw, inner.Top, inner.Right - bw, inner.Bottom - bw};
    }
    c->Pen()->SetStyle(TPenStyle::psSolid);
    c->Pen()->SetWidth(1);
    // The inner line is the border colour blended toward white.
    c->Pen()->SetColor(BlendColor(a->BorderColor(), clWhite, 20));
    c->Brush()->SetStyle(TBrushStyle::bsClear);
    c->Rectangle(inner);
  }
  // The text area is inset by the border width on every side, whether or not a border was drawn.
  TRect t{r.Left + bw, r.Top + bw, r.Right - bw, r.Bottom - bw};
  // The image is drawn 4 px in and centred vertically, and the text starts 8 px after it.
  if (a->ImageIndex() >= 0 && FImages) {
    FImages->Draw(c, t.Left + 4, t.Top + (t.Height() - FImages->Height()) / 2, a->ImageIndex(), true);
    t.Left += FImages->Width() + 8;
  }
  String text = a->Caption();
  if (OnGetText) OnGetText(this, text);
  if (text.empty()) return;
  // The text stops 2 px left of the last button in the list. With right alignment that is the
  // leftmost button.
  if (FButtonList->Count() > 0)
    t.Right = static_cast<TVynButton*>(FButtonList->Items(FButtonList->Count() - 1))->Left() - 2;
  c->Font()->Assign(a->Font());
  c->Brush()->SetStyle(TBrushStyle::bsClear);
  // The first DrawMarkup pass, with CheckHeight, only measures YSize. The second pass draws the
  // text centred vertically; for example, a rectangle 20 high with YSize 14 moves Top down by 3.
  TDrawMarkupParams p;
  p.Text = text;
  p.R = t;
  p.Images = FImages;
  p.FocusLink = -1;
  p.ShadowOffset = 1;
  p.WordWrap = true;
  p.URLColor = 0xFF0000;
  p.ShadowColor = 0x808080;
  p.Handle = HandleAllocated() ? Handle() : 0;
  p.CheckHeight = true;
  DrawMarkup(c, p);
  if (p.YSize < t.Height()) t.Top += (t.Height() - p.YSize) / 2;
  p.R = t;
  p.CheckHeight = false;
  DrawMarkup(c, p);
}

// ---- TVynHeader ---------------------------------------------------------------------------------------

TVynHeader::TVynHeader(TComponent* AOwner) : TVynDropDownStrip(AOwner, new THeaderAppearance(AOwner)) {}

TDropDownStripAppearance* TVynHeader::SourceAppearance() const {
  return FDropDown ? FDropDown->DropDownHeader() : nullptr;
}

THeaderButtons* TVynHeader::Buttons() const { return FDropDown ? FDropDown->DropDownHeader()->Buttons() : nullptr; }

// The click is reported to the picker with the button's tag, which is its index in the header's
// buttons collection.
void TVynHeader::ButtonClick(TObject* Sender) {
  auto* b = DynCast<TVynButton>(Sender);
  if (b && FDropDown && FDropDown->OnDropDownHeaderButtonClick)
    FDropDown->OnDropDownHeaderButtonClick(FDropDown, static_cast<Integer>(b->Tag()));
}

// ---- TVynFooter ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TVynFooter)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
END_MESSAGE_MAP

TVynFooter::TVynFooter(TComponent* AOwner) : TVynDropDownStrip(AOwner, new TFooterAppearance(AOwner)) {
  // The captured mouse keeps move events coming while the grip is dragged.
  controlStyle_ += TControlStyleItem::csCaptureMouse;
}

TDropDownStripAppearance* TVynFooter::SourceAppearance() const {
  return FDropDown ? FDropDown->DropDownFooter() : nullptr;
}

TFooterButtons* TVynFooter::Buttons() const { return FDropDown ? FDropDown->DropDownFooter()->Buttons() : nullptr; }

// The grip shows only when both the footer setting and the picker's sizeable flag are on.
bool TVynFooter::GripShown() const { return Appearance()->SizeGrip() && FDropDown && FDropDown->DropDownSizeable(); }

// 14 px at the right are kept free for the grip. For example, a width of 200 gives an area right
// edge of 186.
TRect TVynFooter::ButtonArea() {
  const TRect r = ClientRect();
  return {r.Left + 2, r.Top + 2, r.Right - (GripShown() ? 14 : 2), r.Bottom - 2};
}

void TVynFooter::ButtonClick(TObject* Sender) {
  auto* b = DynCast<TVynButton>(Sender);
  if (b && FDropDown && FDropDown->OnDropDownFooterButtonClick)
    FDropDown->OnDropDownFooterButtonClick(FDropDown, static_cast<Integer>(b->Tag()));
}

// The grip is drawn after the strip, and not at all when a drawing handler took over. Each of the
// six dots is 2×2 with a white copy one pixel down and right. The dots are placed from 16 px left
// of the inner right edge and measured up from the bottom. For example, Right 200 and bw 1 put x0
// at 183 and the first dot at x 187, y Bottom−5.
void TVynFooter::Paint() {
  TVynDropDownStrip::Paint();
  if (!GripShown() || OnDrawBackGround) return;
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  const Integer bw = Appearance()->BorderWidth();
  const Integer x0 = r.Right - bw - 16, y0 = r.Bottom;
  // Without a border colour the dots take the shadow colour.
  const TColor dark = Appearance()->BorderColor() != clNone ? Appearance()->BorderColor() : clBtnShadow;
  static constexpr TPoint kDots[] = {{4, -5}, {8, -5}, {12, -5}, {12, -9}, {12, -13}, {8, -9}};
  c->Brush()->SetStyle(TBrushStyle::bsSolid);
  for (const TPoint& d : kDots) {
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect{x0 + d.X + 1, y0 + d.Y + 1, x0 + d.X + 3, y0 + d.Y + 3});
    c->Brush()->SetColor(dark);
    c->FillRect(TRect{x0 + d.X, y0 + d.Y, x0 + d.X + 2, y0 + d.Y + 2});
  }
}

// The grip zone is bigger than the painted dots. For example, at 200×24 it is X ≥ 189 and Y ≥ 10.
bool TVynFooter::InGrip(Integer X, Integer Y) { return GripShown() && X > Width() - 12 && Y > Height() - 15; }

void TVynFooter::RestoreCursor() {
  if (Screen->Cursor() != FOldCursor) Screen->SetCursor(FOldCursor);
}

void TVynFooter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TVynDropDownStrip::MouseDown(Button, Shift, X, Y);
  // Capture is released first so the parent form's corner-resize loop can take the mouse, with the
  // press reported in screen coordinates.
  if (Button != TMouseButton::mbLeft || !InGrip(X, Y) || !Parent()) return;
  // The form's own sizing loop takes over from here.
  ReleaseCapture();
  SendMessageW(Parent()->Handle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, PointToLParam(ClientToScreen(TPoint{X, Y})));
}

void TVynFooter::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TVynDropDownStrip::MouseMove(Shift, X, Y);
  if (InGrip(X, Y) && Parent()) {
    // The hit test is sent to the parent form but its result is not used. The resize cursor is set
    // on Screen, so it holds over the whole application until restored.
    SendMessageW(Parent()->Handle(), WM_NCHITTEST, 0, PointToLParam(ClientToScreen(TPoint{X, Y})));
    Screen->SetCursor(crSizeNWSE);
  } else {
    RestoreCursor();
  }
}

void TVynFooter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TVynDropDownStrip::MouseUp(Button, Shift, X, Y);
  RestoreCursor();
}

void TVynFooter::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  // A cursor that is already the resize cursor is not saved, so re-entering during a resize cannot
  // make it the cursor that RestoreCursor brings back.
  if (Screen->Cursor() != crSizeNWSE) FOldCursor = Screen->Cursor();
}

void TVynFooter::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  RestoreCursor();
}

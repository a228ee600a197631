// The custom editor link: TEditLink's base behaviour and the grid's side of
// showing and hiding an edCustom editor.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/ui/Forms.h"

namespace {
// The name of the pop-up forms; making one frees any other of that name.
constexpr const Char* kPopupFormName = u"gridform";
}  // namespace

// ---- TEditLink --------------------------------------------------------------------------

TEditLink::TEditLink(TComponent* AOwner) : TComponent(AOwner) {}

// Clears the form's handler and hides it only when that handler still points at this link; once
// another link has taken the shared form, its handler names that link and the form is left alone.
TEditLink::~TEditLink() {
  if (FPopupForm && FPopupForm->OnDeactivate.Data() == this) {
    FPopupForm->OnDeactivate = TNotifyEvent();
    FPopupForm->Hide();
  }
}

void TEditLink::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Only the freeing of a watched component matters here; inserts pass through to the base class
  // untouched.
  if (Operation != TOperation::opRemove) return;
  // Another link's pop-up (or the application) may free this link's form:
  // the next pop-up edit makes a new one.
  if (AComponent == FPopupForm) FPopupForm = nullptr;
  // The grid was freed, so the later calls that test FOwner do nothing instead of reaching it.
  if (AComponent == FOwner) FOwner = nullptr;
}

// Moves the free notification from the old grid to the new one, so the link is told about
// whichever grid it currently serves and no other.
void TEditLink::SetGrid(TVynStringGrid* AGrid) {
  if (FOwner == AGrid) return;
  if (FOwner) RemoveFreeNotification(FOwner);
  FOwner = AGrid;
  if (FOwner) FreeNotification(FOwner);
}

void TEditLink::SetPopupFormRef(TForm* AForm) {
  FPopupForm = AForm;
  if (FPopupForm) FreeNotification(FPopupForm);
}

// Home has no case, so it falls to default and never ends an edit; Tab has no Want flag and always
// ends it.
bool TEditLink::EndsEdit(Word Key) const {
  switch (Key) {
    case VK_TAB: return true;
    case VK_RETURN: return !FWantKeyReturn;
    case VK_ESCAPE: return !FWantKeyEscape;
    case VK_PRIOR:
    case VK_NEXT: return !FWantKeyPriorNext;
    case VK_END: return !FWantKeyHomeEnd;
    case VK_LEFT:
    case VK_RIGHT: return !FWantKeyLeftRight;
    case VK_UP:
    case VK_DOWN: return !FWantKeyUpDown;
    default: return false;
  }
}

void TEditLink::EditKeyDown(TObject*, Word& Key, TShiftState Shift) {
  TVynStringGrid* g = FOwner;
  if (!g || !EndsEdit(Key)) return;
  if (Key == VK_ESCAPE) {
    // Escape puts the text cached when the edit began back into the editor, and the cancelled flag
    // makes LinkValueToStore hand back FCellCacheRaw while the editor is hidden.
    SetEditorValue(GridStateOf(*g).FCellCache);
    GridStateOf(*g).FLinkCancelled = true;
  }
  // FForcedExit stays set while the grid takes the focus, so a pop-up form that deactivates
  // meanwhile runs FormExit's store-only branch instead of EditExit.
  FForcedExit = true;
  g->SetFocus();
  FForcedExit = false;
  g->HideEditControl(g->Col(), g->Row());
  // Cleared only after HideEditControl has stored the value, so the cancel applies to this one
  // store.
  GridStateOf(*g).FLinkCancelled = false;
  GridStateOf(*g).EditMode = false;
  g->AllowSelectCell(g->Col(), g->Row());
  // Enter with a passing validation moves on through AdvanceEdit (its fifth argument is false
  // while Shift is held), and Key becomes 0 so the grid does not handle Enter again.
  if (Key == VK_RETURN && GridStateOf(*g).FLastValidation) {
    g->AdvanceEdit(g->Col(), g->Row(), false, true, !Shift.Contains(ssShift), false, true);
    Key = 0;
    return;
  }
  // A refused validation reopens the editor on the same cell and leaves Key as it is; the flag is
  // reset so the next attempt starts out valid.
  if (!GridStateOf(*g).FLastValidation) {
    GridStateOf(*g).FLastValidation = true;
    g->ShowEditControl(g->Col(), g->Row());
    return;
  }
  GridStateOf(*g).FLastValidation = true;
  if (Key == VK_ESCAPE) {
    Key = 0;
    return;
  }
  // VK_LEFT to VK_DOWN is the four arrows, so Tab and the arrows are sent to the grid to move the
  // selection, while Page Up/Down and End are not sent.
  if (Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) g->SendKeyToGrid(Key);
  if (TWinControl* c = GetEditControl()) c->SetEnabled(false);
  FForcedExit = true;
  g->SetFocus();
  FForcedExit = false;
}

void TEditLink::SetFocus(bool Value) {
  TVynStringGrid* g = FOwner;
  TWinControl* c = GetEditControl();
  if (!Value) {
    if (g) g->SetFocus();
    return;
  }
  // A link without a control has nothing to focus.
  if (!c) return;
  // The control is shown and enabled first because EditKeyDown may have disabled it and a control
  // that is hidden or disabled cannot take the focus.
  if (!c->Visible()) c->SetVisible(true);
  if (!c->Enabled()) c->SetEnabled(true);
  // Only in-place controls are routed through the grid's window procedure; pop-up controls keep
  // their own.
  if (FEditStyle == esInplace && g) g->RouteLinkControl(c);
  c->SetFocus();
}

void TEditLink::SetRect(TRect R) {
  TWinControl* c = GetEditControl();
  if (!c) return;
  // Example: R = {10,20,110,40} with a grid line of 1 gives a control 99 wide and 19 high, leaving
  // the right and bottom grid lines visible.
  const Integer line = FOwner ? FOwner->GridLineWidth() : 0;
  SetWindowPos(c->Handle(), 0, R.Left, R.Top, R.Right - R.Left - line, R.Bottom - R.Top - line,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TEditLink::SetVisible(bool Value) {
  if (TWinControl* c = GetEditControl()) c->SetVisible(Value);
}

TWinControl* TEditLink::GetParent() {
  // Before the first pop-up edit this is nil, because the form is made only in LinkPopupForm.
  if (FEditStyle == esPopup) return FPopupForm;
  return FOwner;
}

String TEditLink::GetCellValue() {
  if (!FOwner) return String();
  return FOwner->GetCell(FOwner->RealCol(), FOwner->Row());
}

void TEditLink::SetCellValue(const String& Value) {
  if (FOwner) FOwner->StoreEditorText(FOwner->RealCol(), FOwner->Row(), Value);
}

void TEditLink::HideEditor() {
  // Goes through LinkValueToStore so a cancelled edit writes back the text the cell held when the
  // edit began.
  SetCellValue(FOwner ? FOwner->LinkValueToStore(this) : GetEditorValue());
  if (FOwner) FOwner->HideInplaceEdit();
  RestoreWinProc();
}

void TEditLink::RestoreWinProc() {
  if (FEditStyle != esInplace) return;
  TWinControl* c = GetEditControl();
  if (!c) return;
  // Unroutes only when the grid is routed to this control, so another link's routing is kept.
  if (FOwner && GridStateOf(*FOwner).FGridControl == c) FOwner->RouteLinkControl(nullptr);
  if (c->HandleAllocated()) ShowWindow(c->Handle(), SW_HIDE);
}

void TEditLink::EditExit(TObject*) {
  HideEditor();
  // A pop-up control is freed after every edit and made again by CreateEditor on the next showing;
  // the form itself is only hidden.
  if (FEditStyle == esPopup && FPopupForm) {
    DestroyEditor();
    FPopupForm->Hide();
  }
}

void TEditLink::FormExit(TObject* Sender) {
  if (FOwner && FOwner->InplaceEditor()) FOwner->InplaceEditor()->SetText(GetEditorValue());
  // During EditKeyDown's own focus move the value is stored, but the editor is not hidden and the
  // form stays in place, because EditKeyDown goes on to hide the edit itself.
  if (FForcedExit) {
    SetCellValue(FOwner ? FOwner->LinkValueToStore(this) : GetEditorValue());
    return;
  }
  EditExit(Sender);
  // Marks that the grid lost the focus through the pop-up's deactivation rather than through a
  // key.
  if (FOwner) GridStateOf(*FOwner).InvokedFocusChange = true;
}

// ---- The grid's side ------------------------------------------------------------------------

void TVynStringGrid::SetEditLink(TEditLink* Value) {
  if (St().FEditLink == Value) return;
  if (St().FEditLink) RemoveFreeNotification(St().FEditLink);
  St().FEditLink = Value;
  if (St().FEditLink) FreeNotification(St().FEditLink);
}

void TVynStringGrid::RouteLinkControl(TWinControl* Control) {
  // Restores the previous control's saved window procedure before the new control is hooked, so at
  // most one control is routed at a time.
  if (St().FGridControl == Control) return;
  if (St().FGridControl) {
    St().FGridControl->WindowProc = St().FGridControlWndProc;
    RemoveFreeNotification(St().FGridControl);
  }
  St().FGridControl = Control;
  St().FGridControlWndProc = nullptr;
  if (!Control) return;
  // Told when the control goes, so that no saved procedure outlives it.
  FreeNotification(Control);
  St().FGridControlWndProc = Control->WindowProc;
  Control->WindowProc = TWndMethod(this, &TVynStringGrid::CustomEditorWndProc);
}

void TVynStringGrid::CustomEditorWndProc(TMessage& Message) {
  // Without a saved procedure the message is dropped instead of being called through a null.
  if (!St().FGridControlWndProc) return;
  if (Message.Msg == WM_GETDLGCODE && Options().Contains(goTabs)) {
    // With goTabs, WM_GETDLGCODE is answered here, without the control's own procedure, adding
    // all-keys, Tab and arrow codes to whatever Result holds.
    Message.Result |= DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS;
    return;
  }
  St().FGridControlWndProc(Message);
}

void TVynStringGrid::LinkEditorLook(Integer ACol, TColor& AColor, TFont* AFont) {
  GetEditorLook(ACol, Canvas()->Brush(), AFont);
  AColor = Canvas()->Brush()->Color();
}

TForm* TVynStringGrid::LinkPopupForm(TEditLink* L, const TRect& R) {
  if (L->AutoPopupWidth()) L->SetPopupWidth(R.Right - R.Left);
  if (!L->FPopupForm) {
    // Freeing the old form sends its watchers opRemove, so any link that owned it clears
    // FPopupForm.
    if (TComponent* old = Application->FindComponent(kPopupFormName)) old->Free();
    TForm* f = TForm::CreateNew(Application);
    f->SetName(kPopupFormName);
    L->SetPopupFormRef(f);
  }
  TForm* f = L->FPopupForm;
  TPoint p{L->PopupLeft(), L->PopupTop()};
  // -1 in either coordinate places the form at the cell's top-left, turned into screen
  // coordinates.
  if (p.X == -1 || p.Y == -1) p = ClientToScreen(TPoint{R.Left, R.Top});
  f->SetLeft(p.X);
  f->SetTop(p.Y);
  f->OnDeactivate = TNotifyEvent(L, &TEditLink::FormExit);
  // The form is shown at zero size and only then placed again and given the pop-up's width and
  // height.
  f->SetWidth(0);
  f->SetHeight(0);
  f->SetFormStyle(TFormStyle::fsStayOnTop);
  f->SetBorderStyle(TFormBorderStyle::bsNone);
  f->Show();
  f->SetLeft(p.X);
  f->SetTop(p.Y);
  f->SetWidth(L->PopupWidth());
  f->SetHeight(L->PopupHeight());
  return f;
}

void TVynStringGrid::ShowLinkEditor(Integer ACol, Integer ARow) {
  TEditLink* L = St().FEditLink;
  if (!L) return;
  St().EditMode = true;
  // The link's EditCell and the property call take the real column index, while CellRect, the look
  // and GetEditText keep the displayed ACol.
  const Integer c = RealColIndex(ACol);
  L->SetGrid(this);
  L->EditCell = TPoint{c, ARow};
  const TPoint base = BaseCell(c, ARow);
  // The raw text of the base cell, which LinkValueToStore returns when the edit is cancelled.
  St().FCellCacheRaw = GetCellsDirect(base.X, base.Y);
  St().FLinkCancelled = false;
  TRect R = CellRect(ACol, ARow);
  if (UseRightToLeftAlignment()) ++R.Left;
  if (L->EditStyle() == esPopup) L->CreateEditor(LinkPopupForm(L, R));
  else L->CreateEditor(this);
  // A pop-up control fills the form from its origin; an in-place control takes the cell rectangle.
  L->SetRect(L->EditStyle() == esPopup ? TRect{0, 0, L->PopupWidth(), L->PopupHeight()} : R);
  L->SetVisible(true);
  TColor color = clWindow;
  TFont* font = Canvas()->Font();
  LinkEditorLook(ACol, color, font);
  L->SetCellProps(color, font);
  L->SetProperties();
  GetEditorProp(c, ARow, L);
  L->SetEditorValue(GetEditText(ACol, ARow));
  // Saved before SetFocus and written back after it, so the character posted below is the one that
  // started the edit whatever the focus change does to the field.
  const Char start = St().FStartEditChar;
  L->SetFocus(true);
  St().FStartEditChar = start;
  St().FEditActive = true;
  TWinControl* control = L->GetEditControl();
  // Posted rather than sent, so it reaches the control after the focus change has been handled; 0
  // means the edit was not started by typing.
  if (start != 0 && control) PostMessage(control->Handle(), WM_CHAR, start, 0);
  St().EditCtrl = control;
}

void TVynStringGrid::HideLinkEditor(Integer ACol, Integer ARow) {
  TEditLink* L = St().FEditLink;
  if (!L) return;
  StoreEditorText(RealColIndex(ACol), ARow, LinkValueToStore(L));
  // A pop-up control is not hidden here; EditExit frees it and hides the form.
  if (L->EditStyle() != esPopup) L->SetVisible(false);
  L->RestoreWinProc();
}

String TVynStringGrid::LinkValueToStore(TEditLink* L) {
  return St().FLinkCancelled ? St().FCellCacheRaw : L->GetEditorValue();
}

void TVynStringGrid::SendKeyToGrid(Word Key) {
  // The modifiers ride in the key-state table, as for a typed key.
  SendMessage(Handle(), WM_KEYDOWN, Key, 0);
}

// ---- Type information --------------------------------------------------------------------

IMPLEMENT_ENUM_INFO(TEditStyle, u"esInplace", u"esPopup")

namespace {
// Every published default matches the field's initializer in the class, with -1 for PopupLeft and
// PopupTop meaning "at the cell".
void PublishEditLink(TClassInfo& ci) {
  using C = TEditLink;
  TClassBuilder<C> b(ci);
  b.Property(u"WantKeyLeftRight", &C::WantKeyLeftRight, &C::SetWantKeyLeftRight).Default(false);
  b.Property(u"WantKeyUpDown", &C::WantKeyUpDown, &C::SetWantKeyUpDown).Default(false);
  b.Property(u"WantKeyHomeEnd", &C::WantKeyHomeEnd, &C::SetWantKeyHomeEnd).Default(false);
  b.Property(u"WantKeyPriorNext", &C::WantKeyPriorNext, &C::SetWantKeyPriorNext).Default(false);
  b.Property(u"WantKeyReturn", &C::WantKeyReturn, &C::SetWantKeyReturn).Default(false);
  b.Property(u"WantKeyEscape", &C::WantKeyEscape, &C::SetWantKeyEscape).Default(false);
  b.Property(u"EditStyle", &C::EditStyle, &C::SetEditStyle).Default(esInplace);
  b.Property(u"PopupWidth", &C::PopupWidth, &C::SetPopupWidth).Default(0);
  b.Property(u"PopupHeight", &C::PopupHeight, &C::SetPopupHeight).Default(0);
  b.Property(u"AutoPopupWidth", &C::AutoPopupWidth, &C::SetAutoPopupWidth).Default(false);
  b.Property(u"PopupLeft", &C::PopupLeft, &C::SetPopupLeft).Default(-1);
  b.Property(u"PopupTop", &C::PopupTop, &C::SetPopupTop).Default(-1);
}
}  // namespace

// Registers TEditLink's type information under TComponent together with the properties published
// above.
IMPLEMENT_CLASS_WITH(TEditLink, TComponent, PublishEditLink)

// The grid's companion controls: the form-control edit, the fixed-cell
// edit and the filter drop-down list.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/FlagScope.h"

// ---- TControlEdit --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TControlEdit)
  MESSAGE_HANDLER(CM_WANTSPECIALKEY, CMWantSpecialKey)
END_MESSAGE_MAP

TControlEdit::TControlEdit(TComponent* AOwner) : TMaskEdit(AOwner), FGrid(DynCast<TVynStringGrid>(AOwner)) {
  // The edit becomes a child of its grid only when the owner is a TVynStringGrid; with any other
  // owner no parent is set here.
  SetVisible(false);
  if (FGrid) SetParent(FGrid);
}

void TControlEdit::CMWantSpecialKey(TMessage& Message) {
  LRESULT result = 0;
  // The grid decides first; when it takes the key, its result is the answer and the inherited
  // handling is skipped, otherwise the mask edit answers as usual.
  if (FGrid && FGrid->ControlEditorWantsKey(static_cast<Word>(Message.WParam), true, result)) {
    Message.Result = result;
    return;
  }
  InheritedMessage(Message);
}

void TControlEdit::KeyPress(Char& Key) {
  // The grid may consume the key by setting it to 0, in which case the mask edit never sees it.
  if (FGrid) FGrid->ControlEditorKeyPress(Key);
  if (Key != 0) TMaskEdit::KeyPress(Key);
}

// ---- TGridTransEdit ------------------------------------------------------------------------

TGridTransEdit::TGridTransEdit(TComponent* AOwner) : TCustomEdit(AOwner), FGrid(DynCast<TVynStringGrid>(AOwner)) {
  SetVisible(false);
  SetBorderStyle(TBorderStyle::bsNone);
}

bool TGridTransEdit::StopEdit() {
  // A call made while one is already running, such as the exit that hiding the focused edit
  // causes, reports success without offering the text again.
  if (FStopping) return true;
  TFlagScope stopping(FStopping);
  // Without a grid there is nowhere to validate or store the text, so the edit only hides.
  if (!FGrid) {
    SetVisible(false);
    return true;
  }
  String text = Text();
  // Valid starts true, so with no OnCellValidate handler every text is accepted.
  bool valid = true;
  if (FGrid->OnCellValidate) FGrid->OnCellValidate(FGrid, FCol, FRow, text, valid);
  if (!valid) {
    // A refused text leaves the edit visible, makes the edited cell current and pulls the focus
    // back into the edit so the user can correct it.
    FGrid->FocusCell(FCol, FRow);
    SetFocus();
    return false;
  }
  // OnEditingDone fires before SetCell stores the new text.
  if (FGrid->OnEditingDone) FGrid->OnEditingDone(FGrid);
  FGrid->SetCell(FCol, FRow, text);
  SetVisible(false);
  return true;
}

void TGridTransEdit::DoExit() {
  TCustomEdit::DoExit();
  // Leaving the edit commits the text or, when it is refused, takes the focus back.
  StopEdit();
}

void TGridTransEdit::KeyPress(Char& Key) {
  // Enter becomes 0 before the inherited handler runs, so it types nothing.
  if (Key == VK_RETURN) Key = 0;
  TCustomEdit::KeyPress(Key);
}

// ---- TDropList -----------------------------------------------------------------------------

TDropList::TDropList(TComponent* AOwner) : TListBox(AOwner), FGrid(DynCast<TVynStringGrid>(AOwner)) {
  SetName(u"droplist");
  if (FGrid) SetParent(FGrid);
  // The list starts with no size and hidden.
  SetBounds(0, 0, 0, 0);
  SetVisible(false);
  // A selection hands the item index to the grid's FilterDropDownSelect.
  if (FGrid) OnSelect = TDropSelectEvent(FGrid, &TVynStringGrid::FilterDropDownSelect);
}

void TDropList::WndProc(TMessage& Message) {
  if (Message.Msg == CM_CANCELMODE) {
    TPoint p{};
    GetCursorPos(&p);
    const TPoint local = ScreenToClient(p);
    const TRect r = ClientRect();
    // The cursor is tested in client coordinates; a point on the right or bottom edge counts as
    // outside.
    const bool inside = local.X >= r.Left && local.X < r.Right && local.Y >= r.Top && local.Y < r.Bottom;
    if (!inside) {
      // A press outside closes the list without firing OnSelect and sets the grid's filter column
      // to -1.
      if (FGrid) GridStateOf(*FGrid).FFilterCol = -1;
      SetVisible(false);
    }
  }
  // The message goes on to the list box in every case, whether the press was inside or outside.
  TListBox::WndProc(Message);
}

void TDropList::HideAndSelect() {
  // The list is hidden before OnSelect runs, so the handler already finds it closed.
  SetVisible(false);
  if (OnSelect) OnSelect(this, ItemIndex());
}

void TDropList::KeyPress(Char& Key) {
  TListBox::KeyPress(Key);
  // The list box handles the key first; only Enter then closes the list and reports the current
  // item.
  if (Key == VK_RETURN) HideAndSelect();
}

void TDropList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TListBox::MouseUp(Button, Shift, X, Y);
  // A release of any mouse button closes the list and reports the current item.
  HideAndSelect();
}

// ---- The grid's side ------------------------------------------------------------------------

void TVynStringGrid::CreateCompanions() {
  // Each companion gets the grid as owner, which is how its constructor finds the grid.
  St().FEditControl = new TControlEdit(this);
  St().EditTrans = new TGridTransEdit(this);
  St().FDropList = new TDropList(this);
}

void TVynStringGrid::ForgetLinkComponent(TComponent* AComponent) {
  // Each stored pointer is compared separately, so if the removed component fills more than one
  // slot, every matching slot is cleared.
  if (AComponent == St().FEditLink) St().FEditLink = nullptr;
  if (AComponent == St().FGridControl) {
    // Its window procedure went with it: nothing to put back.
    St().FGridControl = nullptr;
    St().FGridControlWndProc = nullptr;
  }
  if (AComponent == St().FEditControl) St().FEditControl = nullptr;
  if (AComponent == St().EditTrans) St().EditTrans = nullptr;
  if (AComponent == St().FDropList) St().FDropList = nullptr;
}

// ---- Type information --------------------------------------------------------------------

namespace {
void PublishTransEdit(TClassInfo& ci) {
  using C = TGridTransEdit;
  TClassBuilder<C> b(ci);
  // Both properties default to 0, the same as the fields' initial values.
  b.Property(u"Col", &C::Col, &C::SetCol).Default(0);
  b.Property(u"Row", &C::Row, &C::SetRow).Default(0);
}
void PublishDropList(TClassInfo& ci) {
  TClassBuilder<TDropList> b(ci);
  b.Event(u"OnSelect", &TDropList::OnSelect);
}
}  // namespace

IMPLEMENT_CLASS(TControlEdit, TMaskEdit)
IMPLEMENT_CLASS_WITH(TGridTransEdit, TCustomEdit, PublishTransEdit)
IMPLEMENT_CLASS_WITH(TDropList, TListBox, PublishDropList)

void RegisterGridCompanionClasses() {
  // The companion classes and the event signatures are registered under the names given here.
  RegisterClasses(
      {TEditLink::StaticClass(), TControlEdit::StaticClass(), TGridTransEdit::StaticClass(), TDropList::StaticClass()});
  RegisterEventTypeName(TDropSelectEvent::StaticSignature(), u"TDropSelectEvent");
  RegisterEventTypeName(TControlComboListEvent::StaticSignature(), u"TControlComboListEvent");
  RegisterEventTypeName(TControlComboSelectEvent::StaticSignature(), u"TControlComboSelectEvent");
  RegisterEventTypeName(TControlEditDoneEvent::StaticSignature(), u"TControlEditDoneEvent");
}

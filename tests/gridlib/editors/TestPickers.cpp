/*
 * Implements the test pickers. The probe subclass records each framework slot it overrides in Log
 * by name. For BeforeDropDown and AfterDropUp it then runs the framework's own slot, while its
 * stepping and sizing slots only log. The edit picker builds a TEdit and restores its 150 x 80
 * size before each framework sizing. The list picker sends drop-down, hide, step, sizing and
 * key-down through a TSelectorEmbedding, and its Host methods move FItemIndex and fire OnSelect.
 */
#include "TestPickers.h"

IMPLEMENT_CLASS(TProbeDropDown, TVynCustomDropDown)
IMPLEMENT_CLASS(TEditPicker, TProbeDropDown)
IMPLEMENT_CLASS(TListPicker, TProbeDropDown)

// ---- TProbeDropDown ------------------------------------------------------------------------------

void TProbeDropDown::BeforeDropDown() {
  // Logged before the base call, so any slot the base runs in turn lands after this entry in Log.
  Log.push_back("BeforeDropDown");
  TVynCustomDropDown::BeforeDropDown();
}

void TProbeDropDown::AfterDropUp(TObject* Sender) {
  Log.push_back("AfterDropUp");
  TVynCustomDropDown::AfterDropUp(Sender);
}

// These three never call the framework, so in a plain probe stepping and resizing the window only
// add to Log.
void TProbeDropDown::StepNext() { Log.push_back("StepNext"); }
void TProbeDropDown::StepPrevious() { Log.push_back("StepPrevious"); }
void TProbeDropDown::DropDownFormSizing(TObject*) { Log.push_back("Sizing"); }

// ---- TEditPicker ---------------------------------------------------------------------------------

TEditPicker::TEditPicker(TComponent* AOwner) : TProbeDropDown(AOwner), Inner(new TEdit(this)) {
  Inner->SetBounds(0, 0, 150, 80);
  Inner->SetTabStop(true);
  // The one edit is both the window's content and its focus control.
  SetControl(Inner);
  SetFocusControl(Inner);
}

void TEditPicker::UpdateDropDownSize() {
  // Order matters: the alignment is cleared first so the bounds below hold, and then the base
  // sizes the window around the restored 150 x 80.
  Inner->SetAlign(TAlign::alNone);
  Inner->SetBounds(0, 0, 150, 80);
  TProbeDropDown::UpdateDropDownSize();
}

// ---- TListPicker ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TListPicker)
  MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_MAP

TListPicker::TListPicker(TComponent* AOwner)
    : TProbeDropDown(AOwner), ItemAppearance(new TItemAppearance(this)), FItems(new TSelectorItems(this)) {
  // Created in the body, after the members it sits beside, because it takes this as both owner and
  // host; until here FEmbedding is nullptr.
  FEmbedding = new TSelectorEmbedding(this, this);
  // The framework's constructor made the window with its own version.
  CreateDropDownForm();
}

// Frees in reverse of creation: embedding, then items, then appearance.
TListPicker::~TListPicker() {
  delete FEmbedding;
  delete FItems;
  delete ItemAppearance;
}

void TListPicker::CreateDropDownForm() {
  TProbeDropDown::CreateDropDownForm();
  // FEmbedding is nullptr until the constructor body sets it, so an earlier call builds the window
  // without the image list.
  if (FEmbedding) FEmbedding->CreateList(TSelectorType::stImage);
}

void TListPicker::BeforeDropDown() {
  TProbeDropDown::BeforeDropDown();
  FEmbedding->Transfer();
}

// Sizing is left wholly to the embedding; the base UpdateDropDownSize is not called, unlike in
// TEditPicker.
void TListPicker::UpdateDropDownSize() { FEmbedding->UpdateSize(); }

void TListPicker::DoHideDropDown(bool Cancel) {
  TProbeDropDown::DoHideDropDown(Cancel);
  FEmbedding->AfterHide(Cancel);
}

// Stepping goes to the embedding instead of the probe's logging, so Log gets no StepNext or
// StepPrevious entries here.
void TListPicker::StepNext() { FEmbedding->Step(true); }
void TListPicker::StepPrevious() { FEmbedding->Step(false); }

void TListPicker::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  // The embedding sees the key before and after the framework's handling; its first answer is
  // passed to the second call.
  const bool handled = FEmbedding->KeyDownBefore(key);
  HandleKeyDownMessage(Message);
  FEmbedding->KeyDownAfter(key, handled);
}

Integer TListPicker::HostItemCount() { return FItems->Count(); }

void TListPicker::HostSetItemIndex(Integer Index) {
  Selected.push_back(Index);
  // A repeat or out-of-range index changes nothing and fires nothing: with 3 items and FItemIndex
  // 1, indices 1 and 3 are dropped while 2 is stored and fires OnSelect.
  if (Index == FItemIndex || Index >= FItems->Count()) return;
  FItemIndex = Index;
  if (OnSelect) OnSelect(this);
}

void TListPicker::HostTransfer(TVynCustomItemSelector* L) {
  L->SetColumns(Columns);
  L->SetImages(Images());
  L->SetItemLayout(Layout);
  // Cleared first so that repeated transfers rebuild the list instead of appending copies of the
  // same items.
  L->Items()->Clear();
  for (Integer i = 0; i < FItems->Count(); ++i) L->Items()->Add()->Assign(FItems->Items(i));
  L->ItemAppearance()->Assign(ItemAppearance);
}

void TListPicker::HostSelectFirst() {
  // On an empty list nothing is requested, so Selected gets no entry either.
  if (FItems->Count() > 0) HostSetItemIndex(0);
}

void TListPicker::HostSelectLast() {
  if (FItems->Count() > 0) HostSetItemIndex(FItems->Count() - 1);
}

void TListPicker::HostSelectNext() {
  // With nothing selected, Next and Previous both go to item 0; an empty list still records 0 in
  // Selected, but the request is then dropped.
  if (FItemIndex < 0) HostSetItemIndex(0);
  else if (FItemIndex + 1 < FItems->Count()) HostSetItemIndex(FItemIndex + 1);
}

void TListPicker::HostSelectPrevious() {
  if (FItemIndex < 0) HostSetItemIndex(0);
  else if (FItemIndex > 0) HostSetItemIndex(FItemIndex - 1);
}

void TListPicker::HostSelect() {
  // Fires OnSelect without touching FItemIndex and without an entry in Selected.
  if (OnSelect) OnSelect(this);
}

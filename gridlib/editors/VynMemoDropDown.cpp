// The memo picker: MemoText and the edit line that shows it, the memo in
// the drop-down window and its keys.
#include "gridlib/editors/VynMemoDropDown.h"

#include "gridlib/editors/DropDownParts.h"
#include "platform/core/FlagScope.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Menus.h"

using namespace grideditors;

namespace {

bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

bool AltHeld(TShiftState Shift) { return Shift.Contains(ssAlt) || GetKeyState(VK_MENU) < 0; }

bool HasLineBreak(const String& S) { return S.find_first_of(u"\r\n") != String::npos; }

// A prefix of Line already wider than Width (Line itself when none is),
// found by doubling its length: what fits is then looked for within it, so
// that a very long line is never measured or cut whole.
String WiderPrefix(TCanvas* Canvas, const String& Line, Integer Width) {
  for (std::size_t n = 64; n < Line.size(); n *= 2) {
    const String prefix(LeftUnits(Line, n));
    if (GetTextSize(Canvas, prefix).cx > Width) return prefix;
  }
  return Line;
}

}  // namespace

TVynMemoDropDown::TVynMemoDropDown(TComponent* AOwner) : TVynPickerDropDown(AOwner), FMemoText(new TStringList) {
  FMemoText->OnChange = TNotifyEvent(this, &TVynMemoDropDown::MemoTextChanged);
  // The framework's constructor made the window with its own version.
  if (!Designing(this)) CreateDropDownForm();
}

TVynMemoDropDown::~TVynMemoDropDown() {
  if (FMemo) FMemo->OnChange = TNotifyEvent();
  FMemoText->OnChange = TNotifyEvent();
  delete FMemoText;
  FMemoText = nullptr;
}

void TVynMemoDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TVynCustomDropDown::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FMemo) FMemo = nullptr;
  if (FMemoPopup && AComponent == static_cast<TComponent*>(FMemoPopup)) FMemoPopup = nullptr;
}

// ---- Properties ----

void TVynMemoDropDown::SetMemoText(TStrings* Value) { FMemoText->Assign(Value); }

void TVynMemoDropDown::SetMemoPopup(TPopupMenu* Value) {
  FMemoPopup = Value;
  if (Value) Value->FreeNotification(this);
}

void TVynMemoDropDown::SetMemoReadOnly(bool Value) {
  FMemoReadOnly = Value;
  if (FMemo && DroppedDown()) FMemo->SetReadOnly(Value);
}

// ---- The edit line ----

String TVynMemoDropDown::EditLine() {
  const Integer count = FMemoText->Count();
  const String line = count == 0 ? String() : FMemoText->Strings(0);
  const bool more = count > 1;
  // Measured on the edit's own window; without one there is nothing to
  // measure against.
  if (!HandleAllocated() && !Parent()) return more ? line + u"..." : line;
  TWindowDCCanvas dc(Handle());
  if (!dc.Valid()) return more ? line + u"..." : line;
  TCanvas* canvas = dc.Canvas();
  canvas->Font()->Assign(Font());
  const Integer width = EditRect().Width();
  const String prefix = WiderPrefix(canvas, line, width);
  if (prefix.size() == line.size() && GetTextSize(canvas, line).cx < width) return more ? line + u"..." : line;
  // Too wide (or exactly as wide): the longest prefix that fits with the
  // ellipsis, or the whole line when none does.
  const String cut = TruncateText(canvas, prefix, width, true);
  return cut == prefix ? line : cut;
}

void TVynMemoDropDown::MemoTextChanged(TObject*) {
  // A single line the user is typing stays as typed: shortening it under
  // the caret would put "..." into the value with the next key.
  if (FFromEdit && !HasLineBreak(GetText())) return;
  const String line = EditLine();
  TFlagScope scope(FInternalUpdate);
  SetTextDirect(line);
}

void TVynMemoDropDown::Change() {
  if (!FInternalUpdate && FMemoText) {
    TFlagScope scope(FFromEdit);
    FMemoText->SetText(GetText());
  }
  TVynCustomDropDown::Change();
}

// ---- The window ----

void TVynMemoDropDown::CreateDropDownForm() {
  TVynCustomDropDown::CreateDropDownForm();
  TDropDownForm* form = DropDownForm();
  if (!form) return;
  if (!FMemo) {
    FMemo = new TMemo(this);
    FMemo->FreeNotification(this);
    FMemo->SetParent(form);
    FMemo->SetHeight(100);
    FMemo->SetBorderStyle(TBorderStyle::bsNone);
    FMemo->OnChange = TNotifyEvent(this, &TVynMemoDropDown::MemoChange);
  }
  SetControl(FMemo);
}

void TVynMemoDropDown::BeforeDropDown() {
  TVynCustomDropDown::BeforeDropDown();
  if (TDropDownForm* form = DropDownForm()) form->SetCancelOnDeActivate(false);
  if (!FMemo) return;
  // Sized free of the window, which is then sized from it: as wide as the
  // edit and 100 high (a size given with the grip still wins). Placed, it
  // fills the window again.
  FMemo->SetAlign(TAlign::alNone);
  FMemo->SetWidth(Width());
  FMemo->SetHeight(100);
  FMemo->Lines()->Assign(FMemoText);
  FMemo->SetPopupMenu(FMemoPopup);
  FMemo->SetScrollBars(FMemoScrollBars);
  FMemo->SetReadOnly(FMemoReadOnly);
}

void TVynMemoDropDown::DoHideDropDown(bool Cancel) {
  // The working copy goes: closing puts MemoText back into the edit line.
  if (Cancel && FMemo) FMemo->Lines()->Assign(FMemoText);
  TVynCustomDropDown::DoHideDropDown(Cancel);
}

void TVynMemoDropDown::AfterDropUp(TObject* Sender) {
  TVynCustomDropDown::AfterDropUp(Sender);
  if (FMemo) FMemoText->Assign(FMemo->Lines());
}

void TVynMemoDropDown::MemoChange(TObject*) {
  if (OnMemoChange) OnMemoChange(this);
}

// ---- Keys in the memo ----

void TVynMemoDropDown::MemoKeyDown(TObject*, Word& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    DoHideDropDown(true);
  } else if (AltHeld(Shift) && (Key == VK_UP || Key == VK_DOWN)) {
    // Used up here: the edit would toggle the window once more.
    if (DroppedDown()) DoHideDropDown(true);
    else DoShowDropDown();
    Key = 0;
  } else if (Shift.Contains(ssCtrl) && Key == 'A') {
    if (FMemo) FMemo->SelectAll();
    Key = 0;
  }
}

void TVynMemoDropDown::DropDownControlKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
  MemoKeyDown(Sender, Key, Shift);
  if (Key != 0 && (AltHeld(Shift) || Key == VK_ESCAPE || Key == VK_F4))
    TVynCustomDropDown::DropDownControlKeyDown(Sender, Key, Shift);
}

void TVynMemoDropDown::DropDownControlKeyUp(TObject* Sender, Word& Key, TShiftState Shift) {
  if (AltHeld(Shift) || Key == VK_ESCAPE || Key == VK_F4) TVynCustomDropDown::DropDownControlKeyUp(Sender, Key, Shift);
}

void TVynMemoDropDown::DropDownControlKeyPress(TObject* Sender, Char& Key) {
  if (GetKeyState(VK_MENU) < 0 || Key == 27) TVynCustomDropDown::DropDownControlKeyPress(Sender, Key);
}

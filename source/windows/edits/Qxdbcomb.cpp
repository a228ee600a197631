// The combo box: its life, translation between display texts and stored
// values, the field's data, filling the list, dropping down and closing, the
// history, the unit's mouse hook and the painting of the text and the list.
// The keys and the type-ahead are in Qxdbcombkeys.cpp.
#include "source/windows/edits/Qxdbcomb.h"

#include <algorithm>

#include "platform/core/Events.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/graphics/TextLineHeight.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxpopupwindow.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"

namespace {

using CS = TComboBoxStyle;

// The two parts of an item line: before and after its first tab (the
// second empty for a line without one).
struct TItemParts {
  String Display;
  String Value;
};

// at starts at 1 and the first call advances it, so the second call reads on from after the first
// tab.
TItemParts SplitLine(const String& Line) {
  TItemParts parts;
  Integer at = 1;
  qxStrNextToken(Line, u"\t", at, parts.Display);
  qxStrNextToken(Line, u"\t", at, parts.Value);
  return parts;
}

// The first index of Text in List ignoring case, -1 when none.
Integer IndexIgnoringCase(TStrings* List, const String& Text) {
  // The count is read once, so the list must not change during the search.
  for (Integer i = 0, n = List->Count(); i < n; ++i)
    if (qxStrSameText(List->Strings(i), Text)) return i;
  return -1;
}

// Raises one element of the edit base's Patch switches for a scope.
class TPatchScope {
 public:
  // The element is raised on construction and lowered on destruction, also when an exception
  // passes. A nested scope on the same element therefore ends with it false, not with its earlier
  // value.
  TPatchScope(Variant& Patch, Integer Element) : patch_(Patch), element_(Element) { patch_.PutElement(element_, true); }
  ~TPatchScope() { patch_.PutElement(element_, false); }
  TPatchScope(const TPatchScope&) = delete;
  TPatchScope& operator=(const TPatchScope&) = delete;

 private:
  Variant& patch_;
  Integer element_;
};

}  // namespace

// ---- The item list -----------------------------------------------------------------------------

IMPLEMENT_CLASS(TqxComboStringList, TStringList)

void TqxComboStringList::MarkDirty() {
  // With no combo attached nothing is marked. The flag makes the next ListBoxItemsNeeded refill
  // the list.
  if (Combo) Combo->DirtyListBox = true;
}

// Each change below calls the base list first and marks afterwards; a base call that raises leaves
// the flag as it was.
Integer TqxComboStringList::Add(const String& S) {
  const Integer result = TStringList::Add(S);
  MarkDirty();
  return result;
}

Integer TqxComboStringList::AddObject(const String& S, TObject* AObject) {
  const Integer result = TStringList::AddObject(S, AObject);
  MarkDirty();
  return result;
}

void TqxComboStringList::Clear() {
  TStringList::Clear();
  MarkDirty();
}

void TqxComboStringList::Delete(Integer Index) {
  TStringList::Delete(Index);
  MarkDirty();
}

void TqxComboStringList::Exchange(Integer Index1, Integer Index2) {
  TStringList::Exchange(Index1, Index2);
  MarkDirty();
}

void TqxComboStringList::Insert(Integer Index, const String& S) {
  TStringList::Insert(Index, S);
  MarkDirty();
}

// True only when a combo, its list box and the list box's window all exist.
bool TqxComboStringList::ListBoxReady() { return Combo && Combo->Listbox() && Combo->Listbox()->HandleAllocated(); }

// ---- Life --------------------------------------------------------------------------------------

IMPLEMENT_CLASS(TqxDBCustomComboBox, TqxDBCustomCombo)

// The combo box's list with its defaults, beside the button edit's binding,
// border, frame and effects, so a form layout can place one whole.
static void PublishComboBox(TClassInfo& ci) {
  using C = TqxDBCustomComboBox;
  using E = TqxDBCustomCombo;
  using D = TqxDBCustomEdit;
  using M = TqxCustomMaskEdit;
  // The defaults given here match the constructor's, DropDownCount 8 and ButtonStyle cbsDownArrow.
  TClassBuilder<TqxDBComboBox> b(ci);
  b.Property(u"AllowClearKey", &C::AllowClearKey, &C::SetAllowClearKey).Default(false);
  b.Property(u"AutoDropDown", &C::AutoDropDown, &C::SetAutoDropDown).Default(false);
  b.Property(u"AutoEnableEdit", &E::AutoEnableEdit, &E::SetAutoEnableEdit).Default(true);
  b.Property(u"ButtonGlyph", &E::ButtonGlyph, &E::SetButtonGlyph).Stored(&E::ButtonGlyphIsStored);
  b.Property(u"ButtonStyle", &E::ButtonStyle, &E::SetButtonStyle).Default(TqxComboButtonStyle::cbsDownArrow);
  b.Property(u"ButtonWidth", &E::ButtonWidth, &E::SetButtonWidth).Default(0);
  b.Property(u"Column1Width", &C::Column1Width, &C::SetColumn1Width).Default(0);
  b.Property(u"Controller", &M::Controller, &M::SetController);
  b.Property(u"DisableDropDownList", &C::DisableDropDownList, &C::SetDisableDropDownList).Default(false);
  b.Property(u"DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8);
  b.Property(u"DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(0);
  b.Property(u"EditAlignment", &D::EditAlignment, &D::SetEditAlignment).Default(TqxEditAlignment::eaLeftAlignEditing);
  b.Property(u"HistoryList", &C::HistoryList, &C::SetHistoryList);
  b.Property(u"ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(0);
  b.Property(u"MapList", &C::MapList, &C::SetMapList).Default(false);
  b.Property(u"Items", &C::Items, &C::SetItems);
  b.Property(u"Picture", &D::GetPicture, &D::SetPicture).Stored(&D::IsPictureStored);
  b.Property(u"ShowButton", &E::ShowButton, &E::SetShowButton).Default(true);
  b.Property(u"ShowMatchText", &C::ShowMatchText, &C::SetShowMatchText).Default(false);
  b.Property(u"Sorted", &C::Sorted, &C::SetSorted).Default(false);
  b.Property(u"Style", &C::Style, &C::SetStyle).Default(TComboBoxStyle::csDropDown);
  b.Property(u"TwoColumnDisplay", &C::TwoColumnDisplay, &C::SetTwoColumnDisplay).Default(false);
  b.Property(u"UnboundDataType", &D::UnboundDataType, &D::SetUnboundDataType).Default(TqxEditDataType::qxDefault);
  b.Event(u"OnAddHistoryItem", &C::OnAddHistoryItem);
  b.Event(u"OnCloseUp", &C::OnCloseUp);
  b.Event(u"OnCustomDlg", &E::OnCustomDlg);
  b.Event(u"OnDrawItem", &C::OnDrawItem);
  b.Event(u"OnDropDown", &C::OnDropDown);
  b.Event(u"OnMeasureItem", &C::OnMeasureItem);
  b.Event(u"OnMouseEnter", &D::OnMouseEnter);
  b.Event(u"OnMouseLeave", &D::OnMouseLeave);
}
IMPLEMENT_CLASS_WITH(TqxDBComboBox, TqxDBCustomComboBox, PublishComboBox)

BEGIN_MESSAGE_MAP(TqxDBCustomComboBox)
  MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_CANCELMODE, CMCancelMode)
  MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(WM_CLEAR, WMClear)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
END_MESSAGE_MAP

TqxDBCustomComboBox::TqxDBCustomComboBox(TComponent* AOwner) : TqxDBCustomCombo(AOwner) {
  FDropDownCount = 8;
  FItems = new TqxComboStringList();
  // The back pointer lets each item change mark the list box for refilling.
  FItems->Combo = this;
  FItemIndex = -1;
  FHistoryList = new TqxHistoryList();
  FHistoryList->Owner = this;
  SetButtonStyle(TqxComboButtonStyle::cbsDownArrow);
  // Field changes reach this class's DataChange, which translates mapped values before the base
  // class runs.
  FDataLink->OnDataChange = TNotifyEvent(this, &TqxDBCustomComboBox::DataChange);
  // When Patch element 2 is false, the button has no click handler.
  if (!Patch.GetElement(2).AsBoolean()) Button()->OnClick = nullptr;
}

// The mouse hook is unit-wide, so freeing any combo box removes it. The next DropDown installs it
// again, because it checks for a zero hook.
TqxDBCustomComboBox::~TqxDBCustomComboBox() {
  delete FHistoryList;
  FHistoryList = nullptr;
  delete FListbox;
  FListbox = nullptr;
  delete FItems;
  FItems = nullptr;
  qxedits::RemoveComboMouseHook();
}

bool TqxDBCustomComboBox::HistoryOn() const { return FHistoryList && FHistoryList->Enabled(); }

// MRU needs history on as well as the history list's MRU flag.
bool TqxDBCustomComboBox::MRUOn() const { return HistoryOn() && FHistoryList->MRUEnabled(); }

Integer TqxDBCustomComboBox::MRUCount() const { return FHistoryList ? FHistoryList->EffectiveMRUCount() : 0; }

bool TqxDBCustomComboBox::ListOpen() const { return FListVisible && FListbox && FListbox->HandleAllocated(); }

bool TqxDBCustomComboBox::IsOwnerDrawn() { return FStyle == CS::csOwnerDrawFixed || FStyle == CS::csOwnerDrawVariable; }

// A drop-down-list style counts as editable only with ShowMatchText. Owner-drawn styles never do.
// AllowsTextEdit below ignores ShowMatchText.
bool TqxDBCustomComboBox::IsTextEditable() {
  return !IsOwnerDrawn() && (FStyle != CS::csDropDownList || FShowMatchText);
}

bool TqxDBCustomComboBox::AllowsTextEdit() { return !IsOwnerDrawn() && FStyle != CS::csDropDownList; }

bool TqxDBCustomComboBox::GetDroppedDown() { return FListVisible; }

// ---- Translation and values --------------------------------------------------------------------

String TqxDBCustomComboBox::GetComboValue(const String& DisplayText) {
  // With neither mode, the text is returned unchanged. The display match ignores case: items
  // "Red\tR" and text "red" give "R". If nothing matches, MapList alone gives "", while
  // TwoColumnDisplay keeps the text.
  String result = DisplayText;
  if (!FMapList && !FTwoColumnDisplay) return result;
  if (!FTwoColumnDisplay) result.clear();
  for (Integer i = 0, n = FItems->Count(); i < n; ++i) {
    const TItemParts parts = SplitLine(FItems->Strings(i));
    if (qxStrSameText(parts.Display, DisplayText)) return parts.Value;
  }
  return result;
}

String TqxDBCustomComboBox::GetComboDisplay(const String& Value) {
  // The value match is case-sensitive. With no match in either mode the result is empty.
  if (!FMapList && !FTwoColumnDisplay) return Value;
  for (Integer i = 0, n = FItems->Count(); i < n; ++i) {
    const TItemParts parts = SplitLine(FItems->Strings(i));
    if (parts.Value == Value) return parts.Display;
  }
  return String();
}

Integer TqxDBCustomComboBox::FindItemIndex(const String& Text, Integer StartIndex) {
  // Before the list has a window or entries, the item lines themselves are searched, tabs and
  // values included.
  if (!FListbox || !FListbox->HandleAllocated() || FListbox->Items()->Count() == 0) return FItems->IndexOf(Text);
  TStrings* list = FListbox->Items();
  // StartIndex 0 asks the list box to search all entries; a negative WPARAM searches from the
  // start. Otherwise the search wraps: count 5 and StartIndex 3 try 3, 4, 0, 1, 2, and StartIndex
  // -1 starts at 4.
  if (StartIndex == 0)
    return static_cast<Integer>(SendMessageW(FListbox->Handle(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(Text.c_str())));
  const Integer count = list->Count();
  for (Integer i = 0; i < count; ++i) {
    const Integer at = ((StartIndex + i) % count + count) % count;
    if (qxStrSameText(list->Strings(at), Text)) return at;
  }
  return -1;
}

void TqxDBCustomComboBox::SetValue(const String& Value) {
  StartFieldEdit();
  ListBoxItemsNeeded();
  if (!FMapList) {
    // Without a map, the value is the text, and its list index is looked up.
    FItemIndex = FindItemIndex(Value, 0);
    SetText(Value);
    return;
  }
  FItemIndex = -1;
  for (Integer i = 0, n = FItems->Count(); i < n; ++i) {
    const TItemParts parts = SplitLine(FItems->Strings(i));
    // Only the first line whose value matches exactly counts. If its display is absent from the
    // list box, text and index stay unset. With no matching line, the text is cleared.
    if (parts.Value != Value) continue;
    if (IndexIgnoringCase(FListbox->Items(), parts.Display) >= 0) {
      FItemIndex = i;
      FListbox->SetItemIndex(i);
      SetText(parts.Display);
    }
    return;
  }
  SetText(String());
}

String TqxDBCustomComboBox::GetValue() {
  String value;
  GetStoreText(value);
  return value;
}

void TqxDBCustomComboBox::GetStoreText(String& Text) {
  // An empty drop-down text stores as empty without a map lookup, even in map mode.
  if (FStyle == CS::csDropDown && this->Text().empty()) Text.clear();
  else Text = GetComboValue(this->Text());
}

// Returns false without a map, leaving DisplayText untouched.
bool TqxDBCustomComboBox::GetFieldMapText(const String& StoreValue, String& DisplayText) {
  if (!FMapList) return false;
  DisplayText = GetComboDisplay(StoreValue);
  return true;
}

Integer TqxDBCustomComboBox::IndexOfText() {
  const String text = Text();
  // Empty text without a map has no index. With a map, it can still match a line whose display is
  // empty.
  if (text.empty() && !FMapList) return -1;
  for (Integer i = 0, n = FItems->Count(); i < n; ++i) {
    const TItemParts parts = SplitLine(FItems->Strings(i));
    // The result is the display's position in the list box, not the line's position in FItems.
    if (parts.Display == text) return FindItemIndex(parts.Display, 0);
  }
  return -1;
}

// ---- The field's data --------------------------------------------------------------------------

void TqxDBCustomComboBox::DataChange(TObject* Sender) {
  // Element 1 is raised by CloseUp while it writes its own text, so a change arriving during that
  // write is skipped.
  if (Patch.GetElement(1).AsBoolean() || ComponentState().Contains(TComponentStateItem::csDestroying) || !FItems)
    return;
  // The list is filled first, because SetComboText searches it.
  if (FMapList || HistoryOn()) ListBoxItemsNeeded();
  TField* field = Field();
  if (FMapList) {
    // A mapped combo shows the field's stored value through the map. At design time it shows its
    // own name. Map mode returns without the base DataChange.
    if (field) SetComboText(field->AsString());
    else SetComboText(qxIsDesigning(this) ? Name() : String());
    return;
  }
  if (field) {
    SetComboText(field->DisplayText());
    if (IsOwnerDrawn()) {
      // An owner-drawn combo paints through OnDrawItem with FItemIndex, so the index is set from
      // the stored value and the control repainted.
      FItemIndex = FindItemIndex(field->AsString(), 0);
      Invalidate();
    }
  }
  TqxDBCustomCombo::DataChange(Sender);
}

void TqxDBCustomComboBox::SetComboText(const String& Value) {
  String stored;
  GetStoreText(stored);
  // Text already storing this value is left alone. An empty value in map mode still goes on, so it
  // can match or clear.
  if (Value == stored && !(Value.empty() && FMapList)) return;
  // A plain drop-down takes the value as text directly and only then looks up its index.
  if (FStyle == CS::csDropDown && !FMapList) {
    SetText(Value);
    FItemIndex = FindItemIndex(Value, 0);
    return;
  }
  Integer index = -1;
  if (FMapList) {
    for (Integer i = 0, n = FItems->Count(); i < n; ++i) {
      const TItemParts parts = SplitLine(FItems->Strings(i));
      if (parts.Value != Value) continue;
      index = FindItemIndex(parts.Display, 0);
      SetText(parts.Display);
      break;
    }
  } else if (!Value.empty()) {
    index = FindItemIndex(Value, 0);
  }
  // With a list window, SetItemIndex also copies the entry's text; without one, only the index is
  // kept.
  if (FListbox && FListbox->HandleAllocated()) SetItemIndex(index);
  else FItemIndex = index;
  // An unmatched value clears the text unless an index is still set.
  if (index < 0 && ItemIndex() < 0) SetText(String());
}

void TqxDBCustomComboBox::Reset() {
  {
    // Element 5 makes ItemIndex recompute from the text while the base Reset runs. Without a
    // field, the index is recomputed once more afterwards.
    TPatchScope resetting(Patch, 5);
    TqxDBCustomCombo::Reset();
  }
  if (!Field()) FItemIndex = IndexOfText();
}

void TqxDBCustomComboBox::SetItems(TStrings* Value) {
  // DataChange then re-reads the field against the new items.
  FItems->Assign(Value);
  DataChange(this);
}

void TqxDBCustomComboBox::SetStyle(TComboBoxStyle Value) {
  // csSimple hides the button, leaving csSimple shows it again, and other changes leave it as is.
  if (Value == CS::csSimple) SetShowButton(false);
  else if (FStyle == CS::csSimple) SetShowButton(true);
  FStyle = Value;
}

void TqxDBCustomComboBox::SetDroppedDown(bool Value) {
  if (FListVisible && !Value) CloseUp(true);
  else if (!FListVisible && Value) DropDown();
}

Integer TqxDBCustomComboBox::ItemIndex() {
  // While the list is open, its own selection is the index.
  if (FListVisible && FListbox) return FListbox->ItemIndex();
  if (Patch.GetElement(5).AsBoolean()) FItemIndex = IndexOfText();
  return FItemIndex;
}

void TqxDBCustomComboBox::SetItemIndex(Integer Index) {
  FItemIndex = Index;
  ListBoxItemsNeeded();
  // Both the window and the list object get the index. -1 clears the text; any other index outside
  // the list leaves the text as it was.
  if (FListbox->HandleAllocated()) SendMessageW(FListbox->Handle(), LB_SETCURSEL, static_cast<WPARAM>(Index), 0);
  FListbox->SetItemIndex(Index);
  TStrings* list = FListbox->Items();
  if (Index >= 0 && Index < list->Count()) SetText(list->Strings(Index));
  else if (Index == -1) SetText(String());
}

bool TqxDBCustomComboBox::Sorted() const { return FItems->Sorted(); }

void TqxDBCustomComboBox::SetSorted(bool Value) { FItems->SetSorted(Value); }

TCanvas* TqxDBCustomComboBox::Canvas() const {
  // FCanvas is set only while PaintText calls OnDrawItem. Otherwise the list's canvas is used, or
  // nil without a list.
  if (FCanvas) return FCanvas;
  return FListbox ? FListbox->Canvas() : nullptr;
}

// ---- The list ----------------------------------------------------------------------------------

void TqxDBCustomComboBox::CreateListbox() {
  FListbox = new TqxPopupListbox(this);
  FListbox->FCombo = this;
}

void TqxDBCustomComboBox::EnsureListbox() {
  if (FListbox) return;
  CreateListbox();
  if (qxIsDesigning(this)) FListbox->SetBounds(0, 0, 10, 10);
  FListbox->SetVisible(false);
  FListbox->SetIntegralHeight(true);
  // 11 is a placeholder; DropDown sets the real item height before showing the list.
  FListbox->SetItemHeight(11);
  FListbox->SetParent(this);
  FListbox->SetShowHint(false);
  if (ListWindowNeeded())
    SetWindowPos(FListbox->Handle(), 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FListbox->OnMouseUp = TMouseEvent(this, &TqxDBCustomComboBox::ListMouseUp);
}

// A hidden list loses its window when its style or sorting changes; the
// searches need one, made as soon as the combo can have a window.
bool TqxDBCustomComboBox::ListWindowNeeded() {
  // A window can be made only once the combo has a window or a parent; otherwise this returns
  // false.
  if (!FListbox || (!HandleAllocated() && !Parent())) return false;
  FListbox->HandleNeeded();
  return true;
}

void TqxDBCustomComboBox::ListBoxItemsNeeded() {
  EnsureListbox();
  // The list refills when it is empty or marked dirty, so an empty item list refills on every
  // call.
  if (FListbox->Items()->Count() == 0 || DirtyListBox) ApplyList();
  DirtyListBox = false;
}

// The height of "A" is the font's own; a row of Chinese names drawn from
// the face they fall back to may need more (GetFontLineHeight).
Integer TqxDBCustomComboBox::GetDefaultItemHeight() {
  EnsureListbox();
  TCanvas* canvas = FListbox->Canvas();
  canvas->Font()->Assign(Font());
  // For example, "A" 13 pixels high and a line height of 16 give 18.
  return std::max<Integer>(canvas->TextHeight(u"A"), GetFontLineHeight(canvas->Handle())) + 2;
}

void TqxDBCustomComboBox::ApplyList() {
  EnsureListbox();
  TStrings* list = FListbox->Items();
  list->Clear();
  // A sorted list box under an unsorted combo is unsorted first, so the entries keep the items'
  // order.
  if (FListbox->Sorted() && !Sorted()) FListbox->SetSorted(false);
  // A hidden list is filled with its redrawing off, so that its scroll bar
  // is set once for the whole list rather than once an entry. Sorting
  // below may give the list a new window, which starts with redrawing on.
  struct TFrozen {
    TqxPopupListbox* List;
    HWND Wnd = 0;
    ~TFrozen() {
      // Redrawing is restored only on the same window; a window remade by sorting already redraws.
      if (Wnd && List->HandleAllocated() && List->Handle() == Wnd) SendMessageW(Wnd, WM_SETREDRAW, TRUE, 0);
    }
  } frozen{FListbox};
  if (FListbox->HandleAllocated() && !IsWindowVisible(FListbox->Handle())) {
    frozen.Wnd = FListbox->Handle();
    SendMessageW(frozen.Wnd, WM_SETREDRAW, FALSE, 0);
  }
  for (Integer i = 0, n = FItems->Count(); i < n; ++i) {
    const TItemParts parts = SplitLine(FItems->Strings(i));
    // Map mode, or a line without a value, lists its display; otherwise its value is listed.
    // "Red\tR" lists "Red" with a map and "R" without one.
    if (FMapList || parts.Value.empty()) list->Add(parts.Display);
    else list->Add(parts.Value);
  }
  if (HistoryOn()) FHistoryList->Load(list);
  if (MRUOn()) {
    // The most-recent block goes on top of an unsorted list. A sorted list
    // is put in order once through a sorted copy and unsorted; an unsorted
    // one is in its order already, and copying it back and forth would
    // read and add every entry a second time.
    if (Sorted()) {
      TStringList ordered;
      ordered.SetSorted(true);
      ordered.SetDuplicates(TDuplicates::dupAccept);
      ordered.AddStrings(list);
      FListbox->SetSorted(false);
      list->Clear();
      list->AddStrings(&ordered);
    }
    TStringList* history = FHistoryList->List();
    const Integer n = history->Count(), m = FHistoryList->EffectiveMRUCount();
    // The last m history entries are each inserted at the top, so the newest ends first. With n 5
    // and m 3, entries 2, 3 and 4 are inserted, leaving 4, 3, 2 on top.
    for (Integer i = n <= m ? 0 : n - m; i < n; ++i) list->Insert(0, history->Strings(i));
  }
  ListWindowNeeded();
  DirtyListBox = false;
}

// ---- Dropping down and closing -----------------------------------------------------------------

void TqxDBCustomComboBox::DropDown() {
  // An open list or csSimple makes DropDown do nothing.
  if (FListVisible || FStyle == CS::csSimple) return;
  Invalidate();
  // The list is rebuilt on each drop. OnDropDown may change the items, so it is rebuilt again
  // after the handler unless the list is disabled.
  ApplyList();
  FListbox->SetColor(Color());
  FListbox->Font()->Assign(Font());
  if (OnDropDown) {
    OnDropDown(this);
    if (!FDisableDropDownList) ApplyList();
  }
  // With DisableDropDownList, OnDropDown still runs but no list is shown.
  if (FDisableDropDownList) return;

  TListBoxStyle style = TListBoxStyle::lbStandard;
  // MRU and two-column display use a fixed owner-drawn list, so DrawItem can draw the dividing
  // lines and the second column.
  if (FStyle == CS::csOwnerDrawFixed) style = TListBoxStyle::lbOwnerDrawFixed;
  else if (FStyle == CS::csOwnerDrawVariable) style = TListBoxStyle::lbOwnerDrawVariable;
  else if (MRUOn() || FTwoColumnDisplay) style = TListBoxStyle::lbOwnerDrawFixed;
  if (qxIsKindOfNamed(this, u"TqxImageCombo")) style = TListBoxStyle::lbOwnerDrawFixed;
  FListbox->SetStyle(style);
  // An MRU list stays unsorted so the recent block keeps its place on top.
  FListbox->SetSorted(MRUOn() ? false : Sorted());
  const Integer itemHeight = FItemHeight != 0 ? FItemHeight : GetDefaultItemHeight();
  FListbox->SetItemHeight(itemHeight);
  // A list of the standard style would take its rows from its font; they
  // take the item height the list's height is counted in, so that exactly
  // the rows counted show, the last one whole.
  if (ListWindowNeeded() && style == TListBoxStyle::lbStandard)
    SendMessageW(FListbox->Handle(), LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<Word>(itemHeight), 0));

  const Integer count = FListbox->Items()->Count();
  // For example, 20 entries, DropDownCount 8 and item height 18 give 148; 3 entries give 58.
  const Integer height = (count >= FDropDownCount ? FDropDownCount : count) * itemHeight + 4;
  Integer width = FDropDownWidth;
  // Without a drop-down width, the list is one and a half times Column1Width (100 gives 150), else
  // as wide as the combo.
  if (width == 0) width = FColumn1Width != 0 ? FColumn1Width * 3 / 2 : Width();

  const String text = Text();
  // Empty text searches only in an owner-drawn combo with a field; otherwise nothing is selected.
  const Integer selected = !text.empty() || (IsOwnerDrawn() && Field()) ? FindItemIndex(text, 0) : -1;
  SendMessageW(FListbox->Handle(), LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  FListbox->SetItemIndex(selected);

  PlaceList(width, height);
  FListVisible = true;
  FNoKeysEnteredYet = true;
  ::SetFocus(Handle());
  if (!InAutoDropDown && IsTextEditable()) SelectAll();
  if (IsTextEditable()) ShowCaret(Handle());
  LastShowHint = ShowHint();
  // Hints stay off while the list is open; CloseUp restores LastShowHint.
  SetShowHint(false);
  Invalidate();

  // The hook is installed once for the thread and serves every combo box.
  if (qxedits::ComboMouseHook == 0)
    qxedits::ComboMouseHook = SetWindowsHookExW(WH_MOUSE, &qxedits::qxComboMouseHookProc, 0, GetCurrentThreadId());
  // CloseUp compares against this text to tell whether the drop changed anything.
  PreDropDownText = Text();
}

// Below the combo, or above it when it would pass the work area's bottom;
// right-aligned with the combo when it would reach the screen's right edge.
void TqxDBCustomComboBox::PlaceList(Integer ListWidth, Integer ListHeight) {
  RECT combo{};
  GetWindowRect(Handle(), &combo);
  const Integer px = combo.Left, py = combo.Top;
  // The list starts just below the combo, one pixel higher with a single border so the borders
  // overlap.
  Integer top = py + Height() - (BorderStyle() == TBorderStyle::bsSingle ? 1 : 0);
  TRect work;
  qxGetWorkArea(work);
  // An empty work area falls back to the screen height.
  const Integer bottom = work.Bottom > work.Top ? work.Bottom : GetSystemMetrics(SM_CYSCREEN);
  // For example, py 700, combo height 22, list 148 and bottom 768 give 869, past the bottom, so
  // the list opens at 552, above the combo.
  if (top + ListHeight > bottom) top = py - ListHeight;
  Integer left = px;
  // The list's right edge then lines up with the combo's right edge, one pixel in.
  if (px + ListWidth >= GetSystemMetrics(SM_CXSCREEN)) left = px + Width() - 1 - ListWidth;
  SetWindowPos(FListbox->Handle(), HWND_TOPMOST, left, top, ListWidth, ListHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FListbox->SetVisible(true);
}

void TqxDBCustomComboBox::CloseUp(bool Accept) {
  if (!FListVisible) {
    // A close with no open list only clears the index, which also clears the text, when accepting
    // empty text without a map.
    if (Accept && !FMapList && Text().empty()) SetItemIndex(-1);
    return;
  }
  struct THints {
    TqxDBCustomComboBox* Combo;
    // Hints come back on every exit after this point, an exception included.
    ~THints() { Combo->SetShowHint(Combo->LastShowHint); }
  } hints{this};
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  TStrings* list = FListbox->Items();
  const Integer selected = FListbox->ItemIndex();
  String newText;
  // An accepted selection gives its entry unless the combo is read-only. Otherwise a drop-down
  // keeps its text, and a drop-down list keeps it only when nothing is selected. Other cases give
  // empty text.
  if (Accept && !ReadOnly() && selected >= 0 && selected < list->Count()) newText = list->Strings(selected);
  else if (FStyle == CS::csDropDown || (FStyle == CS::csDropDownList && selected < 0)) newText = Text();

  SetWindowPos(FListbox->Handle(), 0, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FListbox->SetVisible(false);
  FListVisible = false;

  // Element 1 is raised while writing, so the DataChange the write may cause is skipped.
  if (Accept && (Field() || !ReadOnly())) {
    TPatchScope writing(Patch, 1);
    // Nothing is written when the text equals the text before the drop.
    if (newText != PreDropDownText && EditCanModify()) {
      FItemIndex = FListbox->ItemIndex();
      // Empty text is written only in a drop-down list or in map mode; a drop-down keeps what was
      // typed.
      if (!newText.empty()) SetText(newText);
      else if (FStyle == CS::csDropDownList || FMapList) SetText(String());
      FItemIndex = FListbox->ItemIndex();
      SetEditModified(true);
      // A modified text goes into the history, which is saved at once.
      if (HistoryOn() && Modified()) {
        AddItem(Text(), true);
        FHistoryList->Save();
      }
    }
  }
  if (HandleAllocated() && !IsTextEditable()) HideCaret(Handle());
  Invalidate();
  if (IsTextEditable()) SelectAll();
  // OnCloseUp fires only for the published class, and also when nothing changed or Accept was
  // false.
  auto* published = dynamic_cast<TqxDBComboBox*>(this);
  if (published && OnCloseUp) OnCloseUp(published, Accept);
}

void TqxDBCustomComboBox::ListMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button != TMouseButton::mbLeft || !FListbox) return;
  const TRect client = FListbox->ClientRect();
  // Only a release inside the client area accepts, so releasing on the scroll bar keeps the list
  // open.
  if (X >= client.Left && X < client.Right && Y >= client.Top && Y < client.Bottom) CloseUp(true);
}

void TqxDBCustomComboBox::ListSelChange() {
  // While the list is open, the text follows the selection: when bound, only while the data set is
  // editing; when unbound, only when not read-only.
  if (!FListVisible || !DoSelChange) return;
  TField* field = Field();
  if (field && !FDataLink->Editing()) return;
  if (!field && ReadOnly()) return;
  const Integer selected = FListbox->ItemIndex();
  if (selected < 0 || selected >= FListbox->Items()->Count()) return;
  SetText(FListbox->Items()->Strings(selected));
  if (IsTextEditable()) SelectAll();
}

void TqxDBCustomComboBox::CMEnter(TMessage& Message) {
  InheritedMessage(Message);
  // A history combo rebuilds its list each time it gains focus, picking up history saved by
  // others.
  if (HistoryOn()) ApplyList();
}

void TqxDBCustomComboBox::CMCancelMode(TMessage& Message) {
  auto* sender = reinterpret_cast<TControl*>(Message.LParam);
  // Cancel-mode from the combo, its list or its button is ignored. The hook posts it with LParam
  // 0, so a nil sender closes the list with acceptance.
  if (sender == this || (sender && (sender == FListbox || sender == Button()))) return;
  CloseUp(true);
}

void TqxDBCustomComboBox::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (ComponentState().Contains(TComponentStateItem::csDestroying)) return;
  CloseUp(true);
  // Leaving the combo saves a modified text to the history, as an accepted close does.
  if (HistoryOn() && Modified()) {
    AddItem(Text(), true);
    FHistoryList->Save();
  }
}

// ---- The history -------------------------------------------------------------------------------

void TqxDBCustomComboBox::AddItem(const String& Value, bool AddToHistory) {
  String value = Value;
  qxStrTrimRightChars(value, u" \t");
  // Trailing blanks and tabs are trimmed first, and a value that is then empty is dropped.
  if (value.empty()) return;
  TStringList* history = FHistoryList->List();
  const Integer at = IndexIgnoringCase(history, value);
  // OnAddHistoryItem is asked only about a value not yet in the history; a repeat is always
  // accepted.
  if (at < 0 && OnAddHistoryItem) {
    bool accept = true;
    OnAddHistoryItem(this, value, accept);
    if (!accept) return;
  }
  if (AddToHistory) {
    // A repeat moves to the end, the most recent place.
    if (at >= 0) history->Delete(at);
    history->Add(value);
  }
  // The list box gets the value only if its window exists and no entry matches, ignoring case.
  if (FListbox && FListbox->HandleAllocated() && IndexIgnoringCase(FListbox->Items(), value) < 0)
    FListbox->Items()->Add(value);
}

void TqxDBCustomComboBox::DeleteItem(const String& Value, bool DeleteFromHistory) {
  if (DeleteFromHistory) {
    const Integer at = IndexIgnoringCase(FHistoryList->List(), Value);
    if (at >= 0) FHistoryList->List()->Delete(at);
  }
  if (!FListbox || !FListbox->HandleAllocated()) return;
  // The copy in the most-recent part and the entry below it.
  for (int copy = 0; copy < 2; ++copy) {
    const Integer at = IndexIgnoringCase(FListbox->Items(), Value);
    if (at < 0) break;
    FListbox->Items()->Delete(at);
  }
}

void TqxDBCustomComboBox::ClearHistory() {
  FHistoryList->List()->Clear();
  // The open list keeps its entries until the next ApplyList.
  FHistoryList->Save();
}

// ---- Painting ----------------------------------------------------------------------------------

void TqxDBCustomComboBox::PaintText(TCanvas* Canvas, const TRect& Rect, Integer Left, Integer Top, const String& Text,
                                    bool NoFill) {
  // Unless the combo is owner-drawn and has OnDrawItem, the base class paints the text.
  if (!IsOwnerDrawn() || !OnDrawItem) {
    TqxDBCustomCombo::PaintText(Canvas, Rect, Left, Top, Text, NoFill);
    return;
  }
  struct TPainting {
    TCanvas*& Slot;
    // FCanvas is cleared on every exit, so Canvas() falls back to the list's canvas.
    ~TPainting() { Slot = nullptr; }
  } painting{FCanvas};
  FCanvas = Canvas;
  if (FListVisible) {
    Canvas->Brush()->SetColor(Color());
    Canvas->Font()->SetColor(Font()->Color());
  }
  Canvas->TextRect(Rect, Rect.Left, Rect.Top, String());
  try {
    // The handler gets FItemIndex with only the focused state.
    OnDrawItem(this, FItemIndex, Rect, TOwnerDrawState{TOwnerDrawStateItem::odFocused});
  } catch (const std::exception&) {
    // A failing handler leaves the text unpainted, never the edit broken.
  }
}

// ---- The unit's mouse hook ---------------------------------------------------------------------

namespace qxedits {

HHOOK ComboMouseHook = 0;

// A press outside the active combo box and its open list closes it with
// acceptance, through a posted CM_CANCELMODE.
LRESULT qxComboMouseHookProc(int Code, WPARAM Message, LPARAM Info) {
  // The next hook is called first, and its result is returned on every path.
  const LRESULT result = CallNextHookEx(ComboMouseHook, Code, Message, Info);
  if (Message != WM_LBUTTONDOWN && Message != WM_NCLBUTTONDOWN) return result;
  // Only a combo box that is the active control with its list open is acted on.
  auto* combo = dynamic_cast<TqxDBCustomComboBox*>(Screen->ActiveControl());
  if (!combo || !combo->GetDroppedDown() || !combo->Listbox()) return result;
  // Posted rather than sent, so the list closes from the message queue after the hook returns.
  if (qxPressOutside(Message, Info, combo->Handle(), combo->Listbox()->Handle()))
    PostMessage(combo->Handle(), CM_CANCELMODE, 0, 0);
  return result;
}

void RemoveComboMouseHook() {
  if (ComboMouseHook == 0) return;
  UnhookWindowsHookEx(ComboMouseHook);
  ComboMouseHook = 0;
}

}  // namespace qxedits

// ---- The list's items --------------------------------------------------------------------------

void TqxPopupListbox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  TqxDBCustomComboBox* combo = Combo();
  // A list box without a combo draws as a plain list box.
  if (!combo) {
    TCustomListBox::DrawItem(Index, Rect, State);
    return;
  }
  TCanvas* canvas = Canvas();
  bool drawn = false, failed = false;
  if (combo->IsOwnerDrawn() && combo->OnDrawItem) {
    // Unselected rows are cleared in the list's colors before the handler draws.
    if (!State.Contains(TOwnerDrawStateItem::odSelected)) {
      canvas->Brush()->SetColor(Color());
      canvas->Font()->SetColor(Font()->Color());
      canvas->TextRect(Rect, Rect.Left, Rect.Top, String());
    }
    try {
      combo->OnDrawItem(combo, Index, Rect, State);
      drawn = true;
    } catch (const std::exception&) {
      // A failing handler draws nothing more for the item.
      failed = true;
    }
  }
  // Two columns are drawn unless the handler raised. The first column is Column1Width wide, or
  // half the client width. The second shows the value in map mode, else the display of the listed
  // value.
  if (!failed && combo->TwoColumnDisplay() && Index >= 0 && Index < Items()->Count()) {
    const Integer column = combo->Column1Width() != 0 ? combo->Column1Width() : ClientWidth() / 2;
    const String entry = Items()->Strings(Index);
    TRect first = Rect;
    first.Right = Rect.Left + column;
    canvas->TextRect(first, Rect.Left + 1, Rect.Top + 1, entry);
    TRect second = Rect;
    second.Left = Rect.Left + column;
    const String other = combo->MapList() ? combo->GetComboValue(entry) : combo->GetComboDisplay(entry);
    canvas->TextRect(second, second.Left, Rect.Top + 1, other);
    drawn = true;
  }
  // The default drawing runs only when nothing was drawn and there is no handler.
  if (!drawn && !combo->OnDrawItem) TCustomListBox::DrawItem(Index, Rect, State);
  // Two lines part the most recent entries from the rest.
  const Integer recent = combo->MRUCount();
  if (recent <= 0 || (Index != recent - 1 && Index != recent)) return;
  // With 3 recent entries, a line runs along the bottom of row 2 and the top of row 3.
  const Integer y = Index == recent - 1 ? Rect.Bottom - 1 : Rect.Top + 1;
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->MoveTo(Rect.Left, y);
  canvas->LineTo(ClientWidth(), y);
}

// ---- Registration ------------------------------------------------------------------------------

void RegisterComboBoxClasses() {
  RegisterClasses({TqxDBCustomComboBox::StaticClass(), TqxDBComboBox::StaticClass()});
  RegisterEventTypeName(TqxComboCloseUpEvent::StaticSignature(), u"TqxComboCloseUpEvent");
  RegisterEventTypeName(TqxAddHistoryItemEvent::StaticSignature(), u"TqxAddHistoryItemEvent");
}

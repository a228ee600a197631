// TCustomComboBox over the standard combo box window.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/edits/EditWindow.h"
#include "platform/ui/edits/ItemList.h"
#include "platform/ui/edits/TextMeasure.h"
#include "platform/ui/winsys/Backend.h"

namespace {

// The combo box's items over CB_ messages; its selection is ItemIndex's.
class TComboBoxStrings final : public ui::TItemList {
 public:
  // Sorted is bound to the combo box's sorted_ field. The selection is read and set through
  // ItemIndex and SetItemIndex, which work with or without a window.
  explicit TComboBoxStrings(TCustomComboBox* Combo, const bool& Sorted)
      : TItemList(Combo, ui::kComboBoxItems, Sorted), cb_(Combo) {}

 protected:
  Integer SelectedIndex() override { return cb_->ItemIndex(); }
  void SelectIndex(Integer Index) override { cb_->SetItemIndex(Index); }

 private:
  TCustomComboBox* cb_;
};

// The static_cast is sound because Items() is the TComboBoxStrings the constructor created.
ui::TItemList& ItemList(TCustomComboBox* c) { return *static_cast<ui::TItemList*>(c->Items()); }

}  // namespace

// The framework's hook on the combo box's edit: focus bookkeeping of the
// form and the control's key events (OnKeyDown, OnKeyPress, OnKeyUp, the
// form's key preview) for keys typed into the edit.
LRESULT ComboEditHook(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  // If the edit's parent is not a TCustomComboBox, or this edit is no longer its current one, the
  // message goes to DefWindowProcW.
  auto* combo = DynCast<TCustomComboBox>(FindControl(GetParent(edit)));
  if (!combo || combo->editHandle_ != edit) return DefWindowProcW(edit, msg, wParam, lParam);
  // The next procedure is copied before any handler runs, because handlers may destroy the window,
  // and DestroyWnd clears editProc_.
  WNDPROC next = combo->editProc_;
  TMessage m(msg, wParam, lParam);
  try {
    switch (msg) {
      case WM_SETFOCUS:
        // When the form refuses to make the combo box its focused control, the edit never sees
        // WM_SETFOCUS.
        if (TCustomForm* form = GetParentForm(combo); form && !form->SetFocusedControl(combo)) return 0;
        break;
      case WM_KILLFOCUS:
        // While the control is in csFocusing, the edit is kept from processing the loss of focus.
        if (combo->ControlState().Contains(TControlStateItem::csFocusing)) return 0;
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // Escape on the open list is the list's (see WMKeyDown).
        if (msg == WM_KEYDOWN && wParam == VK_ESCAPE && combo->DroppedDown()) break;
        // The form's key preview comes first, then OnKeyDown. Either may consume the key (return
        // 0) or change it in m, and the possibly changed key is what the edit receives.
        if (TCustomForm* form = GetParentForm(combo); form && form->WantChildKey(combo, m)) return 0;
        if (combo->DoKeyDown(m)) return 0;
        wParam = m.WParam;
        break;
      case WM_CHAR:
        if (TCustomForm* form = GetParentForm(combo); form && form->WantChildKey(combo, m)) return 0;
        if (combo->DoKeyPress(m)) return 0;
        // Return or Escape typed while the list is open closes it without accepting
        // (CB_SHOWDROPDOWN FALSE), and the character never reaches the edit.
        if ((m.CharCode() == VK_RETURN || m.CharCode() == VK_ESCAPE) && combo->DroppedDown()) {
          combo->SetDroppedDown(false);
          return 0;
        }
        wParam = m.WParam;
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        if (combo->DoKeyUp(m)) return 0;
        wParam = m.WParam;
        break;
      default:
        break;
    }
  } catch (const ui::EUiTestError&) {
    throw;
  } catch (...) {
    if (Application) Application->HandleException(combo);
    return 0;
  }
  // wParam may have been replaced by a key handler above.
  return CallWindowProcW(next, edit, msg, wParam, lParam);
}

BEGIN_MESSAGE_MAP(TCustomComboBox)
  MESSAGE_HANDLER(CN_COMMAND, CNCommand)
  MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem)
  MESSAGE_HANDLER(CN_MEASUREITEM, CNMeasureItem)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
END_MESSAGE_MAP

// Escape while the list is open goes to the window alone, which closes the
// list and puts its selection back: not to OnKeyDown, the form's key
// preview or its dialog keys, as every toolkit's drop-down list keeps it.
void TCustomComboBox::WMKeyDown(TWMKey& Message) {
  if (Message.CharCode() == VK_ESCAPE && DroppedDown()) {
    DefaultHandler(Message);
    return;
  }
  InheritedMessage(Message);
}

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  // csFixedHeight goes with SetBounds below: outside csSimple, the height follows the font once
  // there is a window.
  controlStyle_ = TControlStyle{TControlStyleItem::csSetCaption, TControlStyleItem::csDoubleClicks,
                                TControlStyleItem::csFixedHeight};
  color_ = clWindow;
  parentColor_ = false;
  tabStop_ = true;
  itemHeight_ = 16;
  // items_ exists before any window and keeps the items, the index and the edit text while there
  // is none; see CreateWnd and DestroyWnd.
  items_ = new TComboBoxStrings(this, sorted_);
  canvas_ = new TControlCanvas;
  canvas_->SetControl(this);
  SetBounds(left_, top_, 145, 21);
}

TCustomComboBox::~TCustomComboBox() {
  // The window is destroyed first: DestroyWnd saves the items into items_, so items_ must still
  // exist at that point.
  if (handle_) DestroyWindowHandle();
  items_->Free();
  delete canvas_;
}

void TCustomComboBox::SetItems(TStrings* V) { items_->Assign(V); }

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  ui::RegisterComboBoxClass();
  // Registering the class first ensures "COMBOBOX" is registered before the window is created from
  // it.
  CreateSubClass(Params, u"COMBOBOX");
  Params.Style |= CBS_HASSTRINGS | CBS_AUTOHSCROLL;
  switch (style_) {
    case TComboBoxStyle::csDropDown: Params.Style |= CBS_DROPDOWN; break;
    case TComboBoxStyle::csSimple: Params.Style |= CBS_SIMPLE; break;
    case TComboBoxStyle::csDropDownList: Params.Style |= CBS_DROPDOWNLIST; break;
    // Both owner-draw styles are made as drop-down lists, so they never have an edit.
    case TComboBoxStyle::csOwnerDrawFixed: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case TComboBoxStyle::csOwnerDrawVariable: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
  }
  if (sorted_) Params.Style |= CBS_SORT;
  if (charCase_ == TEditCharCase::ecUpperCase) Params.Style |= CBS_UPPERCASE;
  if (charCase_ == TEditCharCase::ecLowerCase) Params.Style |= CBS_LOWERCASE;
  // A list combo box shows an item, not a text of its own.
  if (style_ != TComboBoxStyle::csDropDown && style_ != TComboBoxStyle::csSimple) Params.Caption.clear();
}

void TCustomComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  // When the window was created with ID 0, its handle value becomes its ID.
  if (GetWindowLongW(handle_, GWL_ID) == 0) SetWindowLongPtrW(handle_, GWL_ID, static_cast<LONG_PTR>(handle_));
  COMBOBOXINFO info;
  GetComboBoxInfo(handle_, &info);
  listHandle_ = info.hwndList;
  // For a drop-down list, hwndItem is the combo box itself (see CB_GETCOMBOBOXINFO), so
  // editHandle_ stays 0 and no hook is installed.
  editHandle_ = info.hwndItem != handle_ ? info.hwndItem : 0;
  if (editHandle_)
    editProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(editHandle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditHook)));
  // The window rejects a count of 0 or less (CBSetMinVisible), so at least 1 is sent.
  SendMessageW(handle_, 0x1701 /* CB_SETMINVISIBLE */, static_cast<WPARAM>(std::max(1, dropDownCount_)), 0);
  if (maxLength_ > 0) SendMessageW(handle_, CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
  if (style_ == TComboBoxStyle::csOwnerDrawFixed || style_ == TComboBoxStyle::csOwnerDrawVariable) {
    // Index 0 sets the list items' height and -1 sets the selection field's; both get itemHeight_.
    SendMessageW(handle_, CB_SETITEMHEIGHT, 0, itemHeight_);
    SendMessageW(handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight_);
  }
  // The items kept while there was no window, the selection, and the
  // edit's own text (typed, not an item).
  const Integer index = ItemList(this).RestoreWindow(handle_);
  if (index >= 0) SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // The saved text applies only when there is an edit, but it is cleared either way so it cannot
  // reappear at a later creation.
  if (editHandle_ && !savedText_.empty()) SetWindowTextW(handle_, savedText_.c_str());
  savedText_.clear();
  // adjusting_ stops SetBounds from replacing the height that was just computed.
  adjusting_ = true;
  if (style_ != TComboBoxStyle::csSimple) SetBounds(left_, top_, width_, FixedHeight());
  adjusting_ = false;
}

void TCustomComboBox::DestroyWnd() {
  if (handle_) {
    // The items and the typed text are saved while the window still answers, so CreateWnd can put
    // them back.
    ItemList(this).SaveWindow(handle_);
    savedText_ = editHandle_ ? GetWindowTextOf(handle_) : String();
  }
  editHandle_ = 0;
  listHandle_ = 0;
  editProc_ = nullptr;
  TWinControl::DestroyWnd();
}

// With a window, the field height comes from CB_GETITEMHEIGHT -1; without one, it is the font's
// tmHeight + 2, or itemHeight_ for owner-draw. Six is added for the frame. Example: tmHeight 16
// gives 18 + 6 = 24.
Integer TCustomComboBox::FixedHeight() {
  Integer field;
  if (HandleAllocated()) {
    field = static_cast<Integer>(SendMessageW(handle_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  } else {
    ui::TMeasureDC m(ui::ControlFont(this));
    TEXTMETRICW tm;
    GetTextMetricsW(m.DC(), &tm);
    field = tm.tmHeight + 2;
    if (style_ == TComboBoxStyle::csOwnerDrawFixed || style_ == TComboBoxStyle::csOwnerDrawVariable) field = itemHeight_;
  }
  return field + 6;
}

void TCustomComboBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // A simple combo box keeps any height. Other styles take FixedHeight once there is a window;
  // before that, the given height stands until CreateWnd.
  if (!adjusting_ && style_ != TComboBoxStyle::csSimple && HandleAllocated()) AHeight = FixedHeight();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

Integer TCustomComboBox::ItemIndex() {
  // Without a window, the index kept by the item list is reported.
  if (!HandleAllocated()) return ItemList(this).KeptIndex();
  return static_cast<Integer>(SendMessageW(handle_, CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(Integer V) {
  if (!HandleAllocated()) {
    ItemList(this).SetKeptIndex(V);
    // Without a window, an editable style's text follows the chosen item, as the window's own
    // selection does through TakeSelection.
    if (V >= 0 && V < items_->Count() && (style_ == TComboBoxStyle::csDropDown || style_ == TComboBoxStyle::csSimple))
      text_ = ItemList(this).KeptText(V);
    return;
  }
  // CB_SETCURSEL rewrites the edit's text and selects all of it, so it is sent only when the index
  // really changes.
  if (ItemIndex() != V) SendMessageW(handle_, CB_SETCURSEL, static_cast<WPARAM>(V), 0);
}

void TCustomComboBox::SetStyle(TComboBoxStyle V) {
  if (style_ == V) return;
  style_ = V;
  // The style becomes window style bits, so a new window is needed. The items and text survive
  // through DestroyWnd and CreateWnd.
  RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(Integer V) {
  dropDownCount_ = V;
  if (HandleAllocated()) SendMessageW(handle_, 0x1701 /* CB_SETMINVISIBLE */, static_cast<WPARAM>(std::max(1, V)), 0);
}

bool TCustomComboBox::DroppedDown() {
  return HandleAllocated() && SendMessageW(handle_, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool V) { SendMessageW(Handle(), CB_SHOWDROPDOWN, V ? TRUE : FALSE, 0); }

void TCustomComboBox::SetSorted(bool V) {
  if (sorted_ == V) return;
  sorted_ = V;
  // A re-created window gets CBS_SORT and orders the items itself; when no window results, the
  // kept items are sorted below.
  RecreateWnd();
  // Kept in a sorted window's order too (no window before, or none made
  // again yet).
  if (!HandleAllocated() && V) ItemList(this).SortKept();
}

void TCustomComboBox::SetMaxLength(Integer V) {
  // Negative lengths become 0, and CreateWnd applies a limit only when it is above 0.
  if (V < 0) V = 0;
  maxLength_ = V;
  if (HandleAllocated()) SendMessageW(handle_, CB_LIMITTEXT, static_cast<WPARAM>(V), 0);
}

void TCustomComboBox::SetCharCase(TEditCharCase V) {
  if (charCase_ == V) return;
  charCase_ = V;
  RecreateWnd();
}

Integer TCustomComboBox::ItemHeight() {
  // For owner-draw styles, or with no window, the stored itemHeight_ is the answer; otherwise the
  // list's item height is asked for.
  if (style_ == TComboBoxStyle::csOwnerDrawFixed || style_ == TComboBoxStyle::csOwnerDrawVariable || !HandleAllocated())
    return itemHeight_;
  return static_cast<Integer>(SendMessageW(handle_, CB_GETITEMHEIGHT, 0, 0));
}

void TCustomComboBox::SetItemHeight(Integer V) {
  // Non-positive or unchanged heights are ignored. Otherwise the window is re-created so CreateWnd
  // sends the new height.
  if (V <= 0 || V == itemHeight_) return;
  itemHeight_ = V;
  RecreateWnd();
}

Integer TCustomComboBox::SelStart() {
  DWORD s = 0, e = 0;
  // A combo box without an edit answers CB_ERR and leaves s and e at 0, so SelStart is 0 there.
  SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return static_cast<Integer>(s);
}

void TCustomComboBox::SetSelStart(Integer V) {
  // Both ends equal V, so the selection collapses to a caret at V.
  SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(static_cast<Word>(V), static_cast<Word>(V)));
}

Integer TCustomComboBox::SelLength() {
  DWORD s = 0, e = 0;
  SendMessageW(Handle(), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return static_cast<Integer>(e) - static_cast<Integer>(s);
}

void TCustomComboBox::SetSelLength(Integer V) {
  Integer s = SelStart();
  // The end is the current start plus V.
  SendMessageW(handle_, CB_SETEDITSEL, 0, MAKELPARAM(static_cast<Word>(s), static_cast<Word>(s + V)));
}

String TCustomComboBox::SelText() {
  Integer s = SelStart(), n = SelLength();
  String t = Text();
  // An empty or negative length, or a start past the text, gives an empty string; substr clips n
  // at the text's end.
  if (n <= 0 || s >= static_cast<Integer>(t.size())) return String();
  return t.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(n));
}

void TCustomComboBox::SetSelText(const String& V) {
  // A drop-down list has no edit, so this does nothing there.
  if (editHandle_) SendMessageW(editHandle_, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(V.c_str()));
}

void TCustomComboBox::Clear() {
  SetText(String());
  items_->Clear();
}

// In CB_SETEDITSEL, 0xFFFF is read as the signed value -1, and an end of -1 selects to the end of
// the text.
void TCustomComboBox::SelectAll() { SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF)); }

void TCustomComboBox::AddItem(const String& Item, TObject* AObject) { items_->AddObject(Item, AObject); }

bool TCustomComboBox::Focused() {
  if (!handle_) return false;
  HWND f = GetFocus();
  // The focus on the combo box, its edit or its list all count as focused.
  return f && (f == handle_ || f == editHandle_ || f == listHandle_);
}

void TCustomComboBox::Change() {
  TControl::Changed();
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
  // Without OnSelect, a selection is reported through Change and OnChange.
  if (OnSelect) OnSelect(this);
  else Change();
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::CNCommand(TWMCommand& Message) {
  switch (Message.NotifyCode()) {
    case CBN_DBLCLK:
      DblClick();
      break;
    case CBN_EDITCHANGE:
      Change();
      break;
    case CBN_DROPDOWN:
      DropDown();
      break;
    case CBN_SELCHANGE: {
      Integer i = ItemIndex();
      // With an edit, its text is set to the newly chosen item before Click and Select report the
      // change.
      if (i >= 0 && editHandle_) SetText(items_->Strings(i));
      Click();
      Select();
      break;
    }
    case CBN_CLOSEUP:
      CloseUp();
      break;
    default:
      break;
  }
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
  auto* d = Message.LParamAs<DRAWITEMSTRUCT>();
  if (!d) return;
  TOwnerDrawState state = OwnerDrawStateOf(d->itemState);
  HDC dc = d->hDC;
  // itemID -1 means no item (an empty field): it is only filled and never drawn as selected.
  bool selected = static_cast<int>(d->itemID) >= 0 && state.Contains(TOwnerDrawStateItem::odSelected);
  ui::TItemCanvas scope(canvas_, this, dc, selected);
  // The previous drawDC_ comes back on both the normal and the exception path. DrawItem draws only
  // while drawDC_ is set, that is, inside a draw notification.
  HDC savedDC = drawDC_;
  drawDC_ = dc;
  try {
    if (static_cast<int>(d->itemID) >= 0) DrawItem(static_cast<Integer>(d->itemID), d->rcItem, state);
    else canvas_->FillRect(d->rcItem);
    if (state.Contains(TOwnerDrawStateItem::odFocused)) DrawFocusRect(dc, &d->rcItem);
  } catch (...) {
    drawDC_ = savedDC;
    throw;
  }
  drawDC_ = savedDC;
  Message.Result = TRUE;
}

void TCustomComboBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  if (!drawDC_) return;
  canvas_->FillRect(Rect);
  // Out-of-range indices are filled but get no text.
  if (Index >= 0 && Index < items_->Count()) canvas_->TextRect(Rect, Rect.Left + 2, Rect.Top, items_->Strings(Index));
}

void TCustomComboBox::CNMeasureItem(TMessage& Message) {
  auto* m = Message.LParamAs<MEASUREITEMSTRUCT>();
  if (!m) return;
  Integer h = itemHeight_;
  if (style_ == TComboBoxStyle::csOwnerDrawVariable) MeasureItem(static_cast<Integer>(m->itemID), h);
  // Only csOwnerDrawVariable asks MeasureItem. The result is kept at 1 pixel or more.
  m->itemHeight = static_cast<UINT>(std::max(1, h));
  Message.Result = TRUE;
}

void TCustomComboBox::MeasureItem(Integer Index, Integer& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (HandleAllocated()) {
    // A new font changes FixedHeight, so the bounds are set again.
    if (style_ != TComboBoxStyle::csSimple) SetBounds(left_, top_, width_, FixedHeight());
  }
}

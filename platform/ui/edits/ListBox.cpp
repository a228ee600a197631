// TCustomListBox over the standard list window.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/edits/EditWindow.h"
#include "platform/ui/edits/ItemList.h"
#include "platform/ui/edits/TextMeasure.h"

// Keeps only the low bits (mask 0x1FFF) of the window's item state flags before turning them into
// the owner-draw state set.
TOwnerDrawState OwnerDrawStateOf(UINT ItemState) { return TOwnerDrawState::FromInt(ItemState & 0x1FFF); }

namespace {

// The list box's items over LB_ messages; its selection is ItemIndex's.
class TListBoxStrings final : public ui::TItemList {
 public:
  // Sorted is bound by reference to the list box's sorted_ field, so the item list sees each
  // SetSorted change at its next call without being told.
  explicit TListBoxStrings(TCustomListBox* ListBox, const bool& Sorted)
      : TItemList(ListBox, ui::kListBoxItems, Sorted), lb_(ListBox) {}

 protected:
  // Both go through ItemIndex and SetItemIndex, which fall back to the kept index when there is no
  // window, so the item list needs no window test of its own here.
  Integer SelectedIndex() override { return lb_->ItemIndex(); }
  void SelectIndex(Integer Index) override { lb_->SetItemIndex(Index); }

 private:
  TCustomListBox* lb_;
};

// The static_cast holds because the constructor sets items_ to a TListBoxStrings and SetItems only
// assigns into it, never replacing it.
ui::TItemList& ItemList(TCustomListBox* l) { return *static_cast<ui::TItemList*>(l->Items()); }

}  // namespace

// The parent reflects these notifications back as CN_ messages: selection changes and double
// clicks, owner drawing and owner measuring.
BEGIN_MESSAGE_MAP(TCustomListBox)
  MESSAGE_HANDLER(CN_COMMAND, CNCommand)
  MESSAGE_HANDLER(CN_DRAWITEM, CNDrawItem)
  MESSAGE_HANDLER(CN_MEASUREITEM, CNMeasureItem)
END_MESSAGE_MAP

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner) {
  controlStyle_ = TControlStyle{TControlStyleItem::csSetCaption, TControlStyleItem::csDoubleClicks,
                                TControlStyleItem::csOpaque};
  color_ = clWindow;
  parentColor_ = false;
  tabStop_ = true;
  // Keeps the current position and gives the default size of 121 by 97.
  SetBounds(left_, top_, 121, 97);
  // Made after sorted_ exists, since the item list holds a reference to it for its whole life.
  items_ = new TListBoxStrings(this, sorted_);
  canvas_ = new TControlCanvas;
  canvas_->SetControl(this);
}

TCustomListBox::~TCustomListBox() {
  // The window goes first, while the item list is still there.
  if (handle_) DestroyWindowHandle();
  items_->Free();
  delete canvas_;
}

void TCustomListBox::SetItems(TStrings* V) { items_->Assign(V); }

// The window class is registered before CreateSubClass so that "LISTBOX" names this program's list
// window.
void TCustomListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  ui::RegisterListBoxClass();
  CreateSubClass(Params, u"LISTBOX");
  // LBS_HASSTRINGS keeps the text in the window even when owner-drawn, so Items can read it back;
  // LBS_NOTIFY makes the window send the LBN_SELCHANGE and LBN_DBLCLK that CNCommand handles.
  Params.Style |= WS_VSCROLL | LBS_HASSTRINGS | LBS_NOTIFY;
  switch (style_) {
    case TListBoxStyle::lbOwnerDrawFixed:
    // The virtual owner-draw style uses the fixed-height owner-draw window as well.
    case TListBoxStyle::lbVirtualOwnerDraw: Params.Style |= LBS_OWNERDRAWFIXED; break;
    case TListBoxStyle::lbOwnerDrawVariable: Params.Style |= LBS_OWNERDRAWVARIABLE; break;
    default: break;
  }
  if (sorted_) Params.Style |= LBS_SORT;
  // Multiple selection becomes one of two window styles: extended (shift and ctrl ranges) or plain
  // (each click toggles).
  if (multiSelect_) Params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (!integralHeight_) Params.Style |= LBS_NOINTEGRALHEIGHT;
  if (columns_ != 0) Params.Style |= LBS_MULTICOLUMN;
  if (borderStyle_ == TBorderStyle::bsSingle) {
    if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
  }
  // Without the redraw-on-resize class bits, a resize does not repaint the whole list.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomListBox::CreateWnd() {
  TWinControl::CreateWnd();
  // A window with ID 0 gets its handle value as its ID, so the CtlID that owner-draw messages take
  // from GetDlgCtrlID is not zero.
  if (GetWindowLongW(handle_, GWL_ID) == 0) SetWindowLongPtrW(handle_, GWL_ID, static_cast<LONG_PTR>(handle_));
  // The row height is set before the kept items arrive, so rows measured and scrolled while they
  // are added use it.
  if (style_ != TListBoxStyle::lbStandard) SendMessageW(handle_, LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<Word>(itemHeight_), 0));
  // The items kept while there was no window.
  const Integer index = ItemList(this).RestoreWindow(handle_);
  // The top index is restored after the items; the window clamps it to the last top that still
  // fills the list, so with no items any value becomes 0.
  SendMessageW(handle_, LB_SETTOPINDEX, static_cast<WPARAM>(savedTop_), 0);
  // Selecting comes after the top index because LB_SETCURSEL scrolls the selected item into view,
  // which the top index set first would otherwise undo.
  if (index >= 0) SetItemIndex(index);
  // Cleared once used; TopIndex reads it only while there is no window.
  savedTop_ = 0;
}

void TCustomListBox::DestroyWnd() {
  if (handle_) {
    // Items, selection and top index are read while the handle is still valid, before the base
    // class destroys the window.
    ItemList(this).SaveWindow(handle_);
    savedTop_ = static_cast<Integer>(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
  }
  TWinControl::DestroyWnd();
}

Integer TCustomListBox::ItemIndex() {
  if (!HandleAllocated()) return ItemList(this).KeptIndex();
  // With multiple selection the index reported is the caret (the focused item), not one of the
  // selected items.
  return static_cast<Integer>(SendMessageW(handle_, multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(Integer V) {
  if (!HandleAllocated()) {
    ItemList(this).SetKeptIndex(V);
    return;
  }
  // An unchanged index sends nothing, so the window does not scroll or redraw for it; with
  // multiple selection only the caret moves and the selection flags stay as they are.
  if (ItemIndex() == V) return;
  if (multiSelect_) SendMessageW(handle_, LB_SETCARETINDEX, static_cast<WPARAM>(V), 0);
  else SendMessageW(handle_, LB_SETCURSEL, static_cast<WPARAM>(V), 0);
}

bool TCustomListBox::Selected(Integer Index) {
  LRESULT r = SendMessageW(Handle(), LB_GETSEL, static_cast<WPARAM>(Index), 0);
  // LB_GETSEL answers LB_ERR, which is negative, for an index outside the items; it becomes
  // EListError.
  if (r < 0) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  return r != 0;
}

// With one selection, deselecting clears the selection only when Index is the selected item;
// deselecting any other item does nothing.
void TCustomListBox::SetSelected(Integer Index, bool V) {
  HWND h = Handle();
  if (multiSelect_) {
    if (SendMessageW(h, LB_SETSEL, V ? TRUE : FALSE, Index) < 0)
      throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  } else if (V) {
    if (SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(Index), 0) < 0)
      throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  } else if (ItemIndex() == Index) {
    SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

// In a single-selection list the window answers LB_ERR (-1) here.
Integer TCustomListBox::SelCount() { return static_cast<Integer>(SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0)); }

Integer TCustomListBox::TopIndex() {
  // The saved value is what CreateWnd applies to the next window.
  if (!HandleAllocated()) return savedTop_;
  return static_cast<Integer>(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(Integer V) {
  if (!HandleAllocated()) {
    savedTop_ = V;
    return;
  }
  if (TopIndex() != V) SendMessageW(handle_, LB_SETTOPINDEX, static_cast<WPARAM>(V), 0);
}

Integer TCustomListBox::ItemHeight() {
  // A standard list's height is measured from row 0 of the window; the window gives a row-0
  // rectangle even when there are no items, so this works on an empty list.
  if (HandleAllocated() && style_ == TListBoxStyle::lbStandard) {
    RECT r{};
    SendMessageW(handle_, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r.Height();
  }
  return itemHeight_;
}

void TCustomListBox::SetItemHeight(Integer V) {
  // Heights of 0 or less are ignored; a change recreates the window because CreateWnd is where the
  // height goes in.
  if (itemHeight_ == V || V <= 0) return;
  itemHeight_ = V;
  RecreateWnd();
}

// These setters change window style bits that CreateParams reads, so each change rebuilds the
// window; the items survive it through DestroyWnd and CreateWnd.
void TCustomListBox::SetStyle(TListBoxStyle V) {
  if (style_ == V) return;
  style_ = V;
  RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool V) {
  if (multiSelect_ == V) return;
  multiSelect_ = V;
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool V) {
  if (extendedSelect_ == V) return;
  extendedSelect_ = V;
  RecreateWnd();
}

void TCustomListBox::SetSorted(bool V) {
  if (sorted_ == V) return;
  sorted_ = V;
  RecreateWnd();
  // Kept in a sorted window's order too (no window before, or none made
  // again yet).
  if (!HandleAllocated() && V) ItemList(this).SortKept();
}

void TCustomListBox::SetIntegralHeight(bool V) {
  if (integralHeight_ == V) return;
  integralHeight_ = V;
  RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle V) {
  if (borderStyle_ == V) return;
  borderStyle_ = V;
  RecreateWnd();
}

void TCustomListBox::SetColumns(Integer V) {
  if (columns_ == V) return;
  // Only a switch between no columns and some columns changes LBS_MULTICOLUMN: 2 to 3 just stores
  // the count, 0 to 2 rebuilds the window.
  bool recreate = (columns_ == 0) != (V == 0);
  columns_ = V;
  if (recreate) RecreateWnd();
}

void TCustomListBox::Clear() { items_->Clear(); }

void TCustomListBox::ClearSelection() {
  // Without a window a multiple selection is left as it is; a single selection clears with or
  // without one.
  if (multiSelect_) {
    if (HandleAllocated()) SendMessageW(handle_, LB_SETSEL, FALSE, -1);
  } else {
    SetItemIndex(-1);
  }
}

void TCustomListBox::DeleteSelected() {
  if (multiSelect_) {
    // Deleting from the end backwards keeps the indexes still to be checked in place: with items 1
    // and 2 selected, 2 goes first, then 1.
    for (Integer i = items_->Count() - 1; i >= 0; --i)
      if (Selected(i)) items_->Delete(i);
  } else if (Integer i = ItemIndex(); i >= 0) {
    items_->Delete(i);
  }
}

void TCustomListBox::SelectAll() {
  // LB_SETSEL with index -1 sets every item's flag; a single-selection list is left alone.
  if (multiSelect_) SendMessageW(Handle(), LB_SETSEL, TRUE, -1);
}

void TCustomListBox::AddItem(const String& Item, TObject* AObject) { items_->AddObject(Item, AObject); }

Integer TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
  TRect client = ClientRect();
  if (PtInRect(&client, Pos)) {
    Integer n = items_->Count();
    // Rows are checked from the top index downwards; the walk stops at the first row that starts
    // below the client area.
    for (Integer i = TopIndex(); i < n; ++i) {
      RECT r{};
      SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
      if (PtInRect(&r, Pos)) return i;
      if (r.Top > client.Bottom) break;
    }
    // A point inside the client area but on no item gives Count (the place after the last item)
    // unless Existing asks for items only; a point outside gives -1.
    if (!Existing) return n;
  }
  return -1;
}

TRect TCustomListBox::ItemRect(Integer Index) {
  RECT r{};
  Integer n = items_->Count();
  // Index 0 is asked for even on an empty list, giving the would-be first row; a negative Index
  // reaches the window too, which rejects it, and the rectangle stays empty.
  if (Index == 0 || Index < n) {
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  } else if (Index == n) {
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index - 1), reinterpret_cast<LPARAM>(&r));
    // One past the last item gives the row below it: with 3 rows of 16, item 2 is 32..48, so index
    // 3 gives 48..64.
    OffsetRect(&r, 0, r.Height());
  }
  return r;
}

void TCustomListBox::CNCommand(TWMCommand& Message) {
  switch (Message.NotifyCode()) {
    case LBN_SELCHANGE:
      // A selection change marks the control changed before OnClick runs.
      TControl::Changed();
      Click();
      break;
    case LBN_DBLCLK:
      DblClick();
      break;
    default:
      break;
  }
}

void TCustomListBox::DrawItemOn(const DRAWITEMSTRUCT& Item) {
  TOwnerDrawState state = OwnerDrawStateOf(Item.itemState);
  HDC dc = Item.hDC;
  // A negative itemID (the window's -1) means no item, only a focus rectangle over empty space, so
  // it is never drawn as selected.
  bool selected = static_cast<int>(Item.itemID) >= 0 && state.Contains(TOwnerDrawStateItem::odSelected);
  ui::TItemCanvas scope(canvas_, this, dc, selected);
  // drawDC_ is saved and put back, on a throw as well, so a nested draw leaves the outer DC in
  // place and DrawItem's default runs only inside this call.
  HDC savedDC = drawDC_;
  drawDC_ = dc;
  try {
    // An item is drawn by DrawItem; without one only the background is filled.
    if (static_cast<int>(Item.itemID) >= 0) DrawItem(static_cast<Integer>(Item.itemID), Item.rcItem, state);
    else canvas_->FillRect(Item.rcItem);
    if (state.Contains(TOwnerDrawStateItem::odFocused)) DrawFocusRect(dc, &Item.rcItem);
  } catch (...) {
    drawDC_ = savedDC;
    throw;
  }
  drawDC_ = savedDC;
}

void TCustomListBox::CNDrawItem(TMessage& Message) {
  if (auto* d = Message.LParamAs<DRAWITEMSTRUCT>()) DrawItemOn(*d);
  // TRUE tells the window the item was drawn.
  Message.Result = TRUE;
}

void TCustomListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  // The default drawing needs drawDC_, which is set only while DrawItemOn runs.
  if (!drawDC_) return;
  canvas_->FillRect(Rect);
  // An index beyond the items gets only the background.
  if (Index < items_->Count()) canvas_->TextRect(Rect, Rect.Left + 2, Rect.Top, items_->Strings(Index));
}

void TCustomListBox::CNMeasureItem(TMessage& Message) {
  auto* m = Message.LParamAs<MEASUREITEMSTRUCT>();
  if (!m) return;
  // Every row starts from itemHeight_; only the variable style asks MeasureItem, and the answer is
  // kept at 1 or more.
  Integer h = itemHeight_;
  if (style_ == TListBoxStyle::lbOwnerDrawVariable) MeasureItem(static_cast<Integer>(m->itemID), h);
  m->itemHeight = static_cast<UINT>(std::max(1, h));
  Message.Result = TRUE;
}

void TCustomListBox::MeasureItem(Integer Index, Integer& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// TCustomListBox over the standard list window.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/edits/EditWindow.h"
#include "platform/ui/edits/TextMeasure.h"

TOwnerDrawState OwnerDrawStateOf(UINT ItemState) { return TOwnerDrawState::FromInt(ItemState & 0x1FFF); }

// Inserts into a list kept in the order a sorted list window keeps.
static Integer SortedInsert(TStringList* list, const String& S, TObject* AObject) {
  Integer lo = 0, hi = list->Count();
  while (lo < hi) {
    Integer mid = (lo + hi) / 2;
    if (AnsiCompareText(S, list->Strings(mid)) < 0) hi = mid;
    else lo = mid + 1;
  }
  list->InsertObject(lo, S, AObject);
  return lo;
}

class TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(TCustomListBox* ListBox) : lb_(ListBox) {}

  Integer Add(const String& S) override { return AddObject(S, nullptr); }

  Integer AddObject(const String& S, TObject* AObject) override {
    if (!lb_->HandleAllocated()) {
      if (lb_->sorted_) return SortedInsert(lb_->saved_, S, AObject);
      return lb_->saved_->AddObject(S, AObject);
    }
    LRESULT i = SendMessageW(lb_->handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    if (i < 0) throw EOutOfResources(u"Insufficient space to insert line");
    if (AObject) SendMessageW(lb_->handle_, LB_SETITEMDATA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(AObject));
    return static_cast<Integer>(i);
  }

  void Insert(Integer Index, const String& S) override {
    if (!lb_->HandleAllocated()) {
      if (Index < 0 || Index > lb_->saved_->Count()) Error("List index out of bounds (%d)", Index);
      lb_->saved_->Insert(Index, S);
      return;
    }
    if (SendMessageW(lb_->handle_, LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
      Error("List index out of bounds (%d)", Index);
  }

  void Delete(Integer Index) override {
    if (!lb_->HandleAllocated()) {
      lb_->saved_->Delete(Index);
      return;
    }
    if (SendMessageW(lb_->handle_, LB_DELETESTRING, static_cast<WPARAM>(Index), 0) < 0)
      Error("List index out of bounds (%d)", Index);
  }

  void Clear() override {
    if (!lb_->HandleAllocated()) {
      lb_->saved_->Clear();
      lb_->savedIndex_ = -1;
      return;
    }
    SendMessageW(lb_->handle_, LB_RESETCONTENT, 0, 0);
  }

  Integer IndexOf(const String& S) const override {
    if (!lb_->HandleAllocated()) return lb_->saved_->IndexOf(S);
    LRESULT i = SendMessageW(lb_->handle_, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str()));
    return i < 0 ? -1 : static_cast<Integer>(i);
  }

 protected:
  String Get(Integer Index) const override {
    if (!lb_->HandleAllocated()) return lb_->saved_->Strings(Index);
    LRESULT n = SendMessageW(lb_->handle_, LB_GETTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (n < 0) Error("List index out of bounds (%d)", Index);
    String s(static_cast<std::size_t>(n) + 1, u'\0');
    n = SendMessageW(lb_->handle_, LB_GETTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(std::max<LRESULT>(0, n)));
    return s;
  }

  Integer GetCount() const override {
    if (!lb_->HandleAllocated()) return lb_->saved_->Count();
    return static_cast<Integer>(SendMessageW(lb_->handle_, LB_GETCOUNT, 0, 0));
  }

  TObject* GetObject(Integer Index) const override {
    if (!lb_->HandleAllocated()) return lb_->saved_->Objects(Index);
    LRESULT d = SendMessageW(lb_->handle_, LB_GETITEMDATA, static_cast<WPARAM>(Index), 0);
    if (d == LB_ERR) Error("List index out of bounds (%d)", Index);
    return reinterpret_cast<TObject*>(d);
  }

  void PutObject(Integer Index, TObject* AObject) override {
    if (!lb_->HandleAllocated()) {
      lb_->saved_->SetObjects(Index, AObject);
      return;
    }
    if (SendMessageW(lb_->handle_, LB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject)) < 0)
      Error("List index out of bounds (%d)", Index);
  }

  void Put(Integer Index, const String& S) override {
    Integer sel = lb_->ItemIndex();
    TObject* o = GetObject(Index);
    Delete(Index);
    Insert(Index, S);
    PutObject(Index, o);
    lb_->SetItemIndex(sel);
  }

  void SetUpdateState(bool Updating) override {
    if (!lb_->HandleAllocated()) return;
    SendMessageW(lb_->handle_, WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
    if (!Updating) lb_->Refresh();
  }

 private:
  TCustomListBox* lb_;
};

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
  SetBounds(left_, top_, 121, 97);
  saved_ = new TStringList();
  items_ = new TListBoxStrings(this);
  canvas_ = new TControlCanvas;
  canvas_->SetControl(this);
}

TCustomListBox::~TCustomListBox() {
  // The window goes first, while the item list is still there.
  if (handle_) DestroyWindowHandle();
  items_->Free();
  saved_->Free();
  delete canvas_;
}

void TCustomListBox::SetItems(TStrings* V) { items_->Assign(V); }

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  ui::RegisterListBoxClass();
  CreateSubClass(Params, u"LISTBOX");
  Params.Style |= WS_VSCROLL | LBS_HASSTRINGS | LBS_NOTIFY;
  switch (style_) {
    case TListBoxStyle::lbOwnerDrawFixed:
    case TListBoxStyle::lbVirtualOwnerDraw: Params.Style |= LBS_OWNERDRAWFIXED; break;
    case TListBoxStyle::lbOwnerDrawVariable: Params.Style |= LBS_OWNERDRAWVARIABLE; break;
    default: break;
  }
  if (sorted_) Params.Style |= LBS_SORT;
  if (multiSelect_) Params.Style |= extendedSelect_ ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (!integralHeight_) Params.Style |= LBS_NOINTEGRALHEIGHT;
  if (columns_ != 0) Params.Style |= LBS_MULTICOLUMN;
  if (borderStyle_ == TBorderStyle::bsSingle) {
    if (Ctl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
  }
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomListBox::CreateWnd() {
  TWinControl::CreateWnd();
  if (GetWindowLongW(handle_, GWL_ID) == 0) SetWindowLongPtrW(handle_, GWL_ID, static_cast<LONG_PTR>(handle_));
  if (style_ != TListBoxStyle::lbStandard) SendMessageW(handle_, LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<Word>(itemHeight_), 0));
  // The items kept while there was no window.
  for (Integer i = 0; i < saved_->Count(); ++i) {
    LRESULT at = SendMessageW(handle_, sorted_ ? LB_ADDSTRING : LB_INSERTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(saved_->Strings(i).c_str()));
    if (at >= 0 && saved_->Objects(i))
      SendMessageW(handle_, LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(saved_->Objects(i)));
    if (at >= 0 && multiSelect_ && static_cast<std::size_t>(i) < savedSelected_.size() && savedSelected_[i])
      SendMessageW(handle_, LB_SETSEL, TRUE, at);
  }
  saved_->Clear();
  savedSelected_.clear();
  SendMessageW(handle_, LB_SETTOPINDEX, static_cast<WPARAM>(savedTop_), 0);
  if (savedIndex_ >= 0) SetItemIndex(savedIndex_);
  savedIndex_ = -1;
  savedTop_ = 0;
}

void TCustomListBox::DestroyWnd() {
  if (handle_) {
    saved_->Clear();
    savedSelected_.clear();
    Integer n = static_cast<Integer>(SendMessageW(handle_, LB_GETCOUNT, 0, 0));
    for (Integer i = 0; i < n; ++i) {
      LRESULT len = SendMessageW(handle_, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      String s(static_cast<std::size_t>(std::max<LRESULT>(0, len)) + 1, u'\0');
      len = SendMessageW(handle_, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
      s.resize(static_cast<std::size_t>(std::max<LRESULT>(0, len)));
      auto* o = reinterpret_cast<TObject*>(SendMessageW(handle_, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
      saved_->AddObject(s, o);
      savedSelected_.push_back(SendMessageW(handle_, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0);
    }
    savedIndex_ = ItemIndex();
    savedTop_ = static_cast<Integer>(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
  }
  TWinControl::DestroyWnd();
}

Integer TCustomListBox::ItemIndex() {
  if (!HandleAllocated()) return savedIndex_;
  return static_cast<Integer>(SendMessageW(handle_, multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(Integer V) {
  if (!HandleAllocated()) {
    savedIndex_ = V;
    return;
  }
  if (ItemIndex() == V) return;
  if (multiSelect_) SendMessageW(handle_, LB_SETCARETINDEX, static_cast<WPARAM>(V), 0);
  else SendMessageW(handle_, LB_SETCURSEL, static_cast<WPARAM>(V), 0);
}

bool TCustomListBox::Selected(Integer Index) {
  LRESULT r = SendMessageW(Handle(), LB_GETSEL, static_cast<WPARAM>(Index), 0);
  if (r < 0) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  return r != 0;
}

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

Integer TCustomListBox::SelCount() { return static_cast<Integer>(SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0)); }

Integer TCustomListBox::TopIndex() {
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
  if (HandleAllocated() && style_ == TListBoxStyle::lbStandard) {
    RECT r{};
    SendMessageW(handle_, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r.Height();
  }
  return itemHeight_;
}

void TCustomListBox::SetItemHeight(Integer V) {
  if (itemHeight_ == V || V <= 0) return;
  itemHeight_ = V;
  RecreateWnd();
}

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
  if (!HandleAllocated() && V) {
    // Kept in the window's order too.
    std::vector<std::pair<String, TObject*>> all;
    for (Integer i = 0; i < saved_->Count(); ++i) all.emplace_back(saved_->Strings(i), saved_->Objects(i));
    saved_->Clear();
    for (auto& a : all) SortedInsert(saved_, a.first, a.second);
  }
  RecreateWnd();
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
  bool recreate = (columns_ == 0) != (V == 0);
  columns_ = V;
  if (recreate) RecreateWnd();
}

void TCustomListBox::Clear() { items_->Clear(); }

void TCustomListBox::ClearSelection() {
  if (multiSelect_) {
    if (HandleAllocated()) SendMessageW(handle_, LB_SETSEL, FALSE, -1);
  } else {
    SetItemIndex(-1);
  }
}

void TCustomListBox::DeleteSelected() {
  if (multiSelect_) {
    for (Integer i = items_->Count() - 1; i >= 0; --i)
      if (Selected(i)) items_->Delete(i);
  } else if (Integer i = ItemIndex(); i >= 0) {
    items_->Delete(i);
  }
}

void TCustomListBox::SelectAll() {
  if (multiSelect_) SendMessageW(Handle(), LB_SETSEL, TRUE, -1);
}

void TCustomListBox::AddItem(const String& Item, TObject* AObject) { items_->AddObject(Item, AObject); }

Integer TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
  TRect client = ClientRect();
  if (PtInRect(&client, Pos)) {
    Integer n = items_->Count();
    for (Integer i = TopIndex(); i < n; ++i) {
      RECT r{};
      SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
      if (PtInRect(&r, Pos)) return i;
      if (r.Top > client.Bottom) break;
    }
    if (!Existing) return n;
  }
  return -1;
}

TRect TCustomListBox::ItemRect(Integer Index) {
  RECT r{};
  Integer n = items_->Count();
  if (Index == 0 || Index < n) {
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  } else if (Index == n) {
    SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(Index - 1), reinterpret_cast<LPARAM>(&r));
    OffsetRect(&r, 0, r.Height());
  }
  return r;
}

void TCustomListBox::CNCommand(TWMCommand& Message) {
  switch (Message.NotifyCode()) {
    case LBN_SELCHANGE:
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
  bool selected = static_cast<int>(Item.itemID) >= 0 && state.Contains(TOwnerDrawStateItem::odSelected);
  ui::TItemCanvas scope(canvas_, this, dc, selected);
  HDC savedDC = drawDC_;
  drawDC_ = dc;
  try {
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
  Message.Result = TRUE;
}

void TCustomListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  if (!drawDC_) return;
  canvas_->FillRect(Rect);
  if (Index < items_->Count()) canvas_->TextRect(Rect, Rect.Left + 2, Rect.Top, items_->Strings(Index));
}

void TCustomListBox::CNMeasureItem(TMessage& Message) {
  auto* m = Message.LParamAs<MEASUREITEMSTRUCT>();
  if (!m) return;
  Integer h = itemHeight_;
  if (style_ == TListBoxStyle::lbOwnerDrawVariable) MeasureItem(static_cast<Integer>(m->itemID), h);
  m->itemHeight = static_cast<UINT>(std::max(1, h));
  Message.Result = TRUE;
}

void TCustomListBox::MeasureItem(Integer Index, Integer& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

/*
 * Keeps the items of a list box or combo box as a string list. While the control is windowed, each
 * call becomes the window message named in a message table. Otherwise the items stay in kept_,
 * with keptIndex_ as the current item and keptSelected_ as per-item selection flags. SaveWindow
 * copies a window's items, data and selection into the kept list. RestoreWindow refills a new
 * window from that list, empties it and answers the index to select. SortKept orders the kept
 * items the way a sorted window would.
 */
#include "platform/ui/edits/ItemList.h"

#include <algorithm>

#include "platform/core/SysUtils.h"

namespace ui {

// Combo boxes have no per-item selection, so GetSel and SetSel are 0 here. SaveWindow and
// RestoreWindow test for 0 and skip those steps.
const TItemMessages kListBoxItems{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                  LB_FINDSTRINGEXACT, LB_GETTEXTLEN, LB_GETTEXT,   LB_GETCOUNT,
                                  LB_GETITEMDATA, LB_SETITEMDATA, LB_GETSEL,      LB_SETSEL};
const TItemMessages kComboBoxItems{CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                   CB_FINDSTRINGEXACT, CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_GETCOUNT,
                                   CB_GETITEMDATA, CB_SETITEMDATA, 0,               0};

TItemList::TItemList(TWinControl* control, const TItemMessages& messages, const bool& sorted)
    : control_(control), m_(messages), sorted_(sorted), kept_(new TStringList) {}

TItemList::~TItemList() { kept_->Free(); }

LRESULT TItemList::Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return SendMessageW(control_->Handle(), msg, wParam, lParam);
}

Integer TItemList::KeepAt(Integer index, const String& s, TObject* object) {
  // A negative index asks for a sorted place. The binary search finds the first item that compares
  // greater (case-insensitive). Example: in a, b, b, c, inserting "b" gives lo 3, after both b's.
  if (index < 0) {
    // Where a sorted window puts it: after the items that compare equal.
    Integer lo = 0, hi = kept_->Count();
    while (lo < hi) {
      const Integer mid = (lo + hi) / 2;
      if (AnsiCompareText(s, kept_->Strings(mid)) < 0) hi = mid;
      else lo = mid + 1;
    }
    index = lo;
  }
  kept_->InsertObject(index, s, object);
  // The current item moves down with the items after the insertion point.
  if (keptIndex_ >= index) ++keptIndex_;
  // keptSelected_ is kept parallel only when it holds flags; an empty vector means no item is
  // selected.
  if (!keptSelected_.empty()) keptSelected_.insert(keptSelected_.begin() + index, false);
  return index;
}

Integer TItemList::AddObject(const String& s, TObject* object) {
  if (!Windowed()) return KeepAt(sorted_ ? -1 : kept_->Count(), s, object);
  const LRESULT i = Send(m_.Add, 0, reinterpret_cast<LPARAM>(s.c_str()));
  // A negative answer (LB_ERR or LB_ERRSPACE, or the CB_ equivalents) means the item was not
  // added.
  if (i < 0) throw EOutOfResources(u"Insufficient space to insert line");
  // Item data is set only for a non-null object.
  if (object) Send(m_.SetData, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(object));
  return static_cast<Integer>(i);
}

void TItemList::Insert(Integer index, const String& s) {
  if (!Windowed()) {
    // index == Count is allowed and appends.
    if (index < 0 || index > kept_->Count()) Error("List index out of bounds (%d)", index);
    KeepAt(index, s, nullptr);
    return;
  }
  if (Send(m_.Insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.c_str())) < 0)
    Error("List index out of bounds (%d)", index);
}

void TItemList::Delete(Integer index) {
  if (!Windowed()) {
    kept_->Delete(index);  // out of bounds: the string list's error
    // Deleting the current item leaves no current item.
    if (keptIndex_ == index) keptIndex_ = -1;
    else if (keptIndex_ > index) --keptIndex_;
    if (static_cast<std::size_t>(index) < keptSelected_.size()) keptSelected_.erase(keptSelected_.begin() + index);
    return;
  }
  if (Send(m_.Delete, static_cast<WPARAM>(index), 0) < 0) Error("List index out of bounds (%d)", index);
}

void TItemList::Clear() {
  if (!Windowed()) {
    kept_->Clear();
    keptIndex_ = -1;
    keptSelected_.clear();
    return;
  }
  Send(m_.Reset, 0, 0);
}

Integer TItemList::IndexOf(const String& s) const {
  if (!Windowed()) return kept_->IndexOf(s);
  // A start index of -1 searches the whole list from the beginning.
  const LRESULT i = Send(m_.FindExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.c_str()));
  return i < 0 ? -1 : static_cast<Integer>(i);
}

String TItemList::WindowText(HWND wnd, Integer index) const {
  LRESULT n = SendMessageW(wnd, m_.TextLength, static_cast<WPARAM>(index), 0);
  if (n < 0) Error("List index out of bounds (%d)", index);
  // One extra character for the terminating null the window writes. The string is then cut to the
  // length the window answers, or to 0 on error.
  String s(static_cast<std::size_t>(n) + 1, u'\0');
  n = SendMessageW(wnd, m_.Text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<std::size_t>(std::max<LRESULT>(0, n)));
  return s;
}

String TItemList::Get(Integer index) const {
  if (!Windowed()) return kept_->Strings(index);
  return WindowText(control_->Handle(), index);
}

Integer TItemList::GetCount() const {
  if (!Windowed()) return kept_->Count();
  return static_cast<Integer>(Send(m_.Count, 0, 0));
}

TObject* TItemList::GetObject(Integer index) const {
  if (!Windowed()) return kept_->Objects(index);
  const LRESULT d = Send(m_.GetData, static_cast<WPARAM>(index), 0);
  // LB_ERR and CB_ERR are both -1, so one test serves both tables.
  if (d == LB_ERR) Error("List index out of bounds (%d)", index);
  return reinterpret_cast<TObject*>(d);
}

void TItemList::PutObject(Integer index, TObject* object) {
  if (!Windowed()) {
    kept_->SetObjects(index, object);
    return;
  }
  if (Send(m_.SetData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object)) < 0)
    Error("List index out of bounds (%d)", index);
}

void TItemList::Put(Integer index, const String& s) {
  // Deleting and reinserting would lose the selection and the item's object, so both are read
  // first and put back after.
  const Integer selected = SelectedIndex();
  TObject* object = GetObject(index);
  Delete(index);
  Insert(index, s);
  PutObject(index, object);
  SelectIndex(selected);
}

void TItemList::SetUpdateState(bool updating) {
  if (!Windowed()) return;
  // Redraw is off while updating; turning it back on also repaints the control.
  Send(WM_SETREDRAW, updating ? FALSE : TRUE, 0);
  if (!updating) control_->Refresh();
}

String TItemList::KeptText(Integer index) const {
  // Out of range gives an empty string rather than an error.
  return index >= 0 && index < kept_->Count() ? kept_->Strings(index) : String();
}

// Called with the window still alive; any earlier kept items are dropped.
void TItemList::SaveWindow(HWND wnd) {
  kept_->Clear();
  keptSelected_.clear();
  const Integer n = static_cast<Integer>(SendMessageW(wnd, m_.Count, 0, 0));
  for (Integer i = 0; i < n; ++i) {
    kept_->AddObject(WindowText(wnd, i),
                     reinterpret_cast<TObject*>(SendMessageW(wnd, m_.GetData, static_cast<WPARAM>(i), 0)));
    if (m_.GetSel) keptSelected_.push_back(SendMessageW(wnd, m_.GetSel, static_cast<WPARAM>(i), 0) > 0);
  }
  // Read while the window is still there, so it is the window's current item.
  keptIndex_ = SelectedIndex();
}

Integer TItemList::RestoreWindow(HWND wnd) {
  // A sorted window places each item itself: the selection goes with its
  // item, wherever that lands.
  Integer index = -1;
  for (Integer i = 0; i < kept_->Count(); ++i) {
    // In an unsorted window, index -1 appends. A sorted window picks the place itself and answers
    // it.
    const LRESULT at = SendMessageW(wnd, sorted_ ? m_.Add : m_.Insert, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(kept_->Strings(i).c_str()));
    if (at < 0) continue;
    if (i == keptIndex_) index = static_cast<Integer>(at);
    else if (index >= at) ++index;
    if (kept_->Objects(i))
      SendMessageW(wnd, m_.SetData, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(kept_->Objects(i)));
    // A window with one selection refuses this; the index answered sets it.
    if (m_.SetSel && static_cast<std::size_t>(i) < keptSelected_.size() && keptSelected_[i])
      SendMessageW(wnd, m_.SetSel, TRUE, at);
  }
  // Once emptied, the kept list holds nothing, so later calls go to the window.
  kept_->Clear();
  keptSelected_.clear();
  keptIndex_ = -1;
  return index;
}

void TItemList::SortKept() {
  // A stable sort: items that compare equal keep their order, as they do
  // when a sorted window takes them one by one.
  std::vector<Integer> order(static_cast<std::size_t>(kept_->Count()));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<Integer>(i);
  std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
    return AnsiCompareText(kept_->Strings(a), kept_->Strings(b)) < 0;
  });
  TStringList* sorted = new TStringList;
  std::vector<bool> selected;
  Integer index = -1;
  for (Integer from : order) {
    // The current item's new place is its position in the sorted list.
    if (from == keptIndex_) index = sorted->Count();
    sorted->AddObject(kept_->Strings(from), kept_->Objects(from));
    if (static_cast<std::size_t>(from) < keptSelected_.size()) selected.push_back(keptSelected_[from]);
  }
  // The old list is freed only after every string and object has been copied across.
  kept_->Free();
  kept_ = sorted;
  keptSelected_ = std::move(selected);
  keptIndex_ = index;
}

}  // namespace ui

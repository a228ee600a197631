// Internal to platform/ui: the item list (Items) of a list box and of a
// combo box, one implementation over the window's messages, told apart by a
// table of their numbers (LB_ or CB_).
//
// With a window, every call is a message to it. Without one (before the
// window is made, or between a window and the next) the items, their
// objects, the selected index and a multiple selection's flags are kept
// here, and they behave as the window would: a sorted control keeps them in
// its order, and the kept selection follows the item it names through
// insertions, deletions and sorting. Replacing an item's text keeps its
// object and the selection, with a window or without.
#pragma once

#include <vector>

#include "platform/core/StringList.h"
#include "platform/ui/Controls.h"

namespace ui {

struct TItemMessages {
  UINT Add, Insert, Delete, Reset, FindExact, TextLength, Text, Count, GetData, SetData;
  UINT GetSel, SetSel;  // an item's selection flag; 0: one selection only
};
extern const TItemMessages kListBoxItems, kComboBoxItems;

class TItemList : public TStrings {
 public:
  // Sorted: the control's own setting, read at each call.
  TItemList(TWinControl* Control, const TItemMessages& Messages, const bool& Sorted);
  ~TItemList() override;

  Integer Add(const String& S) override { return AddObject(S, nullptr); }
  Integer AddObject(const String& S, TObject* AObject) override;
  void Insert(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;
  Integer IndexOf(const String& S) const override;

  // ---- Kept while the control has no window ----
  Integer KeptIndex() const { return keptIndex_; }
  void SetKeptIndex(Integer Index) { keptIndex_ = Index; }
  // The kept item's text, or "" when Index is not a kept item.
  String KeptText(Integer Index) const;
  // The window's items, objects, selection flags and selected index, taken
  // in before the window goes.
  void SaveWindow(HWND Wnd);
  // Gives the kept items to a new window and forgets them: the kept
  // selected index, for the control to select once the window is ready.
  Integer RestoreWindow(HWND Wnd);
  // Puts the kept items in a sorted window's order.
  void SortKept();

 protected:
  String Get(Integer Index) const override;
  Integer GetCount() const override;
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;
  void Put(Integer Index, const String& S) override;
  void SetUpdateState(bool Updating) override;

  // The control's selected index, as its ItemIndex reads and sets it.
  virtual Integer SelectedIndex() = 0;
  virtual void SelectIndex(Integer Index) = 0;

 private:
  bool Windowed() const { return control_->HandleAllocated(); }
  LRESULT Send(UINT Msg, WPARAM WParam, LPARAM LParam) const;
  String WindowText(HWND Wnd, Integer Index) const;
  // Kept items: inserts at Index, or in sorted order when Index is -1.
  Integer KeepAt(Integer Index, const String& S, TObject* AObject);

  TWinControl* control_;
  const TItemMessages& m_;
  const bool& sorted_;
  TStringList* kept_;
  Integer keptIndex_ = -1;
  std::vector<bool> keptSelected_;  // one flag per kept item (multiple selection)
};

}  // namespace ui

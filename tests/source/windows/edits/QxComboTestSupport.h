// The combo box's test fixture: the edits' fixture with an orders data set
// in Traditional Chinese (a status code stored as a letter, a customer kind
// and a city), a second edit to take the focus, and helpers that place a
// combo box, read its list and open it through the keyboard.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

// The combo box as the tests place it, with its list's rebuild mark and its
// own Items list in reach.
class TComboProbe : public TqxDBComboBox {
 public:
  using TqxDBComboBox::TqxDBComboBox;
  using TqxDBCustomComboBox::DirtyListBox;
  using TqxDBCustomComboBox::FItems;
};

class QxComboFixture : public QxEditsFixture {
 protected:
  void SetUp() override {
    QxEditsFixture::SetUp();
    orders = qxtest::MakeDataSet(form,
                                 {{u"ID", TFieldType::ftInteger},
                                  {u"STATUS", TFieldType::ftString, 10},
                                  {u"KIND", TFieldType::ftString, 20},
                                  {u"CITY", TFieldType::ftString, 20}},
                                 {{Variant(1), Variant(u"Y"), Variant(u"客戶"), Variant(u"臺北")},
                                  {Variant(2), Variant(u"N"), Variant(u"廠商"), Variant(u"高雄")},
                                  {Variant(3), Variant(u"X"), Variant(u"訪客"), Variant(u"花蓮")}});
    orders->FieldByName(u"STATUS")->SetDisplayLabel(u"狀態");
    orders->FieldByName(u"KIND")->SetDisplayLabel(u"類別");
    orders->FieldByName(u"CITY")->SetDisplayLabel(u"城市");
    source->SetDataSet(orders);
    other = new TEdit(form);
    other->SetBounds(400, 300, 100, 22);
    other->SetParent(form);
  }

  // A combo box at (L, T) on the form with those item lines, bound to Field
  // when one is named; shown, focused and painted.
  TComboProbe* combo(std::initializer_list<const char16_t*> Lines, const String& Field = String(),
                     TComboBoxStyle Style = TComboBoxStyle::csDropDown, Integer L = 10, Integer T = 10) {
    auto* c = new TComboProbe(form);
    c->SetBounds(L, T, 160, 22);
    c->SetParent(form);
    c->SetStyle(Style);
    for (const char16_t* line : Lines) c->Items()->Add(line);
    if (!Field.empty()) {
      c->SetDataSource(source);
      c->SetDataField(Field);
    }
    show(form);
    c->SetFocus();
    pump();
    return c;
  }

  // What the pop-up list holds, in order.
  static std::vector<String> listed(TqxDBCustomComboBox* C) {
    std::vector<String> out;
    if (!C->Listbox()) return out;
    TStrings* items = C->Listbox()->Items();
    for (Integer i = 0; i < items->Count(); ++i) out.push_back(items->Strings(i));
    return out;
  }
  static bool down(TqxDBCustomComboBox* C) {
    return C->DroppedDown() && C->Listbox() && IsWindowVisible(C->Listbox()->Handle());
  }
  static RECT windowRect(TWinControl* C) {
    RECT r{};
    GetWindowRect(C->Handle(), &r);
    return r;
  }
  // The list's selected entry ("" when none).
  static String selectedEntry(TqxDBCustomComboBox* C) {
    const Integer i = C->Listbox()->ItemIndex();
    return i < 0 ? String() : C->Listbox()->Items()->Strings(i);
  }
  String field(const char16_t* Name) { return orders->FieldByName(Name)->AsString(); }

  TClientDataSet* orders = nullptr;
  TEdit* other = nullptr;
};

// Counts and remembers what a combo box's events report.
struct TComboEvents : TObject {
  Integer DropDowns = 0;
  std::vector<bool> CloseUps;
  std::vector<String> Asked;
  bool AcceptHistory = true;
  Integer Drawn = 0;
  bool DrawRaises = false;
  void DropDown(TObject*) { ++DropDowns; }
  void CloseUp(TqxDBComboBox*, bool Select) { CloseUps.push_back(Select); }
  void AddHistory(TObject*, const String& Value, bool& Accept) {
    Asked.push_back(Value);
    Accept = AcceptHistory;
  }
  // Fills the item red; a raising handler fails after that.
  void DrawItem(TWinControl* Control, Integer, TRect Rect, TOwnerDrawState) {
    ++Drawn;
    auto* c = static_cast<TqxDBCustomComboBox*>(Control);
    if (TCanvas* canvas = c->Canvas()) {
      canvas->Brush()->SetColor(clRed);
      canvas->FillRect(Rect);
    }
    if (DrawRaises) throw Exception(u"繪製失敗");
  }
  void Wire(TqxDBComboBox* C) {
    C->OnDropDown = TNotifyEvent(this, &TComboEvents::DropDown);
    C->OnCloseUp = TqxComboCloseUpEvent(this, &TComboEvents::CloseUp);
    C->OnAddHistoryItem = TqxAddHistoryItemEvent(this, &TComboEvents::AddHistory);
  }
};

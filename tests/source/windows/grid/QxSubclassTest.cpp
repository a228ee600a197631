// A grid class built on the custom grid the way the lookup list is: it
// overrides the operations that list relies on, and each override is
// reached by the ordinary paths (layout reading, binding, painting, data
// set moves and edits, keys, the mouse, sizing, scrolling, focus) while
// the base behaviour behind it still runs.
#include <gtest/gtest.h>

#include <set>

#include "QxGridTestSupport.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Each override records its own name in Calls and then calls the base version, so the test can
// check both that the operation was reached and that the grid still behaves as the base class
// does.
class TListLike : public TqxCustomDBGrid {
  DECLARE_CLASS(TListLike, TqxCustomDBGrid)
  DECLARE_MESSAGE_MAP
 public:
  explicit TListLike(TComponent* AOwner) : TqxCustomDBGrid(AOwner) {}
  // A set, so an operation reached many times (painting, data changes) counts once; the test
  // compares which names were reached, not how often or in what order.
  std::set<std::string> Calls;

  void ScrollRecords(Integer Distance) override {
    Calls.insert("ScrollRecords");
    TqxCustomDBGrid::ScrollRecords(Distance);
  }
  bool IsCellHighlighted(Integer DataCol, Integer DataRow, const String& Value, TGridDrawState State) override {
    Calls.insert("IsCellHighlighted");
    // The base answer is returned unchanged so that cells are highlighted exactly as they would be
    // without the override.
    return TqxCustomDBGrid::IsCellHighlighted(DataCol, DataRow, Value, State);
  }
  void BuildFieldMap() override {
    Calls.insert("BuildFieldMap");
    TqxCustomDBGrid::BuildFieldMap();
  }
  void SetColumnAttributes() override {
    Calls.insert("SetColumnAttributes");
    TqxCustomDBGrid::SetColumnAttributes();
  }
  void LinkActive(bool Value) override {
    Calls.insert("LinkActive");
    TqxCustomDBGrid::LinkActive(Value);
  }
  void DataChanged() override {
    Calls.insert("DataChanged");
    TqxCustomDBGrid::DataChanged();
  }
  void Loaded() override {
    Calls.insert("Loaded");
    TqxCustomDBGrid::Loaded();
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // Only the removal of the component named Gone is recorded, so notifications about the form's
    // other components during reading or teardown cannot make this entry appear.
    if (Operation == TOperation::opRemove && AComponent->Name() == u"Gone") Calls.insert("Notification");
    TqxCustomDBGrid::Notification(AComponent, Operation);
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    Calls.insert("KeyDown");
    TqxCustomDBGrid::KeyDown(Key, Shift);
  }
  void KeyPress(Char& Key) override {
    Calls.insert("KeyPress");
    TqxCustomDBGrid::KeyPress(Key);
  }

 protected:
  void Paint() override {
    Calls.insert("Paint");
    TqxCustomDBGrid::Paint();
  }
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override {
    Calls.insert("DrawCell");
    TqxCustomDBGrid::DrawCell(ACol, ARow, ARect, AState);
  }
  void CreateWnd() override {
    Calls.insert("CreateWnd");
    TqxCustomDBGrid::CreateWnd();
  }
  void CreateParams(TCreateParams& Params) override {
    Calls.insert("CreateParams");
    TqxCustomDBGrid::CreateParams(Params);
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    Calls.insert("MouseDown");
    TqxCustomDBGrid::MouseDown(Button, Shift, X, Y);
  }
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override {
    Calls.insert("MouseMove");
    TqxCustomDBGrid::MouseMove(Shift, X, Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    Calls.insert("MouseUp");
    TqxCustomDBGrid::MouseUp(Button, Shift, X, Y);
  }

 private:
  // InheritedMessage hands the message to the base handling, so scrolling, sizing and focus
  // changes still take effect after being recorded.
  void Handled(const char* What, TMessage& Message) {
    Calls.insert(What);
    InheritedMessage(Message);
  }
  void WMVScroll(TMessage& Message) { Handled("WM_VSCROLL", Message); }
  void WMSize(TMessage& Message) { Handled("WM_SIZE", Message); }
  void CMEnter(TMessage& Message) { Handled("CM_ENTER", Message); }
  void CMExit(TMessage& Message) { Handled("CM_EXIT", Message); }
};
BEGIN_MESSAGE_MAP(TListLike)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
END_MESSAGE_MAP
IMPLEMENT_CLASS(TListLike, TqxCustomDBGrid)

class TListForm : public TForm {
  DECLARE_CLASS(TListForm, TForm)
 public:
  explicit TListForm(TComponent* o) : TForm(o) {}
  TListLike* List1 = nullptr;
  TEdit* Edit1 = nullptr;
};
// Publishing List1 and Edit1 lets the layout reader store the components it creates in these
// fields by name; without it f->List1 stays null and the assertion below stops the test.
void PublishListForm(TClassInfo& ci) {
  TClassBuilder<TListForm> b(ci);
  b.Field(u"List1", &TListForm::List1);
  b.Field(u"Edit1", &TListForm::Edit1);
}
IMPLEMENT_CLASS_WITH(TListForm, TForm, PublishListForm)

const char kListLayout[] = R"(object ListForm: TListForm
  ClientWidth = 500
  ClientHeight = 300
  object List1: TListLike
    Left = 0
    Top = 0
    Width = 400
    Height = 200
  end
  object Edit1: TEdit
    Left = 0
    Top = 220
    Width = 100
    Height = 21
  end
end
)";

class QxSubclass : public QxGridFixture {};

TEST_F(QxSubclass, EveryOperationTheLookupListOverridesIsReachedAndTheBaseStillWorks) {
  // The layout text names TListLike and TListForm, so both must be registered before reading or
  // the reader cannot create them.
  RegisterClasses({TListLike::StaticClass(), TListForm::StaticClass()});
  customers(40);
  auto* f = new TListForm(Application);
  ReadLayout(f, kListLayout, u"ListForm.layout");
  TListLike* g = f->List1;
  ASSERT_NE(g, nullptr);
  g->SetDataSource(source);
  show(f);
  pump();

  g->SetFocus();
  // Down and the typed letter go through KeyDown and KeyPress; the click and the move over another
  // cell reach the mouse overrides.
  key(VK_DOWN);
  type(u"a");
  clickAt(g, centre(g, 2, 3));
  mouseMove(g, centre(g, 2, 4));
  // A data set move of ten records, followed by a line-down scroll message sent straight to the
  // grid's window.
  cds->MoveBy(10);
  SendMessage(g->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  // Editing and posting a field changes the record under the grid, which reaches DataChanged.
  cds->Edit();
  cds->FieldByName(u"CITY")->SetAsString(u"臺南");
  cds->Post();
  // Resizing the grid sends WM_SIZE; moving the focus to the edit box gives the grid CM_EXIT after
  // the earlier SetFocus gave it CM_ENTER.
  g->SetBounds(0, 0, 420, 210);
  f->Edit1->SetFocus();
  // Freeing a component owned by the same form removes it from that form, which notifies the grid
  // with opRemove under the name Gone.
  auto* gone = new TDataSource(f);
  gone->SetName(u"Gone");
  gone->Free();
  pump();

  // Twenty-one names: the seventeen overridden methods and the four handled messages. Every name
  // Calls can hold is listed, so equality means each one was reached at least once.
  const std::set<std::string> expected{
      "BuildFieldMap", "CM_ENTER",  "CM_EXIT",  "CreateParams", "CreateWnd", "DataChanged",   "DrawCell",
      "IsCellHighlighted", "KeyDown", "KeyPress", "LinkActive", "Loaded",    "MouseDown",     "MouseMove",
      "MouseUp",       "Notification", "Paint", "ScrollRecords", "SetColumnAttributes", "WM_SIZE", "WM_VSCROLL"};
  EXPECT_EQ(g->Calls, expected);
  // The base behaviour ran behind the overrides: the grid's current row
  // follows the data set and the edit reached the cell's text.
  EXPECT_EQ(g->Row() - 1, g->DataLink()->ActiveRecord());
  EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), u"臺南");
  // Freeing the form also frees the grid, the edit box and the data sources it owns.
  f->Free();
}

}  // namespace

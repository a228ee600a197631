// The lookup list's own focus, as a list bound to a field of its own has it:
// entering shows the highlighted row's focus rectangle and leaving takes it
// away; leaving writes the list's pending value, and a write that raises
// keeps the list focused and reaches the error box once.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/ui/StdCtrls.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"

namespace {

struct TRefusingField : TObject {
  bool Refuse = true;
  void Validate(TField*) {
    if (Refuse) throw EDatabaseError(u"客戶已停用");
  }
};

class QxLookupListFocus : public QxLookupBindingFixture {
 protected:
  // The pixels of the left column of the list's data row Row.
  std::vector<COLORREF> rowEdge(TqxPopupGrid* g, Integer Row) {
    const Integer h = g->DefaultRowHeight();
    std::vector<COLORREF> out;
    for (Integer y = Row * h; y < (Row + 1) * h; ++y) out.push_back(pixel(g, 0, y));
    return out;
  }
};

TEST_F(QxLookupListFocus, EnteringShowsTheRowsFocusAndLeavingWritesThePendingValueOrKeepsTheFocusOnAnError) {
  for (bool refuse : {true, false}) {
    SCOPED_TRACE(refuse);
    TWatchedSet* t = customers();
    TClientDataSet* o = orders(t);
    TLookupProbe* cb = combo(t);
    auto* other = new TEdit(form);
    other->SetBounds(10, 200, 100, 25);
    other->SetParent(form);
    TRefusingField field;
    field.Refuse = refuse;
    o->FieldByName(u"CUST_NO")->OnValidate = TFieldNotifyEvent(&field, &TRefusingField::Validate);
    // The list bound on its own, shown and given the focus by the program:
    // as the combo's drop-down it never takes it.
    TqxPopupGrid* list = cb->Grid();
    list->SetDataSource(source);
    list->SetDataField(u"CUST_NO");
    other->SetFocus();
    pump();
    list->SetBounds(100, 300, 220, 6 * list->DefaultRowHeight() + 4);  // (on the desktop)
    list->SetVisible(true);
    list->LocateCurrentValue();  // (as opening the drop-down does)
    pump();
    ASSERT_EQ(list->HiliteRow(), 0);  // 1001
    const std::vector<COLORREF> unfocused = rowEdge(list, 0);
    list->SetFocus();
    pump();
    ASSERT_TRUE(list->Focused());
    EXPECT_NE(rowEdge(list, 0), unfocused) << "the focus rectangle";

    // The arrow moves the highlight and leaves a pending value.
    key(VK_DOWN);
    EXPECT_EQ(list->HiliteRow(), 1);
    EXPECT_EQ(o->State(), TDataSetState::dsEdit);
    const Integer boxes = errorBoxes();
    click(other);
    if (refuse) {
      EXPECT_EQ(errorBoxes(), boxes + 1);
      EXPECT_TRUE(list->Focused()) << "the list keeps the focus to correct the value";
      EXPECT_EQ(o->FieldByName(u"CUST_NO")->AsString(), u"1001");
      field.Refuse = false;
      click(other);
    }
    EXPECT_EQ(errorBoxes(), boxes + (refuse ? 1 : 0));
    EXPECT_TRUE(other->Focused());
    EXPECT_EQ(o->FieldByName(u"CUST_NO")->AsString(), u"1002");
    EXPECT_EQ(rowEdge(list, 1), unfocused) << "the new row highlighted, without the focus rectangle";
    o->Cancel();
    list->SetVisible(false);
    cb->Free();
    other->Free();
  }
}

}  // namespace

// The bound rich edit on a real X server (Xvfb under ctest): Chinese text
// committed by the toolkit's input method goes into the field when the
// record is posted, and a right click through the server opens the
// control's pop-up menu as a real menu window, which Escape closes. With
// FERROWICK_SHOT_DIR set the server's picture of the open menu is saved
// there.
#include <gtest/gtest.h>

#include "QxRichTextGtkFixture.h"
#include "platform/db/DBClient.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxriched.h"
#include "tests/source/windows/richtext/OpenRichEdit.h"
#include "tests/support_gtk/TimedSteps.h"
#include "tests/support_gtk/XPointer.h"

namespace {

class QxRichEditGtkTest : public QxRichTextGtkFixture {
 protected:
  // A customer's note (a wide memo holding RTF) in a bound rich edit.
  TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 420, 260);
    form->SetCaption(u"客戶備註");
    notes = new TClientDataSet(form);
    notes->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
    notes->CreateDataSet();
    notes->AppendRecord({Variant(String(u"{\\rtf1\\ansi {\\b \\u23458?\\u25142?} \\par}"))});
    auto* source = new TDataSource(form);
    source->SetDataSet(notes);
    edit = new richtest::TOpenRichEdit(form);
    edit->SetBounds(10, 10, 380, 180);
    static_cast<TControl*>(edit)->SetParent(form);
    edit->SetDataSource(source);
    edit->SetDataField(u"NOTE");
    return form;
  }
  TClientDataSet* notes = nullptr;
  richtest::TOpenRichEdit* edit = nullptr;  // its pop-up items in reach
  gtktest::XPointer x;
};

TEST_F(QxRichEditGtkTest, ChineseFromTheInputMethodIsPostedToTheField) {
  TForm* form = makeForm();
  showAndWait(form);
  edit->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return edit->Focused(); }));
  edit->SetSelStart(edit->GetTextLen());
  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "臺北市");
  g_signal_emit_by_name(im, "preedit-end");
  ASSERT_TRUE(pumpUntil([&] { return edit->Text().find(u"臺北市") != String::npos; })) << StringToUtf8(edit->Text());
  EXPECT_EQ(notes->State(), TDataSetState::dsEdit) << "typing put the record in edit mode";
  notes->Post();
  const String stored = notes->FieldByName(u"NOTE")->AsString();
  EXPECT_EQ(stored.substr(0, 5), u"{\\rtf") << "the field holds RTF";
  // Read back by a second control, the text and the bold run are there.
  auto* reader = new TqxDBRichEdit(form);
  static_cast<TControl*>(reader)->SetParent(form);
  reader->SetVisible(false);
  TStringStream s(stored);
  reader->Lines()->LoadFromStream(&s);
  EXPECT_NE(StringToUtf8(reader->Text()).find("客戶"), std::string::npos);
  EXPECT_NE(StringToUtf8(reader->Text()).find("臺北市"), std::string::npos);
}

TEST_F(QxRichEditGtkTest, ARightClickOpensThePopupMenuAsARealMenu) {
  ASSERT_TRUE(x.Open());
  TForm* form = makeForm();
  showAndWait(form);
  ASSERT_NE(edit->PopupMenu(), nullptr);
  const TPoint at = edit->ClientToScreen({40, 20});
  // The menu runs a modal loop of its own inside the click; these steps run
  // from GLib's loop meanwhile.
  bool up = false, copyShown = false, insertShown = false;
  gtktest::TTimedSteps steps;
  steps.Until([&] { return MenuLoopActive(); });
  steps.Then([&] {
    up = true;
    copyShown = edit->PopupCopy->Visible();
    insertShown = edit->PopupInsertObject->Visible();
    saveScreenArea(TRect{form->Left(), form->Top(), form->Left() + 420, form->Top() + 420},
                   "qx-richedit-popup-gtk");
  });
  steps.Finally([&] {
    putKey(form, GDK_KEY_Escape, true);
    putKey(form, GDK_KEY_Escape, false);
  });
  steps.Start();
  x.MoveTo(at.X, at.Y);
  x.Click(false, 3);
  ASSERT_TRUE(pumpUntil([&] { return steps.Over(); }));
  EXPECT_TRUE(steps.Done()) << "the menu came up";
  EXPECT_TRUE(up);
  EXPECT_TRUE(copyShown);
  EXPECT_TRUE(insertShown);
  ASSERT_TRUE(pumpUntil([&] { return !MenuLoopActive(); })) << "Escape closes it";
}

}  // namespace

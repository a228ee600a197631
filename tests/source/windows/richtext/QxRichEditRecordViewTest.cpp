// The record view with the rich text library started: a memo holding rich
// text gets the library's own bound rich edit, which shows the text
// formatted, and an edit made in it is written back as rich text by OK.
#include <gtest/gtest.h>

#include "platform/graphics/RichText.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxrich.h"
#include "source/windows/richtext/qxriched.h"
#include "tests/source/windows/dialogs/QxRecordViewSupport.h"

namespace {

class QxRichEditRecordView : public QxRecordViewFixture {
 protected:
  void SetUp() override {
    QxRecordViewFixture::SetUp();
    InitializeQxRichText();
  }
  void TearDown() override {
    QxRecordViewFixture::TearDown();
    FinalizeQxRichText();
  }
  // The editor window open over Rich (the record view made the rich edit,
  // so its own note of the window is out of the test's reach); nil when
  // there is none.
  static TqxRichEditForm* editorOver(TqxCustomRichEdit* Rich) {
    for (Integer i = 0; i < Screen->CustomFormCount(); ++i)
      if (auto* f = DynCast<TqxRichEditForm>(Screen->CustomForms(i)); f && f->OrigRichEdit == Rich) return f;
    return nullptr;
  }
};

TEST_F(QxRichEditRecordView, ARichTextMemoIsShownAndEditedInTheBoundRichEdit) {
  cds = qxtest::MakeDataSet(form, {{u"ID", TFieldType::ftInteger}, {u"BODY", TFieldType::ftMemo}},
                            {{Variant(1), Variant(u"{\\rtf1\\ansi {\\b \\u23500?\\u25991?}\\u26412?}")}});
  source->SetDataSet(cds);
  auto* d = dialog();
  const bool ok = run(d, {[&](TqxRecordViewForm*) {
                            auto* rich = DynCast<TqxDBRichEdit>(controlOf(d, u"BODY"));
                            ASSERT_NE(rich, nullptr);
                            EXPECT_EQ(rich->Text(), u"富文本");
                            click(rich);
                            key(VK_END, {ssCtrl});
                            imeCommit(u"改");
                          },
                          [&](TqxRecordViewForm*) { click(d->OKBtn); }});
  EXPECT_TRUE(ok);
  const String stored = cds->FieldByName(u"BODY")->AsString();
  EXPECT_TRUE(stored.starts_with(u"{\\rtf")) << StringToUtf8(stored);
  gdi::rich::TDocument back;
  gdi::rich::ReadRtf(back, StringView(stored));
  EXPECT_EQ(back.PlainText(), u"富文本改");
}

// The pop-up's Edit item opens the editor window over the record view's
// rich edit; an edit accepted there comes back into the control, and the
// record view's OK writes it to the field as rich text.
TEST_F(QxRichEditRecordView, ThePopupEditItemOpensTheEditorAndItsOkReachesTheField) {
  cds = qxtest::MakeDataSet(form, {{u"ID", TFieldType::ftInteger}, {u"BODY", TFieldType::ftMemo}},
                            {{Variant(1), Variant(u"{\\rtf1\\ansi {\\b \\u23500?\\u25991?}\\u26412?}")}});
  source->SetDataSet(cds);
  auto* d = dialog();
  TqxDBRichEdit* rich = nullptr;
  String opened;
  const bool ok = run(d, {[&](TqxRecordViewForm*) {
                            rich = DynCast<TqxDBRichEdit>(controlOf(d, u"BODY"));
                            ASSERT_NE(rich, nullptr);
                            whenIdle({[&] { key('E'); },  // the pop-up's "&Edit"
                                      [&] {
                                        auto* f = editorOver(rich);
                                        ASSERT_NE(f, nullptr) << "the editor window is open";
                                        opened = f->RichEdit1->TCustomRichEdit::Text();
                                        click(f->RichEdit1);
                                        key(VK_END, {ssCtrl});
                                        imeCommit(u"改");
                                      },
                                      [&] { key('S', {ssCtrl}); }});
                            clickAt(rich, {5, 5}, {}, TMouseButton::mbRight);
                          },
                          [&](TqxRecordViewForm*) {
                            EXPECT_EQ(rich->TCustomRichEdit::Text(), u"富文本改");
                            click(d->OKBtn);
                          }});
  EXPECT_TRUE(ok);
  EXPECT_EQ(opened, u"富文本");
  const String stored = cds->FieldByName(u"BODY")->AsString();
  EXPECT_TRUE(stored.starts_with(u"{\\rtf")) << StringToUtf8(stored);
  gdi::rich::TDocument back;
  gdi::rich::ReadRtf(back, StringView(stored));
  EXPECT_EQ(back.PlainText(), u"富文本改");
}

}  // namespace

// The bound rich edit over real Firebird columns read through a provider:
// what each kind of field shows for each kind of content, with and without
// AutoDisplay; an edit posted and read back by a fresh query; the control's
// own entry into edit mode keeping the text; LoadBlobStart on RTF and plain
// text, a wide memo included; the read-only rules.
#include <gtest/gtest.h>

#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "tests/source/windows/richtext/QxRichEditNoteTable.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

class QxDBRichEditFirebird : public QxRichEditNoteTable<QxRichTextFixture> {
 protected:
  void SetUp() override {
    QxRichTextFixture::SetUp();
    openNotes(
        u"insert into NOTE values (3, '', '', '');"
        u"insert into NOTE values (4, null, null, null);");
    for (const char16_t* f : {u"WMEMO", u"BBLOB", u"VC"}) cds->FieldByName(f)->SetDisplayLabel(String(u"欄") + f);
  }
};

TEST_F(QxDBRichEditFirebird, EachKindOfFieldShowsEachKindOfContent) {
  EXPECT_EQ(cds->FieldByName(u"WMEMO")->DataType(), TFieldType::ftWideMemo);
  EXPECT_EQ(cds->FieldByName(u"BBLOB")->DataType(), TFieldType::ftBlob);
  struct Case {
    Integer id;
    const char16_t* field;
    bool autoDisplay;
    String shown;
    bool boldStart;
  };
  const Case cases[] = {
      {1, u"WMEMO", true, u"臺北 客戶", true},
      {1, u"BBLOB", true, u"臺北 客戶", true},
      // Text set into the control that begins "{\\rtf" is read as RTF.
      {1, u"VC", true, u"臺北 客戶", true},
      {2, u"WMEMO", true, u"臺北的客戶", false},
      {2, u"BBLOB", true, u"臺北的客戶", false},
      {2, u"VC", true, u"臺北的客戶", false},
      {3, u"WMEMO", true, u"", false},
      {3, u"BBLOB", true, u"", false},
      {3, u"VC", true, u"", false},
      {4, u"WMEMO", true, u"", false},
      {4, u"BBLOB", true, u"", false},
      {4, u"VC", true, u"", false},
      // Without AutoDisplay a blob shows its label until it is loaded.
      {1, u"WMEMO", false, u"(欄WMEMO)", false},
      {2, u"BBLOB", false, u"(欄BBLOB)", false},
      {4, u"WMEMO", false, u"(欄WMEMO)", false},
      {1, u"VC", false, u"臺北 客戶", false},
  };
  for (const Case& c : cases) {
    toRecord(c.id);
    TqxDBRichEdit* e = bound(c.field, c.autoDisplay);
    SCOPED_TRACE(StringToUtf8(String(c.field) + u" " + IntToStr(c.id) + (c.autoDisplay ? u" auto" : u"")));
    EXPECT_EQ(e->TCustomRichEdit::Text(), c.shown);
    if (c.boldStart) {
      e->SetSelStart(0);
      e->SetSelLength(2);
      EXPECT_TRUE(e->SelAttributes()->Style().Contains(TFontStyle::fsBold));
    }
    e->Free();
  }
}

// Unpainted (painting loads the blob too): keys are swallowed until Enter
// loads it.
TEST_F(QxDBRichEditFirebird, EnterLoadsABlobShownByItsLabelAndOtherKeysAreSwallowed) {
  toRecord(2);
  TqxDBRichEdit* e = bound(u"WMEMO", false);
  e->Perform(WM_CHAR, u'x', 0);
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"(欄WMEMO)");
  EXPECT_FALSE(e->IsMemoLoaded());
  e->Perform(WM_CHAR, u'\r', 0);
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"臺北的客戶");
  EXPECT_TRUE(e->IsMemoLoaded());
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
}

TEST_F(QxDBRichEditFirebird, AnEditIsPostedAsRtfAndReadBackByAFreshQuery) {
  toRecord(2);
  TqxDBRichEdit* memo = bound(u"WMEMO", true, 10);
  TqxDBRichEdit* blob = bound(u"BBLOB", true, 100);
  TqxDBRichEdit* text = bound(u"VC", true, 190);
  show(form);
  for (TqxDBRichEdit* e : {memo, blob, text}) {
    e->SetFocus();
    pump();
    key(VK_END, {ssCtrl});
    imeCommit(u"，已聯絡");
    EXPECT_EQ(e->TCustomRichEdit::Text(), u"臺北的客戶，已聯絡") << StringToUtf8(e->DataField());
  }
  memo->SetFocus();
  pump();
  cds->Post();
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_EQ(errorBoxes(), 0);

  // The reader's rich edit belongs to the form; its stream is ours to free.
  TCustomRichEdit* rich = nullptr;
  TStringStream* stream = nullptr;
  for (const char16_t* column : {u"WMEMO", u"BBLOB"}) {
    const String value = stored(2, column);
    SCOPED_TRACE(StringToUtf8(column));
    EXPECT_EQ(value.rfind(u"{\\rtf", 0), 0u) << StringToUtf8(value);
    String plain = value;
    qxRtfToPlainText(form, plain, rich, stream);
    EXPECT_NE(plain.find(u"臺北的客戶，已聯絡"), String::npos) << StringToUtf8(plain);
  }
  delete stream;
  EXPECT_EQ(stored(2, u"VC"), u"臺北的客戶，已聯絡");
}

TEST_F(QxDBRichEditFirebird, TheControlsOwnEntryIntoEditModeDoesNotReloadTheText) {
  toRecord(1);
  TqxDBRichEdit* e = bound(u"WMEMO");
  show(form);
  e->SetFocus();
  pump();
  key(VK_END, {ssCtrl});
  ASSERT_EQ(cds->State(), TDataSetState::dsBrowse);
  type(u"X");
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  EXPECT_EQ(e->TCustomRichEdit::Text(), u"臺北 客戶X");
  EXPECT_TRUE(e->Modified());
}

// What the grid does for every rich-text cell: a hidden rich edit loads the
// blob in two passes (plain text, then the saved text parsed as RTF).
TEST_F(QxDBRichEditFirebird, LoadBlobStartShowsRtfFormattedAndPlainTextAsItIsForEveryBlobKind) {
  struct Case {
    Integer id;
    const char16_t* field;
    const char16_t* shown;
    bool bold;
  };
  const Case cases[] = {
      {1, u"WMEMO", u"臺北 客戶", true},
      {1, u"BBLOB", u"臺北 客戶", true},
      {2, u"WMEMO", u"臺北的客戶", false},
      {2, u"BBLOB", u"臺北的客戶", false},
      {3, u"WMEMO", u"", false},
  };
  for (const Case& c : cases) {
    toRecord(c.id);
    auto* e = new TqxDBRichEdit(form);
    e->SetParent(form);
    e->LoadBlobStart(cds->FieldByName(c.field), 2);
    SCOPED_TRACE(StringToUtf8(String(c.field) + u" " + IntToStr(c.id)));
    EXPECT_EQ(e->TCustomRichEdit::Text(), c.shown);
    EXPECT_FALSE(e->IsMemoLoaded());
    EXPECT_FALSE(e->PlainText());
    if (c.bold) {
      e->SetSelStart(0);
      e->SetSelLength(2);
      EXPECT_TRUE(e->SelAttributes()->Style().Contains(TFontStyle::fsBold));
    }
    e->Free();
  }
}

TEST_F(QxDBRichEditFirebird, ReadOnlyFollowsTheLinkTheFieldAndTheDataSet) {
  toRecord(2);
  auto* unbound = new TqxDBRichEdit(form);
  EXPECT_FALSE(unbound->GetReadOnly());
  unbound->SetReadOnly(true);
  EXPECT_TRUE(unbound->GetReadOnly());
  EXPECT_TRUE(unbound->TCustomEdit::ReadOnly());

  TqxDBRichEdit* e = bound(u"WMEMO");
  EXPECT_FALSE(e->GetReadOnly());
  // The window's own flag: writable only while the link edits a loaded blob.
  EXPECT_TRUE(e->TCustomEdit::ReadOnly());
  cds->Edit();
  EXPECT_FALSE(e->TCustomEdit::ReadOnly());
  cds->Cancel();
  e->SetReadOnly(true);
  EXPECT_TRUE(e->GetReadOnly());
  e->SetReadOnly(false);
  cds->FieldByName(u"WMEMO")->SetReadOnly(true);
  EXPECT_TRUE(e->GetReadOnly());
  cds->FieldByName(u"WMEMO")->SetReadOnly(false);
  cds->SetReadOnly(true);
  EXPECT_TRUE(e->GetReadOnly());
}

}  // namespace

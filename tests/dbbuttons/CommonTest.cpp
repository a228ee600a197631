// What the buttons share: the default hints of the five languages and the
// data link that passes three of the data set's notifications on.
#include <gtest/gtest.h>

#include "dbbuttons/DBBtnCmn.h"
#include "platform/core/CodePages.h"
#include "platform/db/DBClient.h"

namespace {

// FitTheirCodePage checks the hints of exactly these languages; a language left out of this list
// is not checked.
constexpr TDBButtonLanguage kLanguages[] = {TDBButtonLanguage::blUSEnglish, TDBButtonLanguage::blChinese,
                                            TDBButtonLanguage::blPortugues, TDBButtonLanguage::blGerman,
                                            TDBButtonLanguage::blSpanish};

TEST(DBButtonHints, FitTheirCodePage) {
  // The hints were sized for 15 bytes in the language's own code page; a
  // character the code page lacks would come out as '?'.
  for (TDBButtonLanguage language : kLanguages) {
    // Chinese hints are encoded in code page 950 and all the others in 1252; the German refresh
    // hint "Aktualisieren", for example, is 13 single-byte characters, within 15.
    const Cardinal codePage = language == TDBButtonLanguage::blChinese ? 950 : 1252;
    // Each integer from 0 up to nbRefresh is cast to a button type, so any type numbered after
    // nbRefresh is not checked here.
    for (int t = 0; t <= static_cast<int>(TDBButtonType::nbRefresh); ++t) {
      const String hint = DBButtonDefaultHint(language, static_cast<TDBButtonType>(t));
      SCOPED_TRACE(StringToUtf8(hint));
      EXPECT_TRUE(CanEncode(hint, codePage));
      // The limit counts encoded bytes, not characters: the two-character Chinese cancel hint
      // takes two bytes per character in code page 950, four in all.
      EXPECT_LE(EncodeCodePage(hint, codePage).size(), 15u);
      EXPECT_TRUE(IsDBButtonDefaultHint(language, hint));
    }
  }
}

TEST(DBButtonHints, PerLanguageRows) {
  struct Case {
    TDBButtonLanguage language;
    TDBButtonType type;
    const char16_t* hint;
  };
  // nbCustom has no default hint, so its row expects the empty string.
  const Case cases[] = {
      {TDBButtonLanguage::blUSEnglish, TDBButtonType::nbPost, u"Save"},
      {TDBButtonLanguage::blChinese, TDBButtonType::nbCancel, u"還原"},
      {TDBButtonLanguage::blPortugues, TDBButtonType::nbNext, u"Próximo"},
      {TDBButtonLanguage::blGerman, TDBButtonType::nbRefresh, u"Aktualisieren"},
      {TDBButtonLanguage::blSpanish, TDBButtonType::nbAppend, u"Insertar"},
      {TDBButtonLanguage::blGerman, TDBButtonType::nbCustom, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(DBButtonDefaultHint(c.language, c.type), c.hint);
  // A hint is a default hint only in its own language's row.
  EXPECT_FALSE(IsDBButtonDefaultHint(TDBButtonLanguage::blUSEnglish, u"Anfang"));
  EXPECT_FALSE(IsDBButtonDefaultHint(TDBButtonLanguage::blUSEnglish, u"first"));
}

TEST(DBButtonDefaults, GlyphNamesAndDisableReasons) {
  using R = TDBBDisableReason;
  // Append's glyph resource is DBN_INSERT although its name word is Append; the custom type has no
  // glyph resource.
  EXPECT_EQ(DBButtonGlyphName(TDBButtonType::nbAppend), u"DBN_INSERT");
  EXPECT_EQ(DBButtonGlyphName(TDBButtonType::nbPost), u"DBN_POST");
  EXPECT_EQ(DBButtonGlyphName(TDBButtonType::nbCustom), u"");
  EXPECT_EQ(DBButtonNameWord(TDBButtonType::nbInsert), u"New");
  EXPECT_EQ(DBButtonNameWord(TDBButtonType::nbAppend), u"Append");
  // Prior is disabled at the first record, while editing, or on an empty set; the extra
  // parentheses keep the braced set's commas out of the macro's arguments.
  EXPECT_EQ(DBButtonDefaultDisableReasons(TDBButtonType::nbPrior), (TDBBDisableReasons{R::drBOF, R::drEditing, R::drEmpty}));
  EXPECT_EQ(DBButtonDefaultDisableReasons(TDBButtonType::nbCancel), TDBBDisableReasons{R::drNotEditing});
  EXPECT_TRUE(DBButtonDefaultDisableReasons(TDBButtonType::nbCustom).Empty());
}

// Counts the events of a TDBBtnDataLink.
class LinkListener : public TObject {
 public:
  int editing = 0, changed = 0, active = 0;
  void Editing() { ++editing; }
  void Changed() { ++changed; }
  void Active() { ++active; }
};

// Each test gets an open three-record set on its first record and a source over it; the test
// itself creates the link.
class DataLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cds = new TClientDataSet(nullptr);
    cds->FieldDefs()->Add(u"N", TFieldType::ftInteger);
    cds->CreateDataSet();
    for (int i = 1; i <= 3; ++i) cds->AppendRecord({Variant(i)});
    cds->First();
    source = new TDataSource(nullptr);
    source->SetDataSet(cds);
  }
  void TearDown() override {
    // The link is deleted first, while its source still exists; deleting a null link does nothing
    // when a test made none.
    delete link;
    source->Free();
    cds->Free();
  }
  TClientDataSet* cds = nullptr;
  TDataSource* source = nullptr;
  TDBBtnDataLink* link = nullptr;
  LinkListener l;
};

TEST_F(DataLinkTest, PassesEditingScrollAndActiveChangesOn) {
  link = new TDBBtnDataLink;
  link->OnEditingChanged = TDBBtnEvent(&l, &LinkListener::Editing);
  link->OnDataSetChanged = TDBBtnEvent(&l, &LinkListener::Changed);
  link->OnActiveChanged = TDBBtnEvent(&l, &LinkListener::Active);
  // Attaching to a source whose set is already open raises one active change.
  link->SetDataSource(source);
  EXPECT_EQ(l.active, 1);

  cds->Next();
  // Scrolling may raise the change event more than once, so only a lower bound is checked and the
  // count is kept.
  EXPECT_GE(l.changed, 1);
  const int changedBefore = l.changed;
  cds->Edit();
  EXPECT_EQ(l.editing, 1);
  cds->Cancel();
  EXPECT_EQ(l.editing, 2);
  cds->Last();
  EXPECT_GT(l.changed, changedBefore);

  cds->Close();
  // Closing the set raises the second active change and leaves the link inactive.
  EXPECT_EQ(l.active, 2);
  EXPECT_FALSE(link->Active());
}

// With no handlers bound, scrolling, editing, cancelling and closing must still complete without
// throwing.
TEST_F(DataLinkTest, WithoutHandlersNothingHappens) {
  link = new TDBBtnDataLink;
  link->SetDataSource(source);
  cds->Next();
  cds->Edit();
  cds->Cancel();
  cds->Close();
  EXPECT_FALSE(link->Active());
}

}  // namespace

// The key combo: the fields of a client data set, the index definitions of a
// table-kind data set, which entry stands for the current order, the order
// set from a picked entry (by keys and by code), the warnings, keeping in
// step with the data set, a grid's shown fields, and the list's close-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"
#include "platform/db/MemCursor.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxIndexes.h"
#include "tests/source/windows/dialogs/QxKeyComboTestSupport.h"

namespace {

using IO = TIndexOption;
using Entries = std::vector<String>;

// A data set that is neither a client data set nor of a table class but
// publishes index definitions.
class TIndexedMemSet : public TMemDataSet {
  DECLARE_CLASS(TIndexedMemSet, TMemDataSet)
 public:
  explicit TIndexedMemSet(TComponent* AOwner) : TMemDataSet(AOwner), defs_(new TIndexDefs(this)) {}
  ~TIndexedMemSet() override { delete defs_; }
  TIndexDefs* IndexDefs() const { return defs_; }
  void SetIndexDefs(TIndexDefs* Value) { defs_->Assign(Value); }

 private:
  TIndexDefs* defs_;
};
void PublishIndexedMemSet(TClassInfo& ci) {
  TClassBuilder<TIndexedMemSet> b(ci);
  b.Property(u"IndexDefs", &TIndexedMemSet::IndexDefs, &TIndexedMemSet::SetIndexDefs);
}
IMPLEMENT_CLASS_WITH(TIndexedMemSet, TMemDataSet, PublishIndexedMemSet)

// An ADO data set as the combo knows it: by its class name, its published
// CursorLocation (1: the client's cursor) and IndexFieldNames.
class TADODataSet : public TMemDataSet {
  DECLARE_CLASS(TADODataSet, TMemDataSet)
 public:
  explicit TADODataSet(TComponent* AOwner) : TMemDataSet(AOwner) {}
  Integer CursorLocation() const { return cursorLocation_; }
  void SetCursorLocation(Integer Value) { cursorLocation_ = Value; }
  const String& IndexFieldNames() const { return indexFieldNames_; }
  void SetIndexFieldNames(const String& Value) { indexFieldNames_ = Value; }

 private:
  Integer cursorLocation_ = 0;
  String indexFieldNames_;
};
void PublishADODataSet(TClassInfo& ci) {
  TClassBuilder<TADODataSet> b(ci);
  b.Property(u"CursorLocation", &TADODataSet::CursorLocation, &TADODataSet::SetCursorLocation);
  b.Property(u"IndexFieldNames", &TADODataSet::IndexFieldNames, &TADODataSet::SetIndexFieldNames);
}
IMPLEMENT_CLASS_WITH(TADODataSet, TMemDataSet, PublishADODataSet)

class QxKeyCombo : public QxKeyComboFixture {
 protected:
  // A table-kind data set with the definitions (name, fields, options).
  struct Def {
    const char16_t* Name;
    const char16_t* Fields;
    TIndexOptions Options;
  };
  TTable* table(std::initializer_list<Def> Defs) {
    auto* t = people<TTable>();
    for (const Def& d : Defs) {
      TIndexDef* def = t->IndexDefs()->AddIndexDef();
      def->SetName(d.Name);
      def->SetFields(d.Fields);
      def->SetOptions(d.Options);
    }
    return t;
  }
  static String name(TDataSet* t) { return t->FieldByName(u"NAME")->AsString(); }
  TqxKeyCombo* attached() {
    TqxKeyCombo* k = keyCombo();
    k->SetDataSource(source);
    return k;
  }
};

TEST_F(QxKeyCombo, AClientDataSetOffersItsShownFieldsAndIsSortedByThePickedOne) {
  TClientDataSet* t = people();
  TqxKeyCombo* k = attached();
  show(form);
  // Hidden, binary fields never; "~" shown as a blank; nothing current yet.
  EXPECT_EQ(entries(k), (Entries{u"姓名", u"備 註", u"年齡"}));
  EXPECT_EQ(k->Text(), u"");

  k->SetShowAllIndexes(true);
  EXPECT_EQ(entries(k), (Entries{u"姓名", u"城市", u"備 註", u"年齡"}));

  // Picked through the keyboard: the list opens, moves and closes with Enter.
  k->SetItemIndex(0);
  k->SetFocus();
  key(VK_F4);
  ASSERT_TRUE(k->DroppedDown());
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_FALSE(k->DroppedDown());
  EXPECT_EQ(k->Text(), u"城市");
  EXPECT_EQ(qxGetIndexFieldNames(t), u"CITY");
  // First in the platform's string order (by strokes for Chinese): 花 has
  // fewer than 高 and 臺.
  t->First();
  EXPECT_EQ(t->FieldByName(u"CITY")->AsString(), u"花蓮");

  // A label with "~" sorts by its field and is selected with the blank.
  k->SetItemIndex(2);
  EXPECT_EQ(qxGetIndexFieldNames(t), u"NOTE");
  k->SetShowAllIndexes(false);
  EXPECT_EQ(k->Text(), u"備 註");
}

TEST_F(QxKeyCombo, ShowAllFieldsOffersAnIndexedDataSetItsFieldsInsteadOfItsIndexes) {
  auto* t = new TIndexedMemSet(form);
  t->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
  t->FieldDefs()->Add(u"AGE", TFieldType::ftInteger);
  t->CreateDataSet();
  t->AppendRecord({Variant(u"王小明"), Variant(19)});
  t->FieldByName(u"NAME")->SetDisplayLabel(u"姓名");
  t->FieldByName(u"AGE")->SetDisplayLabel(u"年齡");
  t->IndexDefs()->Add(u"ByAge", u"AGE", {});
  source->SetDataSet(t);
  TqxKeyCombo* k = attached();
  EXPECT_EQ(k->DataSource(), source);
  EXPECT_EQ(entries(k), (Entries{u"年齡"}));
  k->SetShowAllFields(true);
  EXPECT_EQ(entries(k), (Entries{u"姓名", u"年齡"}));
  // A table of the library keeps its indexes.
  table({{u"ByAge", u"AGE", {}}});
  k->InitCombo();
  EXPECT_EQ(entries(k), (Entries{u"年齡"}));
}

TEST_F(QxKeyCombo, AnADODataSetOnTheClientsCursorIsOfferedItsFieldsBracketedWhenBlank) {
  const struct {
    Integer CursorLocation;
    bool Accepted;
  } cases[] = {{1, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CursorLocation);
    auto* ado = new TADODataSet(form);
    ado->FieldDefs()->Add(u"CUST NAME", TFieldType::ftWideString, 20);
    ado->FieldDefs()->Add(u"CITY", TFieldType::ftWideString, 10);
    ado->CreateDataSet();
    ado->AppendRecord({Variant(u"王小明"), Variant(u"臺北")});
    ado->FieldByName(u"CUST NAME")->SetDisplayLabel(u"客戶名稱");
    ado->SetCursorLocation(c.CursorLocation);
    auto* adoSource = new TDataSource(form);
    adoSource->SetDataSet(ado);
    TqxKeyCombo* k = keyCombo();
    k->SetDataSource(adoSource);
    EXPECT_EQ(k->DataSource() == adoSource, c.Accepted);
    if (c.Accepted) {
      EXPECT_EQ(entries(k), (Entries{u"客戶名稱", u"CITY"}));
      k->SetItemIndex(0);
      EXPECT_EQ(ado->IndexFieldNames(), u"[CUST NAME]");
    } else {
      EXPECT_EQ(warnings().size(), 1u);
    }
    delete k;
  }
}

TEST_F(QxKeyCombo, IndexDefinitionsMakeOneEntryPerLabelAndDirection) {
  const struct {
    const char* Case;
    std::vector<Def> Defs;
    bool ShowAll;
    Entries Expected;
  } cases[] = {
      {"ascending, descending and two-field",
       {{u"ByName", u"NAME", {}}, {u"ByNameDesc", u"NAME", {IO::ixDescending}}, {u"ByNameAge", u"NAME;AGE", {}}},
       false,
       {u"姓名", u"姓名 - Desc"}},
      {"a hidden field's index is left out, a case-insensitive one kept",
       {{u"ByCity", u"CITY", {}}, {u"ByNameCI", u"NAME", {IO::ixCaseInsensitive}}, {u"ByAge", u"AGE", {}}},
       false,
       {u"姓名", u"年齡"}},
      {"an expression index on a field",
       {{u"ByExpr", u"NOTE", {IO::ixExpression}}},
       false,
       {u"備 註"}},
      {"every definition by name, the nameless one as the primary key",
       {{u"", u"AGE", {IO::ixPrimary}}, {u"ByName", u"NAME", {}}, {u"ByCity", u"CITY", {}}},
       true,
       {u"PrimaryKey", u"ByName", u"ByCity"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    auto* t = people<TTable>();
    for (const Def& d : c.Defs) {
      TIndexDef* def = t->IndexDefs()->AddIndexDef();
      def->SetName(d.Name);
      def->SetFields(d.Fields);
      def->SetOptions(d.Options);
    }
    TqxKeyCombo* k = keyCombo();
    k->SetShowAllIndexes(c.ShowAll);
    k->SetDataSource(source);
    EXPECT_EQ(entries(k), c.Expected);
    delete k;
  }
}

TEST_F(QxKeyCombo, APickedLabelAppliesTheBestDefinitionForIt) {
  const struct {
    const char* Case;
    std::vector<Def> Defs;
    const char16_t* Picked;
    const char16_t* Applied;
  } cases[] = {
      {"a case-insensitive definition first",
       {{u"ByNameAge", u"NAME;AGE", {}}, {u"ByName", u"NAME", {}}, {u"ByNameCI", u"NAME", {IO::ixCaseInsensitive}}},
       u"姓名",
       u"ByNameCI"},
      {"else the one-field definition before the two-field one",
       {{u"ByNameAge", u"NAME;AGE", {}}, {u"ByName", u"NAME", {}}},
       u"姓名",
       u"ByName"},
      {"else any definition on the field",
       {{u"ByNameAge", u"NAME;AGE", {}}},
       u"姓名",
       u"ByNameAge"},
      {"the descending entry",
       {{u"ByName", u"NAME", {}}, {u"ByNameDesc", u"NAME", {IO::ixDescending}}},
       u"姓名 - Desc",
       u"ByNameDesc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    auto* t = people<TTable>();
    for (const Def& d : c.Defs) t->IndexDefs()->Add(d.Name, d.Fields, d.Options);
    TqxKeyCombo* k = keyCombo();
    k->SetDataSource(source);
    Integer changes = 0;
    String orderAtChange;
    sink.Change = [&] {
      ++changes;
      orderAtChange = t->IndexName();
    };
    k->OnChange = TNotifyEvent(&sink, &TEventSink::OnChange);
    k->SetItemIndex(k->Items()->IndexOf(c.Picked));
    EXPECT_EQ(t->IndexName(), c.Applied);
    // OnChange comes after the order was applied.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(orderAtChange, c.Applied);
    EXPECT_EQ(k->Text(), c.Picked);
    delete k;
  }
}

TEST_F(QxKeyCombo, TheCurrentOrderChoosesTheEntry) {
  TTable* t = table({{u"ByName", u"NAME", {}}, {u"ByNameDesc", u"NAME", {IO::ixDescending}}, {u"ByAge", u"AGE", {}}});
  const struct {
    const char* Case;
    const char16_t* IndexName;
    const char16_t* IndexFieldNames;
    const char16_t* Shown;
  } cases[] = {
      {"the named index", u"ByAge", u"", u"年齡"},
      {"a descending index", u"ByNameDesc", u"", u"姓名 - Desc"},
      {"field names equal to a definition's, any case", u"", u"age", u"年齡"},
      {"field names of no definition", u"", u"CITY", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    source->SetDataSet(nullptr);
    if (*c.IndexName) t->SetIndexName(c.IndexName);
    else t->SetIndexFieldNames(c.IndexFieldNames);
    TqxKeyCombo* k = keyCombo();
    source->SetDataSet(t);
    k->SetDataSource(source);
    EXPECT_EQ(k->Text(), c.Shown);
    delete k;
  }
}

TEST_F(QxKeyCombo, PrimaryKeyEntryClearsTheIndexName) {
  TTable* t = table({{u"", u"AGE", {IO::ixPrimary}}, {u"ByName", u"NAME", {}}});
  TqxKeyCombo* k = keyCombo();
  k->SetShowAllIndexes(true);
  k->SetPrimaryKeyName(u"主鍵");
  k->SetDataSource(source);
  k->SetItemIndex(1);
  EXPECT_EQ(t->IndexName(), u"ByName");
  k->SetItemIndex(0);
  EXPECT_EQ(k->Text(), u"主鍵");
  EXPECT_EQ(t->IndexName(), u"");
}

TEST_F(QxKeyCombo, ADetailTableInIndexModeKeepsItsEntries) {
  TTable* t = table({{u"ByName", u"NAME", {}}});
  auto* master = new TDataSource(form);
  t->SetMasterSource(master);
  TqxKeyCombo* k = attached();
  EXPECT_TRUE(entries(k).empty());
  t->SetMasterSource(nullptr);
  k->InitCombo();
  EXPECT_EQ(entries(k), (Entries{u"姓名"}));
  t->SetMasterSource(master);
  k->InitCombo();
  EXPECT_EQ(entries(k), (Entries{u"姓名"}));
}

TEST_F(QxKeyCombo, TheDataSetsOwnChangesSelectTheCurrentEntryAgain) {
  TTable* t = table({{u"ByName", u"NAME", {}}, {u"ByAge", u"AGE", {}}});
  TqxKeyCombo* k = attached();
  show(form);
  k->SetItemIndex(0);
  EXPECT_EQ(t->IndexName(), u"ByName");
  // Another control changes the order; the combo follows while browsing.
  t->SetIndexName(u"ByAge");
  EXPECT_EQ(k->Text(), u"年齡");
  // A refresh while browsing keeps a list that is still right (an entry
  // the program added that is a field's label stays) ...
  k->Items()->Add(u"備 註");
  t->Refresh();
  EXPECT_EQ(entries(k), (Entries{u"姓名", u"年齡", u"備 註"}));
  EXPECT_EQ(k->Text(), u"年齡");
  // ... and rebuilds a stale one: an entry that is no field's label.
  k->Items()->Add(u"舊的");
  t->Refresh();
  EXPECT_EQ(entries(k), (Entries{u"姓名", u"年齡"}));
  EXPECT_EQ(k->Text(), u"年齡");
  const Entries before = entries(k);
  // With Patch[0] set by the program the combo follows nothing: neither
  // the order nor a stale list; cleared, the next change is followed.
  k->Patch.PutElement(0, Variant(true));
  t->SetIndexName(u"ByName");
  k->Items()->Add(u"舊的");
  t->Refresh();
  EXPECT_EQ(k->Text(), u"年齡");
  EXPECT_EQ(entries(k), (Entries{u"姓名", u"年齡", u"舊的"}));
  k->Patch.PutElement(0, Variant(false));
  t->Refresh();
  EXPECT_EQ(entries(k), before);
  EXPECT_EQ(k->Text(), u"姓名");
  // Closed: the entries stay.
  t->Close();
  EXPECT_EQ(entries(k), before);
}

TEST_F(QxKeyCombo, SettingTheSortOrderDoesNotRefillTheListFromWithin) {
  TClientDataSet* t = people();
  TqxKeyCombo* k = attached();
  show(form);
  // An entry the program added stays, and one pick is one change: the
  // order set by the combo itself starts no fill of its own.
  k->Items()->Add(u"自訂");
  Integer changes = 0;
  sink.Change = [&] { ++changes; };
  k->OnChange = TNotifyEvent(&sink, &TEventSink::OnChange);
  k->SetItemIndex(2);
  EXPECT_EQ(qxGetIndexFieldNames(t), u"AGE");
  EXPECT_EQ(entries(k), (Entries{u"姓名", u"備 註", u"年齡", u"自訂"}));
  EXPECT_EQ(k->Text(), u"年齡");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(k->Patch.GetElement(0).AsBoolean());
  // A refresh of the data set selects again without refilling.
  t->Refresh();
  EXPECT_EQ(entries(k), (Entries{u"姓名", u"備 註", u"年齡", u"自訂"}));
  EXPECT_EQ(k->Text(), u"年齡");
}

TEST_F(QxKeyCombo, DataSetsWithoutSortInformationAreWarnedAbout) {
  // A data set without index information is refused, the old source kept.
  people();
  TqxKeyCombo* k = attached();
  auto* bare = new TMemDataSet(form);
  bare->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  bare->CreateDataSet();
  auto* other = new TDataSource(form);
  other->SetDataSet(bare);
  k->SetDataSource(other);
  EXPECT_EQ(k->DataSource(), source);
  // Reached all the same through the source's data set: picking warns.
  source->SetDataSet(bare);
  k->SetText(u"ID");
  // A table of the library that runs on a query.
  TqxTable* q = people<TqxTable>();
  q->Variables[u"IsQueryTable"] = true;
  k->InitCombo();
  EXPECT_EQ(warnings(), (Entries{u"DataSource must point to a dataset containing index information.",
                                 u"TqxKeyCombo: Virtual DataSet does not have index information available.",
                                 u"TqxKeyCombo: DataSet cannot be a TqxTable using a Query."}));
  for (const auto& r : dialogLog()) EXPECT_EQ(r.Caption, u"Warning");
  EXPECT_EQ(q->IndexName(), u"");
}

TEST_F(QxKeyCombo, AGridDecidesWhichFieldsAreShownAndMustBeADataAwareGrid) {
  people();
  TqxKeyCombo* k = attached();
  TqxDBGrid* grid = makeGrid();
  grid->Selected()->Clear();
  grid->Selected()->Add(u"CITY\t10\t城市");
  grid->Selected()->Add(u"AGE\t5\t年齡");
  k->InitComboWithGrid(grid);
  EXPECT_EQ(entries(k), (Entries{u"城市", u"年齡"}));
  auto* button = new TButton(form);
  EXPECT_THROW(k->InitComboWithGrid(button), EInvalidCast);
  EXPECT_EQ(entries(k), (Entries{u"城市", u"年齡"}));
}

TEST_F(QxKeyCombo, OnCloseUpTellsWhetherThePickWasAccepted) {
  TClientDataSet* t = people();
  TqxKeyCombo* k = attached();
  show(form);
  std::vector<bool> closes;
  sink.CloseUp = [&](TqxKeyCombo* Sender, bool Select) {
    EXPECT_EQ(Sender, k);
    closes.push_back(Select);
  };
  k->OnCloseUp = TqxKeyComboCloseUpEvent(&sink, &TEventSink::OnCloseUp);
  k->SetFocus();
  key(VK_F4);
  EXPECT_TRUE(k->ShowMatchText());
  key(VK_DOWN);
  key(VK_ESCAPE);
  EXPECT_FALSE(k->ShowMatchText());
  key(VK_F4);
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_EQ(closes, (std::vector<bool>{false, true}));
  EXPECT_EQ(qxGetIndexFieldNames(t), u"NAME");
}

TEST_F(QxKeyCombo, RemovingTheDataSourceDetachesTheCombo) {
  people();
  TqxKeyCombo* k = attached();
  delete source;
  source = nullptr;
  EXPECT_EQ(k->DataSource(), nullptr);
  k->InitCombo();
}


// With FERROWICK_SHOT_DIR set: the key combo dropped down over its form,
// the open list alone, and the search edit beside it with a completion
// selected, to look at.
TEST_F(QxKeyCombo, PicturesOfTheOpenListAndACompletedSearch) {
  const char* dir = std::getenv("FERROWICK_SHOT_DIR");
  if (!dir) GTEST_SKIP() << "FERROWICK_SHOT_DIR not set";
  form->SetCaption(u"排序與搜尋");
  TTable* t = table({{u"ByName", u"NAME", {}}, {u"ByNameDesc", u"NAME", {IO::ixDescending}}, {u"ByAge", u"AGE", {}}});
  TqxKeyCombo* k = attached();
  k->SetItemIndex(0);
  TqxIncrementalSearch* s = searchEdit();
  s->SetDataSource(source);
  s->SetShowMatchText(true);
  TqxDBGrid* grid = makeGrid(600, 280);
  grid->SetTop(80);
  show(form);
  s->SetFocus();
  imeCommit(u"王");
  advance(200);
  ASSERT_TRUE(s->Text().starts_with(u"王") && s->Text().size() == 3) << StringToUtf8(s->Text());
  EXPECT_EQ(name(t), s->Text());
  EXPECT_EQ(s->SelText(), s->Text().substr(1));
  const std::string base = std::string(dir) + "/qx-keycombo-";
  EXPECT_TRUE(screenshot(form, Utf8ToString(base + "search-completed.png")));
  k->SetFocus();
  key(VK_F4);
  ASSERT_TRUE(k->DroppedDown());
  key(VK_DOWN);
  pump();
  EXPECT_TRUE(screenshot(form, Utf8ToString(base + "open-form.png")));
  EXPECT_TRUE(SaveWindowToPng(k->Listbox()->Handle(), Utf8ToString(base + "open-list.png")));
  key(VK_ESCAPE);
}

}  // namespace

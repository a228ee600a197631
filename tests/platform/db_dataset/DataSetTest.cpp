// Editing, events, bookmarks, search and errors of TDataSet over the
// in-memory set.
#include "DbTestSupport.h"

using namespace dbtest;

namespace {

// Reads the current record's ID through FieldByName, so a set without an ID field raises
// EDatabaseError instead of returning a value.
int Id(TDataSet* ds) { return ds->FieldByName(u"ID")->AsInteger(); }

// Points every open, close, scroll, edit and refresh event at a handler that appends its own name
// to ev.Log, so a test can compare the exact order in which the set fires them.
void Hook(TDataSet* ds, TEventLog& ev) {
  ds->BeforeInsert = ev.Tag("BeforeInsert");
  ds->AfterInsert = ev.Tag("AfterInsert");
  ds->BeforeEdit = ev.Tag("BeforeEdit");
  ds->AfterEdit = ev.Tag("AfterEdit");
  ds->BeforePost = ev.Tag("BeforePost");
  ds->AfterPost = ev.Tag("AfterPost");
  ds->BeforeCancel = ev.Tag("BeforeCancel");
  ds->AfterCancel = ev.Tag("AfterCancel");
  ds->BeforeDelete = ev.Tag("BeforeDelete");
  ds->AfterDelete = ev.Tag("AfterDelete");
  ds->BeforeScroll = ev.Tag("BeforeScroll");
  ds->AfterScroll = ev.Tag("AfterScroll");
  ds->OnNewRecord = ev.Tag("OnNewRecord");
  ds->BeforeOpen = ev.Tag("BeforeOpen");
  ds->AfterOpen = ev.Tag("AfterOpen");
  ds->BeforeClose = ev.Tag("BeforeClose");
  ds->AfterClose = ev.Tag("AfterClose");
  ds->BeforeRefresh = ev.Tag("BeforeRefresh");
  ds->AfterRefresh = ev.Tag("AfterRefresh");
}

using Strs = std::vector<std::string>;

}  // namespace

// All cases share one set and run in order, each starting from the state the previous one left, so
// reordering them changes the expected logs. The log is cleared before each case.
TEST(DataSetEvents, OrderOfEachOperation) {
  auto ds = MakeSet(3);
  TEventLog ev;
  Hook(ds.get(), ev);
  struct Case {
    const char* name;
    void (*op)(TDataSet*);
    Strs expected;
  };
  // Expected sequences worth noting: Next at the end fires BeforeScroll without AfterScroll
  // because the cursor cannot move; moving off an edited record posts it first; and an appended
  // record left unchanged is cancelled, not posted, when the cursor moves away.
  const Case cases[] = {
      {"open", [](TDataSet* d) { d->Open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
      {"insert", [](TDataSet* d) { d->Insert(); },
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
      {"post", [](TDataSet* d) { d->FieldByName(u"ID")->SetAsInteger(9); d->Post(); }, {"BeforePost", "AfterPost"}},
      {"edit", [](TDataSet* d) { d->Edit(); }, {"BeforeEdit", "AfterEdit"}},
      {"cancel", [](TDataSet* d) { d->Cancel(); }, {"BeforeCancel", "AfterCancel"}},
      {"delete", [](TDataSet* d) { d->Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
      {"move while editing posts", [](TDataSet* d) { d->Edit(); d->FieldByName(u"NAME")->SetAsString(u"Z"); d->Next(); },
       {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
      {"unmodified insert is cancelled by a move", [](TDataSet* d) { d->Append(); d->Prior(); },
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel", "AfterCancel",
        "BeforeScroll", "AfterScroll"}},
      {"refresh", [](TDataSet* d) { d->Refresh(); }, {"BeforeRefresh", "AfterRefresh"}},
      {"next at the end", [](TDataSet* d) { d->Last(); d->Next(); },
       {"BeforeScroll", "AfterScroll", "BeforeScroll"}},
      {"close", [](TDataSet* d) { d->Close(); }, {"BeforeClose", "AfterClose"}},
  };
  for (const Case& c : cases) {
    ev.Log.clear();
    c.op(ds.get());
    EXPECT_EQ(ev.Log, c.expected) << c.name;
  }
}

// Starts on record 2, so the inserted row goes before it: after Post it sits at RecNo 2 and ID 2
// follows it.
TEST(DataSetEditing, InsertAppendEditPostCancelDelete) {
  auto ds = MakeSet(3);
  ds->Open();
  ds->Next();  // record 2
  ds->Insert();
  EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
  EXPECT_TRUE(ds->FieldByName(u"ID")->IsNull());
  ds->FieldByName(u"ID")->SetAsInteger(10);
  EXPECT_TRUE(ds->Modified());
  ds->Post();
  EXPECT_EQ(Id(ds.get()), 10);
  EXPECT_EQ(ds->RecNo(), 2);
  ds->Next();
  EXPECT_EQ(Id(ds.get()), 2);

  // Append adds at the end whatever the current record: 3 rows plus IDs 10 and 11 make 5, and the
  // new row is RecNo 5.
  ds->Append();
  ds->FieldByName(u"ID")->SetAsInteger(11);
  ds->Post();
  EXPECT_EQ(ds->RecNo(), 5);
  EXPECT_EQ(ds->RecordCount(), 5);

  ds->First();
  ds->Edit();
  ds->FieldByName(u"NAME")->SetAsString(u"Changed");
  // While editing, OldValue still holds the stored value, which is why Cancel can restore N1.
  EXPECT_EQ(ds->FieldByName(u"NAME")->OldValue().AsString(), u"N1");
  ds->Cancel();
  EXPECT_EQ(ds->FieldByName(u"NAME")->AsString(), u"N1");

  // Deleting the first record (ID 1) leaves the cursor on the record that followed it, the
  // inserted ID 10.
  ds->Delete();
  EXPECT_EQ(Id(ds.get()), 10);
  EXPECT_EQ(ds->RecordCount(), 4);

  // Edit on an empty set inserts.
  auto empty = MakeSet(0);
  empty->Open();
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_TRUE(empty->Bof() && empty->Eof());
  // With no record to edit, Edit switches to insert mode, and cancelling that insert leaves the
  // set empty again.
  empty->Edit();
  EXPECT_EQ(empty->State(), TDataSetState::dsInsert);
  empty->Cancel();
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_THROW(empty->Delete(), EDatabaseError);
}

TEST(DataSetEditing, InsertRecordSetFieldsAndFieldValues) {
  auto ds = MakeSet(1);
  ds->Open();
  // Values go to fields in field order. The Variant() leaves CITY null, and BORN is not given, so
  // it stays unset.
  ds->AppendRecord({5, u"Eve", Variant(), 2.5});
  EXPECT_EQ(ds->FieldByName(u"NAME")->AsString(), u"Eve");
  EXPECT_TRUE(ds->FieldByName(u"CITY")->IsNull());
  // A semicolon list yields an array whose elements follow the order of the names in the list.
  Variant v = ds->FieldValues(u"ID;NAME");
  EXPECT_EQ(v.GetElement(0).AsInteger(), 5);
  EXPECT_EQ(v.GetElement(1).AsString(), u"Eve");
  ds->First();
  // Inserting at the first record puts the new row at RecNo 1: 1 source row plus 2 added gives 3.
  ds->InsertRecord({0, u"Zero"});
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(ds->RecordCount(), 3);
}

TEST(DataSetErrors, MessagesOfBadOperations) {
  auto ds = MakeSet(2);
  ds->SetName(u"Cust");
  // Returns the message of an EDatabaseError, or "no error" if fn returns normally. Any other
  // exception passes through, so every expected text is checked exactly, including the set's name
  // prefix.
  auto msg = [&](auto fn) -> std::string {
    try {
      fn();
    } catch (const EDatabaseError& e) {
      return U8(e.Message);
    }
    return "no error";
  };
  EXPECT_EQ(msg([&] { ds->Next(); }), "Cust: Cannot perform this operation on a closed dataset");
  ds->Open();
  EXPECT_EQ(msg([&] { ds->FieldByName(u"NOPE"); }), "Cust: Field 'NOPE' not found");
  EXPECT_EQ(msg([&] { ds->FieldByName(u"ID")->SetAsInteger(3); }), "Cust: Dataset not in edit or insert mode");
  EXPECT_EQ(msg([&] { ds->Post(); }), "Cust: Dataset not in edit or insert mode");
  ds->FieldByName(u"NAME")->SetRequired(true);
  ds->Append();
  // A missing required value fails the Post but keeps the record in insert mode, so the caller can
  // still fill it in.
  EXPECT_EQ(msg([&] { ds->Post(); }), "Cust: Field 'NAME' must have a value");
  EXPECT_EQ(ds->State(), TDataSetState::dsInsert);
  ds->Cancel();
  ds->FieldByName(u"CITY")->SetReadOnly(true);
  ds->Edit();
  EXPECT_EQ(msg([&] { ds->FieldByName(u"CITY")->SetAsString(u"x"); }), "Cust: Field 'CITY' cannot be modified");
  ds->Cancel();
  ds->SetReadOnly(true);
  EXPECT_EQ(msg([&] { ds->Edit(); }), "Cust: Cannot modify a read-only dataset");
  EXPECT_FALSE(ds->CanModify());
}

TEST(DataSetErrors, PostErrorEventCanAbortOrRetry) {
  auto ds = MakeSet(1);
  ds->Open();
  ds->FieldByName(u"NAME")->SetRequired(true);
  // Sets the response for each failed Post. When fix is set, it fills the required field first, so
  // a retry can succeed.
  struct Handler : TObject {
    TDataAction action = TDataAction::daFail;
    int calls = 0;
    TField* fix = nullptr;
    void On(TDataSet*, EDatabaseError*, TDataAction& a) {
      ++calls;
      if (fix) fix->SetAsString(u"fixed");
      a = action;
    }
  } h;
  ds->OnPostError = TDataSetErrorEvent(&h, &Handler::On);
  ds->Append();
  h.action = TDataAction::daAbort;
  // daAbort turns the post error into EAbort.
  EXPECT_THROW(ds->Post(), EAbort);
  h.action = TDataAction::daRetry;
  h.fix = ds->FieldByName(u"NAME");
  ds->Post();
  // Two calls: one for the aborted Post, one for the retried Post. After the fix the retry
  // succeeds and the handler is not called again.
  EXPECT_EQ(h.calls, 2);
  EXPECT_EQ(ds->FieldByName(u"NAME")->AsString(), u"fixed");
}

TEST(DataSetBookmarks, StableAcrossInsertDeleteAndFilter) {
  auto ds = MakeSet(10);
  ds->Open();
  ds->MoveBy(4);  // ID 5
  TBookmark b5 = ds->GetBookmark();
  ds->Last();
  TBookmark b10 = ds->GetBookmark();
  ds->First();
  ds->Insert();
  ds->FieldByName(u"ID")->SetAsInteger(99);
  ds->Post();
  TBookmark b99 = ds->GetBookmark();
  // The row inserted at the front shifts ID 5 from RecNo 5 to 6, but its bookmark still finds it.
  ds->GotoBookmark(b5);
  EXPECT_EQ(Id(ds.get()), 5);
  EXPECT_EQ(ds->RecNo(), 6);
  // Order of comparison is record identity, not position.
  EXPECT_EQ(ds->CompareBookmarks(b5, b10), -1);
  EXPECT_EQ(ds->CompareBookmarks(b10, b5), 1);
  EXPECT_EQ(ds->CompareBookmarks(b5, TBookmark(b5)), 0);
  // b99 compares after b10 even though its row now comes first, so comparison ignores position. An
  // empty bookmark compares before any other.
  EXPECT_EQ(ds->CompareBookmarks(b99, b10), 1);
  EXPECT_EQ(ds->CompareBookmarks(TBookmark(), b5), -1);

  ds->SetFilter(u"ID > 6");
  ds->SetFiltered(true);
  // A record hidden by the filter (5 is not > 6) is not valid for its bookmark and cannot be
  // reached through it.
  EXPECT_FALSE(ds->BookmarkValid(b5));
  EXPECT_THROW(ds->GotoBookmark(b5), EDatabaseError);
  ds->GotoBookmark(b10);
  EXPECT_EQ(Id(ds.get()), 10);
  ds->SetFiltered(false);
  ds->GotoBookmark(b5);
  ds->Delete();
  EXPECT_FALSE(ds->BookmarkValid(b5));
  try {
    ds->GotoBookmark(b5);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"Record not found");
  }
  // The deleted record's bookmark can no longer be reached, yet it still compares against b10.
  EXPECT_EQ(ds->CompareBookmarks(b5, b10), -1);  // still comparable

  auto other = MakeSet(10);
  other->Open();
  TBookmark foreign = other->GetBookmark();
  EXPECT_FALSE(ds->BookmarkValid(foreign));
  EXPECT_THROW(ds->GotoBookmark(foreign), EDatabaseError);
  // A bookmark from another set, or bytes that were never a bookmark, are refused by GotoBookmark
  // and CompareBookmarks alike.
  EXPECT_THROW(ds->CompareBookmarks(foreign, b10), EDatabaseError);
  EXPECT_THROW(ds->GotoBookmark(TBookmark({1, 2, 3})), EDatabaseError);
}

TEST(DataSetBookmarks, RecNoAndOrderAfterAResort) {
  auto ds = MakeSet(5);
  ds->Open();
  ds->MoveBy(1);  // ID 2
  TBookmark b2 = ds->GetBookmark();
  // Sorting on ID gives the order 5,4,3,2,1 (RecNo 1 is ID 5 below), so ID 2 is RecNo 4. The
  // current record is kept across the resort.
  ds->SortByField(u"ID", true);
  EXPECT_EQ(Id(ds.get()), 2);
  EXPECT_EQ(ds->RecNo(), 4);
  ds->SetRecNo(1);
  EXPECT_EQ(Id(ds.get()), 5);
  ds->GotoBookmark(b2);
  EXPECT_EQ(ds->RecNo(), 4);
  // The comma operator runs First before GetBookmark, so b5 marks ID 5.
  TBookmark b5 = (ds->First(), ds->GetBookmark());
  // ID 5 is now at RecNo 1, yet b2 still compares before b5, so the order holds across a resort.
  EXPECT_EQ(ds->CompareBookmarks(b2, b5), -1);
}

TEST(DataSetSearch, LocateAndLookupOptions) {
  auto ds = MakeSet(0);
  ds->Open();
  ds->AppendRecord({1, u"Alpha", u"Taipei"});
  ds->AppendRecord({2, u"alpine", u"Tainan"});
  ds->AppendRecord({3, u"Beta", u"Taipei"});
  ds->AppendRecord({4, Variant(), u"Hsinchu"});
  struct Case {
    const char16_t* fields;
    Variant values;
    TLocateOptions options;
    int expected;  // ID found, 0 = none
  };
  // "alp" partial and case-sensitive skips "Alpha" and finds ID 2. With case ignored, it finds ID
  // 1, which lies before the starting record. A numeric string matches the integer ID, and "abc"
  // just fails without an error.
  const Case cases[] = {
      {u"NAME", u"Alpha", {}, 1},
      {u"NAME", u"alpha", {}, 0},
      {u"NAME", u"alpha", {TLocateOption::loCaseInsensitive}, 1},
      {u"NAME", u"alp", {}, 0},
      {u"NAME", u"alp", {TLocateOption::loPartialKey}, 2},
      {u"NAME", u"ALP", {TLocateOption::loPartialKey, TLocateOption::loCaseInsensitive}, 1},
      {u"NAME", Null(), {}, 4},
      {u"ID", 3, {}, 3},
      {u"ID", u"3", {}, 3},
      {u"ID", u"abc", {}, 0},
      {u"CITY;NAME", VarArrayOf({u"Taipei", u"Beta"}), {}, 3},
      {u"CITY;NAME", VarArrayOf({u"Tainan", u"Beta"}), {}, 0},
  };
  for (const Case& c : cases) {
    ds->First();
    // Each search starts on ID 2, so a failed Locate must leave the cursor there. That is why 2 is
    // expected when nothing is found.
    ds->Next();  // start away from the first record
    bool found = ds->Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.expected != 0) << U8(c.fields);
    EXPECT_EQ(Id(ds.get()), c.expected ? c.expected : 2) << U8(c.fields) << " moves only on success";
  }
  ds->Last();
  EXPECT_EQ(ds->Lookup(u"NAME", u"Beta", u"CITY").AsString(), u"Taipei");
  EXPECT_TRUE(ds->Lookup(u"NAME", u"Gamma", u"CITY").IsNull());
  // With two result fields, Lookup returns an array in that order; element 1 is CITY.
  Variant both = ds->Lookup(u"ID", 2, u"NAME;CITY");
  EXPECT_EQ(both.GetElement(1).AsString(), u"Tainan");
  EXPECT_EQ(Id(ds.get()), 4);  // Lookup never moves
  EXPECT_THROW(ds->Locate(u"NOPE", 1, {}), EDatabaseError);
}

TEST(DataSetUniDirectional, RefusesMovesBackBookmarksAndLocate) {
  auto ds = MakeSet(4);
  ds->SetUniDirectional(true);
  ds->Open();
  // First is accepted here because the cursor has not yet moved.
  ds->First();  // allowed at the start
  ds->Next();
  const char* expected = "Operation not allowed on a unidirectional dataset";
  for (auto op : std::vector<void (*)(TDataSet*)>{
           [](TDataSet* d) { d->Prior(); }, [](TDataSet* d) { d->First(); }, [](TDataSet* d) { d->MoveBy(-1); },
           [](TDataSet* d) { d->GotoBookmark(TBookmark(16)); }, [](TDataSet* d) { d->Locate(u"ID", 1, {}); },
           [](TDataSet* d) { d->SetRecNo(1); }}) {
    try {
      op(ds.get());
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(U8(e.Message), expected);
    }
  }
  // A unidirectional set gives an empty bookmark rather than raising.
  EXPECT_TRUE(ds->GetBookmark().Empty());
  TDataSource src(nullptr);
  TRecLink link;
  link.SetBufferCount(10);
  src.SetDataSet(ds.get());
  link.SetDataSource(&src);
  // A link asking for 10 buffered records sees only 1, because the set cannot move back to fill
  // more.
  EXPECT_EQ(link.RecordCount(), 1);
  // Moves forward, including Last, are still accepted.
  ds->Next();
  ds->Last();
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(Id(ds.get()), 4);
  link.SetDataSource(nullptr);
}

TEST(DataSetFields, DefaultAndPersistentFields) {
  auto ds = MakeSet(2);
  ds->Open();
  EXPECT_TRUE(ds->DefaultFields());
  EXPECT_EQ(ds->FieldCount(), 5);
  EXPECT_TRUE(ds->FieldByName(u"NAME")->InheritsFrom(TWideStringField::StaticClass()));
  EXPECT_TRUE(ds->FieldByName(u"CITY")->InheritsFrom(TStringField::StaticClass()));
  // Field names are matched without regard to case.
  EXPECT_EQ(ds->FieldByName(u"name")->Size(), 20);
  EXPECT_EQ(ds->FieldNames(), (std::vector<String>{u"ID", u"NAME", u"CITY", u"AMOUNT", u"BORN"}));
  ds->Close();
  // Default fields exist only while the set is open.
  EXPECT_EQ(ds->FieldCount(), 0);

  // Persistent fields as a layout makes them: owned by the form, parented
  // to the data set, created through the class registry.
  RegisterDBClasses();
  TComponent form(nullptr);
  TClass cls = FindClass(u"TWideStringField");
  auto* f = static_cast<TField*>(cls->Factory(&form));
  f->SetName(u"CDS1NAME");
  SetStrProp(f, u"FieldName", u"NAME");
  // This Size, not the source's 20, sets the field's DisplayWidth checked below.
  SetOrdProp(f, u"Size", 60);
  SetStrProp(f, u"DisplayLabel", u"Name");
  f->SetParentComponent(ds.get());
  auto* id = static_cast<TField*>(FindClass(u"TIntegerField")->Factory(&form));
  SetStrProp(id, u"FieldName", u"ID");
  id->SetParentComponent(ds.get());
  // Moves ID ahead of NAME in the field list, though it was added second.
  id->SetIndex(0);
  ds->Open();
  EXPECT_FALSE(ds->DefaultFields());
  EXPECT_EQ(ds->FieldCount(), 2);
  EXPECT_EQ(ds->Fields()->Fields(0), id);
  EXPECT_EQ(f->AsString(), u"N1");
  // FieldNo follows the column's place in the source (NAME is second), not the field's position in
  // the list.
  EXPECT_EQ(f->FieldNo(), 2);
  EXPECT_EQ(f->DisplayWidth(), 60);
  std::vector<TComponent*> children;
  ds->GetChildren([&](TComponent* c) { children.push_back(c); }, &form);
  EXPECT_EQ(children.size(), 2u);
  ds->Close();
  EXPECT_EQ(ds->FieldCount(), 2);  // persistent fields stay
  // A persistent field the source lacks stops the open.
  auto* bad = Create<TIntegerField>(&form);
  bad->SetFieldName(u"MISSING");
  bad->SetDataSet(ds.get());
  // An open that fails on an unmatched field leaves the set closed. Freeing that field lets the
  // next Open succeed.
  EXPECT_THROW(ds->Open(), EDatabaseError);
  EXPECT_FALSE(ds->Active());
  bad->Free();
  ds->Open();
  EXPECT_TRUE(ds->Active());
  ds->Close();
  ds.reset();  // frees its fields, which leave the form
  // The count drops to 0, so the two persistent fields and the one freed earlier have all left the
  // form.
  EXPECT_EQ(form.ComponentCount(), 0);
}

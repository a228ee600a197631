// The provider link over an in-memory source: packets and fetching on
// demand, command text and parameters, the change log and ApplyUpdates
// through the data set.
#include "CdsSupport.h"
#include "platform/core/TypInfo.h"

using namespace cdstest;

namespace {

// A source that takes a command text and parameters, as a query does, and
// remembers what it was opened with.
class TCommandSet : public TMemDataSet {
  DECLARE_CLASS(TCommandSet, TMemDataSet)
 public:
  explicit TCommandSet(TComponent* AOwner) : TMemDataSet(AOwner), params_(new TParams(this)) {
    params_->CreateParam(TFieldType::ftInteger, u"MINID", TParamType::ptInput);
  }
  ~TCommandSet() override {
    CloseOnDestroy();
    delete params_;
  }
  String CommandText;
  TParams* Params() const { return params_; }
  void SetParams(TParams* p) { params_->Assign(p); }
  String OpenedWith;
  Variant OpenedParam;

 protected:
  void InternalOpen() override {
    OpenedWith = CommandText;
    OpenedParam = params_->ParamByName(u"MINID")->Value();
    TMemDataSet::InternalOpen();
  }

 private:
  TParams* params_;
};

void PublishCommandSet(TClassInfo& ci) {
  TClassBuilder<TCommandSet> b(ci);
  b.Property(u"CommandText", &TCommandSet::CommandText);
  b.Property(u"Params", &TCommandSet::Params, &TCommandSet::SetParams);
}
IMPLEMENT_CLASS_WITH(TCommandSet, TMemDataSet, PublishCommandSet)

// An owner with a source of n rows (ID 1..n, NAME "N<id>", CITY, AMOUNT),
// a provider "Prov" over it and a client "Cds" reading through it.
struct TLink {
  TComponent owner{nullptr};
  TCommandSet* src;
  TDataSetProvider* prov;
  TClientDataSet* cds;

  explicit TLink(int n) {
    src = new TCommandSet(&owner);
    src->SetName(u"Src");
    src->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
    src->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
    src->FieldDefs()->Add(u"CITY", TFieldType::ftString, 10);
    src->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat);
    for (int i = 1; i <= n; ++i) src->AppendRow({i, u"N" + IntToStr(i), i % 2 ? u"Odd" : u"Even", i * 1.0});
    prov = new TDataSetProvider(&owner);
    prov->SetName(u"Prov");
    prov->SetDataSet(src);
    cds = new TClientDataSet(&owner);
    cds->SetName(u"Cds");
    cds->SetProviderName(u"Prov");
  }
  std::vector<int> SourceIds() {
    std::vector<int> r;
    src->Open();
    for (src->First(); !src->Eof(); src->Next()) r.push_back(src->FieldByName(u"ID")->AsInteger());
    return r;
  }
};

struct TErrorLog : TObject {
  std::vector<std::string> Messages;
  TResolverResponse Answer = TResolverResponse::rrSkip;
  void OnError(TObject*, TDataSet*, EUpdateError* E, TUpdateKind, TResolverResponse& R) {
    Messages.push_back(U8(E->Message));
    R = Answer;
  }
};

}  // namespace

TEST(CdsProvider, FetchesAllRowsAndReleasesTheSource) {
  TLink l(25);
  l.cds->Open();
  EXPECT_EQ(l.cds->RecordCount(), 25);
  EXPECT_EQ(l.cds->FieldCount(), 4);
  EXPECT_EQ(l.cds->FieldByName(u"NAME")->Size(), 20);
  EXPECT_FALSE(l.src->Active());
  // Close drops the rows: the provider can give them again, fresh.
  l.src->AppendRow({26, u"New", u"Odd", 0.0});
  l.cds->Close();
  EXPECT_EQ(l.cds->StoredRowCount(), 0);
  l.cds->Open();
  EXPECT_EQ(l.cds->RecordCount(), 26);
  l.src->AppendRow({27, u"Newer", u"Odd", 0.0});
  l.cds->Refresh();
  EXPECT_EQ(l.cds->RecordCount(), 27);
}

TEST(CdsProvider, PacketsAndFetchOnDemand) {
  struct Case {
    const char* name;
    std::function<void(TClientDataSet*)> action;
    int recordCount;  // rows present afterwards
    int currentId;
  } cases[] = {
      {"open", [](TClientDataSet*) {}, 10, 1},
      {"next past the packet", [](TClientDataSet* c) { c->MoveBy(10); }, 20, 11},
      {"walk to the end",
       [](TClientDataSet* c) {
         while (!c->Eof()) c->Next();
       },
       35, 35},
      {"last", [](TClientDataSet* c) { c->Last(); }, 35, 35},
      {"locate", [](TClientDataSet* c) { EXPECT_TRUE(c->Locate(u"ID", 33, {})); }, 35, 33},
      {"lookup", [](TClientDataSet* c) { EXPECT_EQ(c->Lookup(u"ID", 34, u"NAME").AsString(), u"N34"); }, 35, 1},
      {"recno", [](TClientDataSet* c) { c->SetRecNo(15); }, 20, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLink l(35);
    l.cds->SetPacketRecords(10);
    l.cds->Open();
    EXPECT_TRUE(l.src->Active());  // more rows to come
    c.action(l.cds);
    EXPECT_EQ(l.cds->RecordCount(), c.recordCount);
    EXPECT_EQ(l.cds->FieldByName(u"ID")->AsInteger(), c.currentId);
  }
}

TEST(CdsProvider, PacketsByHandIntoAnIndexAndAFilter) {
  TLink l(25);
  l.cds->SetPacketRecords(10);
  l.cds->SetFetchOnDemand(false);
  l.cds->SetIndexFieldNames(u"NAME");
  l.cds->SetFilter(u"CITY = 'Odd'");
  l.cds->SetFiltered(true);
  l.cds->Open();
  EXPECT_EQ(Ids(l.cds), (std::vector<int>{1, 3, 5, 7, 9}));
  l.cds->Last();
  EXPECT_EQ(l.cds->FieldByName(u"ID")->AsInteger(), 9);  // nothing more fetched by itself
  l.cds->Locate(u"ID", 3, {});
  EXPECT_EQ(l.cds->GetNextPacket(), 10);
  EXPECT_EQ(l.cds->FieldByName(u"ID")->AsInteger(), 3);  // the current record stays
  // Names sort as text: N1 N11 N13 ... N19 N3 ...
  EXPECT_EQ(Ids(l.cds), (std::vector<int>{1, 11, 13, 15, 17, 19, 3, 5, 7, 9}));
  EXPECT_EQ(l.cds->GetNextPacket(), 5);
  EXPECT_EQ(l.cds->GetNextPacket(), 0);
  EXPECT_EQ(l.cds->RecordCount(), 13);
  EXPECT_FALSE(l.src->Active());

  // PacketRecords 0: the fields only, then the rest by hand.
  TLink m(5);
  m.cds->SetPacketRecords(0);
  m.cds->Open();
  EXPECT_EQ(m.cds->FieldCount(), 4);
  EXPECT_TRUE(m.cds->IsEmpty());
  EXPECT_EQ(m.cds->GetNextPacket(), 5);
  EXPECT_THROW(m.cds->SetPacketRecords(-2), EDatabaseError);
}

TEST(CdsProvider, CommandTextAndParamsReachTheSource) {
  TLink l(3);
  l.cds->SetCommandText(u"select everything");
  EXPECT_THROW(l.cds->Open(), EDatabaseError);  // not allowed by the provider
  EXPECT_FALSE(l.cds->Active());
  l.prov->SetOptions({TProviderOption::poAllowCommandText});
  l.cds->Params()->CreateParam(TFieldType::ftInteger, u"minid", TParamType::ptInput)->SetAsInteger(2);
  l.cds->Open();
  EXPECT_EQ(l.src->OpenedWith, u"select everything");
  EXPECT_EQ(l.src->OpenedParam.AsInteger(), 2);

  // A source without a command text of its own cannot take one.
  TComponent owner(nullptr);
  auto* mem = new TMemDataSet(&owner);
  mem->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  mem->CreateDataSet();
  auto* prov = new TDataSetProvider(&owner);
  prov->SetName(u"P");
  prov->SetDataSet(mem);
  prov->SetOptions({TProviderOption::poAllowCommandText});
  auto* cds = new TClientDataSet(&owner);
  cds->SetProviderName(u"P");
  cds->SetCommandText(u"x");
  EXPECT_THROW(cds->Open(), EDatabaseError);
  cds->SetCommandText(u"");
  cds->Open();
  EXPECT_TRUE(cds->IsEmpty());

  // A provider that is not there, or a freed source.
  cds->Close();
  cds->SetProviderName(u"Nope");
  EXPECT_THROW(cds->Open(), EDatabaseError);
  cds->SetProviderName(u"P");
  mem->Free();
  EXPECT_EQ(prov->DataSet(), nullptr);
  EXPECT_THROW(cds->Open(), EDatabaseError);
}

TEST(CdsChangeLog, StatusRevertCancelAndMerge) {
  TLink l(4);
  l.cds->Open();
  l.cds->SetIndexFieldNames(u"NAME");
  EXPECT_EQ(l.cds->ChangeCount(), 0);
  l.cds->Locate(u"ID", 2, {});
  l.cds->Edit();
  l.cds->FieldByName(u"NAME")->SetAsString(u"Z2");
  l.cds->Post();
  l.cds->Edit();
  l.cds->FieldByName(u"AMOUNT")->SetAsFloat(99);
  l.cds->Post();
  EXPECT_EQ(l.cds->UpdateStatus(), TUpdateStatus::usModified);
  l.cds->AppendRecord({5, u"A5", u"Odd", 5.0});
  EXPECT_EQ(l.cds->UpdateStatus(), TUpdateStatus::usInserted);
  l.cds->Locate(u"ID", 3, {});
  l.cds->Delete();
  l.cds->Locate(u"ID", 1, {});
  EXPECT_EQ(l.cds->UpdateStatus(), TUpdateStatus::usUnmodified);
  EXPECT_EQ(l.cds->ChangeCount(), 4);
  EXPECT_EQ(Ids(l.cds), (std::vector<int>{5, 1, 4, 2}));

  // RevertRecord: the modified row gets its original values back...
  l.cds->Locate(u"ID", 2, {});
  l.cds->RevertRecord();
  EXPECT_EQ(l.cds->FieldByName(u"NAME")->AsString(), u"N2");
  EXPECT_EQ(l.cds->FieldByName(u"AMOUNT")->AsFloat(), 2.0);
  EXPECT_EQ(l.cds->UpdateStatus(), TUpdateStatus::usUnmodified);
  EXPECT_EQ(l.cds->ChangeCount(), 2);
  // ...and the inserted one goes.
  l.cds->Locate(u"ID", 5, {});
  l.cds->RevertRecord();
  EXPECT_EQ(Ids(l.cds), (std::vector<int>{1, 2, 4}));

  // CancelUpdates brings the deleted row back, in its place.
  l.cds->Edit();
  l.cds->FieldByName(u"NAME")->SetAsString(u"0");
  l.cds->Post();
  l.cds->CancelUpdates();
  EXPECT_EQ(l.cds->ChangeCount(), 0);
  EXPECT_EQ(Ids(l.cds), (std::vector<int>{1, 2, 3, 4}));
  l.cds->SetIndexFieldNames(u"");
  EXPECT_EQ(Ids(l.cds), (std::vector<int>{1, 2, 3, 4}));

  // MergeChangeLog accepts; without logging nothing is recorded.
  l.cds->Last();
  l.cds->Delete();
  l.cds->MergeChangeLog();
  EXPECT_EQ(l.cds->ChangeCount(), 0);
  l.cds->CancelUpdates();
  EXPECT_EQ(Ids(l.cds), (std::vector<int>{1, 2, 3}));
  l.cds->SetLogChanges(false);
  l.cds->AppendRecord({9, u"N9", u"Odd", 9.0});
  l.cds->First();
  l.cds->Delete();
  EXPECT_EQ(l.cds->ChangeCount(), 0);
  EXPECT_EQ(Ids(l.cds), (std::vector<int>{2, 3, 9}));
  // Refresh waits for pending changes to be applied.
  l.cds->SetLogChanges(true);
  l.cds->Edit();
  l.cds->FieldByName(u"CITY")->SetAsString(u"x");
  l.cds->Post();
  EXPECT_THROW(l.cds->Refresh(), EDatabaseError);
}

TEST(CdsChangeLog, ApplyUpdatesThroughTheDataSet) {
  TLink l(4);
  l.prov->SetResolveToDataSet(true);
  l.cds->Open();
  l.cds->Locate(u"ID", 2, {});
  l.cds->Edit();
  l.cds->FieldByName(u"NAME")->SetAsString(u"Two");
  l.cds->Post();
  l.cds->Locate(u"ID", 3, {});
  l.cds->Delete();
  l.cds->AppendRecord({7, u"Seven", u"Odd", 7.0});
  // Inserted and deleted again: nothing to send.
  l.cds->AppendRecord({8, u"Eight", u"Even", 8.0});
  l.cds->Delete();
  EXPECT_EQ(l.cds->ApplyUpdates(0), 0);
  EXPECT_EQ(l.cds->ChangeCount(), 0);
  EXPECT_EQ(l.SourceIds(), (std::vector<int>{1, 2, 4, 7}));
  EXPECT_TRUE(l.src->Locate(u"ID", 2, {}));
  EXPECT_EQ(l.src->FieldByName(u"NAME")->AsString(), u"Two");

  // A row changed at the source meanwhile is not found by its old values:
  // the error is reported, the row stays in the log, the others go through.
  TErrorLog log;
  l.prov->OnUpdateError = TResolverErrorEvent(&log, &TErrorLog::OnError);
  l.src->Locate(u"ID", 4, {});
  l.src->Edit();
  l.src->FieldByName(u"AMOUNT")->SetAsFloat(-1);
  l.src->Post();
  l.cds->Locate(u"ID", 4, {});
  l.cds->Edit();
  l.cds->FieldByName(u"NAME")->SetAsString(u"Four");
  l.cds->Post();
  l.cds->Locate(u"ID", 1, {});
  l.cds->Edit();
  l.cds->FieldByName(u"NAME")->SetAsString(u"One");
  l.cds->Post();
  EXPECT_EQ(l.cds->ApplyUpdates(-1), 1);
  ASSERT_EQ(log.Messages.size(), 1u);
  EXPECT_EQ(log.Messages[0], "Record not found or changed by another user");
  EXPECT_EQ(l.cds->ChangeCount(), 1);
  l.cds->Locate(u"ID", 4, {});
  EXPECT_EQ(l.cds->UpdateStatus(), TUpdateStatus::usModified);
  EXPECT_TRUE(l.src->Locate(u"ID", 1, {}));
  EXPECT_EQ(l.src->FieldByName(u"NAME")->AsString(), u"One");

  // Keyed on ID only, the changed AMOUNT no longer matters.
  l.src->Close();
  auto* key = new TIntegerField(&l.owner);
  key->SetFieldName(u"ID");
  key->SetProviderFlags({TProviderFlag::pfInKey, TProviderFlag::pfInWhere});
  key->SetDataSet(l.src);
  for (const char16_t* n : {u"NAME", u"CITY", u"AMOUNT"}) {
    TField* f = n == String(u"AMOUNT") ? static_cast<TField*>(new TFloatField(&l.owner))
                                       : static_cast<TField*>(new TWideStringField(&l.owner));
    f->SetFieldName(n);
    f->SetDataSet(l.src);
  }
  l.prov->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
  l.cds->CancelUpdates();
  l.cds->Close();
  l.cds->Open();  // the provider learns the key
  l.cds->Locate(u"ID", 4, {});
  l.cds->Edit();
  l.cds->FieldByName(u"NAME")->SetAsString(u"Four");
  l.cds->Post();
  EXPECT_EQ(l.cds->ApplyUpdates(0), 0);
  EXPECT_TRUE(l.src->Locate(u"ID", 4, {}));
  EXPECT_EQ(l.src->FieldByName(u"NAME")->AsString(), u"Four");

  // Without a provider there is nothing to apply to.
  TClientDataSet lone(nullptr);
  lone.FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  lone.CreateDataSet();
  lone.AppendRecord({1});
  EXPECT_THROW(lone.ApplyUpdates(0), EDatabaseError);
}

TEST(CdsProvider, RegisteredAndPublished) {
  RegisterClientDataSetClasses();
  for (const char16_t* c : {u"TClientDataSet", u"TDataSetProvider", u"TIndexDefs", u"TIndexDef"})
    EXPECT_NE(GetClass(c), nullptr) << U8(c);
  TComponent owner(nullptr);
  auto* cds = static_cast<TClientDataSet*>(GetClass(u"TClientDataSet")->Factory(&owner));
  for (const char16_t* p : {u"Active", u"FileName", u"IndexDefs", u"IndexName", u"IndexFieldNames", u"Filtered",
                            u"Filter", u"ProviderName", u"CommandText", u"PacketRecords", u"FetchOnDemand",
                            u"Params", u"FieldDefs", u"ReadOnly", u"AfterScroll"})
    EXPECT_TRUE(IsPublishedProp(cds, p)) << U8(p);
  SetStrProp(cds, u"IndexFieldNames", u"A;B");
  EXPECT_EQ(cds->IndexFieldNames(), u"A;B");
  SetOrdProp(cds, u"PacketRecords", 1000);
  EXPECT_EQ(cds->PacketRecords(), 1000);
  auto* prov = static_cast<TDataSetProvider*>(GetClass(u"TDataSetProvider")->Factory(&owner));
  SetSetProp(prov, u"Options", u"[poAllowCommandText,poUseQuoteChar]");
  EXPECT_TRUE(prov->Options().Contains(TProviderOption::poUseQuoteChar));
  SetEnumProp(prov, u"UpdateMode", u"upWhereKeyOnly");
  EXPECT_EQ(prov->UpdateMode(), TUpdateMode::upWhereKeyOnly);
  for (const char16_t* p : {u"DataSet", u"ResolveToDataSet", u"OnUpdateError"})
    EXPECT_TRUE(IsPublishedProp(prov, p)) << U8(p);
  auto* defs = static_cast<TIndexDefs*>(GetObjectProp(cds, u"IndexDefs"));
  TIndexDef* d = defs->AddIndexDef();
  SetSetProp(d, u"Options", u"ixDescending,ixCaseInsensitive");
  EXPECT_TRUE(d->Options().Contains(TIndexOption::ixCaseInsensitive));
  // Fields publish their provider flags.
  TIntegerField f(nullptr);
  EXPECT_EQ(GetSetProp(&f, u"ProviderFlags", true), u"[pfInUpdate,pfInWhere]");
}

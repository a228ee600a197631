// The filter dialog's engine around the record filter: what it needs before
// it runs, when it drops or keeps its criteria, its data source and field
// list, its dependents and events, and what it leaves behind when freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TypInfo.h"
#include "source/windows/dialogs/Qxfltvw.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

using MT = TqxFilterMatchType;

// Data sets of classes this system does not have, named as the dialog
// tests them: a table of the older engine, and a data set wrapping another
// in its "DataSet" property.
class TTable : public TClientDataSet {
  DECLARE_CLASS(TTable, TClientDataSet)
 public:
  explicit TTable(TComponent* AOwner) : TClientDataSet(AOwner) {}
};
IMPLEMENT_CLASS(TTable, TClientDataSet)

class TSimpleDataSet : public TClientDataSet {
  DECLARE_CLASS(TSimpleDataSet, TClientDataSet)
 public:
  explicit TSimpleDataSet(TComponent* AOwner) : TClientDataSet(AOwner) {}
  TDataSet* Inner() const { return inner; }
  void SetInner(TDataSet* Value) { inner = Value; }
  TDataSet* inner = nullptr;
};
void PublishSimple(TClassInfo& ci) {
  TClassBuilder<TSimpleDataSet> b(ci);
  b.Property(u"DataSet", &TSimpleDataSet::Inner, &TSimpleDataSet::SetInner);
}
IMPLEMENT_CLASS_WITH(TSimpleDataSet, TClientDataSet, PublishSimple)

// A client data set whose record filter is its published "OnFilter".
class TOnFilterSet : public TClientDataSet {
  DECLARE_CLASS(TOnFilterSet, TClientDataSet)
 public:
  explicit TOnFilterSet(TComponent* AOwner) : TClientDataSet(AOwner) {
    SetOnFilterRecord(MakeEvent<&TOnFilterSet::Forward>(this));
  }
  void Forward(TDataSet* DataSet, bool& Accept) {
    if (OnFilter) OnFilter(DataSet, Accept);
  }
  TFilterRecordEvent OnFilter;
};
void PublishOnFilter(TClassInfo& ci) {
  TClassBuilder<TOnFilterSet> b(ci);
  b.Event(u"OnFilter", &TOnFilterSet::OnFilter);
}
IMPLEMENT_CLASS_WITH(TOnFilterSet, TClientDataSet, PublishOnFilter)

// A client data set that answers a field's value itself ("qxFilterField"):
// every record's CITY reads as 臺北 to the record filter.
class TFieldServingSet : public TClientDataSet {
  DECLARE_CLASS(TFieldServingSet, TClientDataSet)
 public:
  explicit TFieldServingSet(TComponent* AOwner) : TClientDataSet(AOwner) {
    params = new TParams(this);
    params->AddParameter()->SetAsString(u"臺北");
  }
  ~TFieldServingSet() override { delete params; }
  TObject* qxFilterField(const String& FieldName) {
    asked.push_back(FieldName);
    return params->Items(0);
  }
  TParams* params = nullptr;
  std::vector<String> asked;
};
void PublishFieldServing(TClassInfo& ci) {
  TClassBuilder<TFieldServingSet> b(ci);
  b.Method(u"qxFilterField", &TFieldServingSet::qxFilterField);
}
IMPLEMENT_CLASS_WITH(TFieldServingSet, TClientDataSet, PublishFieldServing)

// Records the removal notices it is given.
class TDependent : public TComponent {
 public:
  explicit TDependent(TComponent* AOwner) : TComponent(AOwner) {}
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove) heard.push_back(AComponent);
  }
  std::vector<TComponent*> heard;
};

class QxFilterEngine : public QxEditsFixture {
 protected:
  TqxFilterDialog* newDialog() {
    auto* d = new TqxFilterDialog(form);
    d->SetDataSource(source);
    return d;
  }
  static void criterion(TqxFilterDialog* d, const String& Field, MT Kind, const String& Value) {
    TqxFieldInfo* info = d->AddFieldInfo();
    info->FieldName = Field;
    info->MatchType = Kind;
    info->FilterValue = Value;
  }
  std::string codes() {
    std::string s;
    cds->First();
    while (!cds->Eof()) {
      s += StringToUtf8(code()) + " ";
      cds->Next();
    }
    return s;
  }
  // The message dialogs shown so far, as "caption: text".
  std::vector<std::string> messages() {
    std::vector<std::string> v;
    for (const auto& r : dialogLog())
      if (r.Kind == u"MessageDlg") v.push_back(StringToUtf8(r.Caption + u": " + r.Text));
    return v;
  }
};

TEST_F(QxFilterEngine, NothingRunsWithoutADataSetAndTheLocalMethodNeedsAnOpenOne) {
  auto* d = new TqxFilterDialog(form);
  EXPECT_FALSE(d->ExecuteDialog(true, nullptr));
  d->SetDataSource(source);  // a data source without a data set
  EXPECT_FALSE(d->Execute());
  EXPECT_TRUE(messages().empty());
  customers(3)->Close();
  criterion(d, u"CITY", MT::fdMatchStart, u"臺");
  d->ShowDialog = false;
  EXPECT_FALSE(d->Execute());
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "Error: Dataset must be active to perform local filtering (FilterMethod=fdByFilter)."});
  EXPECT_FALSE(cds->Active());
  EXPECT_EQ(d->FieldInfo()->Count(), 1);
}

TEST_F(QxFilterEngine, EqualOperatorWordsWarnAndTheOrWordWins) {
  customers(8);
  TqxFilterDialog* d = newDialog();
  d->FieldOperators()->SetAndChar(u"or");
  criterion(d, u"CITY", MT::fdMatchExact, u"臺北 or 高雄");
  d->ApplyFilter();
  EXPECT_EQ(messages().back(), "Warning: And and Or Operators have the same value.");
  EXPECT_EQ(codes(), "C0002 C0004 C0006 C0008 ");
  EXPECT_TRUE(d->ShowDialog);
}

TEST_F(QxFilterEngine, TheFilterGoesOffWithoutCriteriaAndClosingForgetsThem) {
  customers(8);
  TqxFilterDialog* d = newDialog();
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中");
  d->ApplyFilter();
  EXPECT_TRUE(cds->Filtered());
  EXPECT_EQ(codes(), "C0001 C0005 ");
  EXPECT_EQ(d->FieldInfo()->Count(), 1);  // the engine's own refilter keeps them

  // No criteria: off, or a filter that keeps every record.
  d->ClearFilter();
  d->ApplyFilter();
  EXPECT_FALSE(cds->Filtered());
  d->OnFilterPropertyOptions = {TqxOnFilterPropertyOption::fdClearWhenCloseDataSet};
  d->ApplyFilter();
  EXPECT_TRUE(cds->Filtered());
  EXPECT_EQ(cds->RecordCount(), 8);

  // A close forgets the local method's criteria, unless told not to.
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中");
  cds->Close();
  EXPECT_EQ(d->FieldInfo()->Count(), 0);
  cds->Open();
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中");
  d->OnFilterPropertyOptions = {};
  cds->Close();
  EXPECT_EQ(d->FieldInfo()->Count(), 1);
  // The query method keeps them across a close.
  cds->Open();
  d->OnFilterPropertyOptions = {TqxOnFilterPropertyOption::fdClearWhenCloseDataSet};
  d->SetFilterMethod(TqxFilterMethod::fdByQueryModify);
  cds->Close();
  EXPECT_EQ(d->FieldInfo()->Count(), 1);
  // Letting go of the data source counts as a close.
  cds->Open();
  d->SetFilterMethod(TqxFilterMethod::fdByFilter);
  source->Free();
  EXPECT_EQ(d->DataSource(), nullptr);
  EXPECT_EQ(d->FieldInfo()->Count(), 0);
  source = nullptr;
}

// The form's criteria replace the dialog's on OK when they changed, or when
// the data set's filter is not on yet; Cancel keeps the dialog's.
TEST_F(QxFilterEngine, TheFormsCriteriaAreTakenOverOnOkWhenChangedOrNotYetApplied) {
  customers(8);
  TqxFilterDialog* d = newDialog();
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中");
  d->ApplyFilter();
  ASSERT_EQ(codes(), "C0001 C0005 ");
  cds->SetFiltered(false);
  // Closes the form with Result after adding a criterion to its own list,
  // marked as a change or not. (The program's criterion has a name and no
  // label: it comes back from the form with its name as its label.)
  auto close = [&](TModalResult Result, bool Changed) {
    whenIdle({[&, Result, Changed] {
      TqxFilterDlg* f = d->Form;
      ASSERT_NE(f, nullptr);
      auto* more = new TqxFieldInfo;
      more->FieldName = u"CORP_ID";
      more->DisplayLabel = u"客戶編號";
      more->MatchType = MT::fdMatchExact;
      more->FilterValue = u"C0005";
      f->FieldInfo->Add(more);
      f->FilterChanged = Changed;
      f->SetModalResult(Result);
    }});
  };
  struct Step {
    const char* what;
    TModalResult result;
    bool changed;
    bool answer;
    Integer criteria;
    const char* codes;
  } steps[] = {
      {"unchanged, the filter off: taken over", mrOk, false, true, 2, "C0005 "},
      {"unchanged, the filter on: kept", mrOk, false, true, 2, "C0005 "},
      {"changed: taken over", mrOk, true, true, 3, "C0005 "},
      {"cancelled", mrCancel, true, false, 3, "C0005 "},
  };
  for (const Step& s : steps) {
    close(s.result, s.changed);
    EXPECT_EQ(d->Execute(), s.answer) << s.what;
    EXPECT_EQ(d->Form, nullptr) << s.what;
    EXPECT_EQ(d->FieldInfo()->Count(), s.criteria) << s.what;
    EXPECT_EQ(codes(), s.codes) << s.what;
    EXPECT_TRUE(cds->Filtered()) << s.what;
  }
}

TEST_F(QxFilterEngine, AnOlderEngineTableFiltersLocallyAndAWrapperGivesItsDataSet) {
  auto* table = new TTable(form);
  auto* other = new TDataSource(form);
  other->SetDataSet(table);
  TqxFilterDialog* d = newDialog();
  d->SetFilterMethod(TqxFilterMethod::fdByQueryModify);
  d->SetDataSource(other);
  EXPECT_EQ(d->FilterMethod(), TqxFilterMethod::fdByFilter);
  d->SetFilterMethod(TqxFilterMethod::fdByQueryModify);
  d->SetDataSource(source);  // another class: the method stays
  EXPECT_EQ(d->FilterMethod(), TqxFilterMethod::fdByQueryModify);

  auto* wrapper = new TSimpleDataSet(form);
  wrapper->inner = table;
  other->SetDataSet(wrapper);
  d->SetDataSource(other);
  EXPECT_EQ(d->GetEffectiveDataSet(nullptr), table);
  EXPECT_EQ(d->GetEffectiveDataSet(wrapper), table);
  EXPECT_EQ(d->GetEffectiveDataSet(table), table);
  d->SetDataSource(nullptr);
  EXPECT_EQ(d->GetEffectiveDataSet(nullptr), nullptr);
}

TEST_F(QxFilterEngine, TheFieldListHasEveryFieldWithItsLabelTypeAndCharacters) {
  customers(2);
  static_cast<TStringField*>(cds->FieldByName(u"CITY"))->SetCharLength(7);
  TqxFilterDialog* d = newDialog();
  d->InitFields();
  d->InitFields();  // rebuilt, not appended
  ASSERT_EQ(d->AllFields()->Count(), 5);
  struct Row {
    const char16_t *name, *label;
    TFieldType type;
    Integer size;
  } rows[] = {{u"CORP_ID", u"客戶編號", TFieldType::ftString, 10},
              {u"CORP_NAME", u"客戶名稱", TFieldType::ftString, 40},
              {u"CITY", u"城市", TFieldType::ftString, 7},
              {u"AMOUNT", u"金額", TFieldType::ftFloat, 0},
              {u"OPENED", u"開戶日", TFieldType::ftDate, 0}};
  for (Integer i = 0; i < 5; ++i) {
    auto* info = static_cast<TqxDBFieldInfo*>(d->AllFields()->Items(i));
    EXPECT_EQ(info->LogicalFieldName, rows[i].name);
    EXPECT_EQ(info->PhysicalFieldName, rows[i].name);
    EXPECT_TRUE(info->TableName.empty());
    EXPECT_EQ(info->DisplayLabel, rows[i].label);
    EXPECT_EQ(info->FieldType, rows[i].type);
    EXPECT_EQ(info->Size, rows[i].size) << StringToUtf8(rows[i].name);
    EXPECT_EQ(d->GetDBInfoForField(AnsiLowerCase(rows[i].name)), info);
  }
  EXPECT_EQ(d->GetDBInfoForField(u"NOPE"), nullptr);
}

TEST_F(QxFilterEngine, DependentsHearOfTheDialogsEnd) {
  TqxFilterDialog* d = newDialog();
  auto* kept = new TDependent(nullptr);
  auto* removed = new TDependent(nullptr);
  auto* gone = new TDependent(nullptr);
  d->AddDependent(kept);
  d->AddDependent(kept);
  d->AddDependent(removed);
  d->AddDependent(gone);
  d->RemoveDependent(removed);
  gone->Free();  // freed first: forgotten
  d->Free();
  EXPECT_EQ(kept->heard, std::vector<TComponent*>{d});  // once
  EXPECT_TRUE(removed->heard.empty());
  kept->Free();
  removed->Free();
  // A dependent that shares the dialog's owner hears it too.
  d = newDialog();
  auto* sibling = new TDependent(form);
  d->AddDependent(sibling);
  d->Free();
  EXPECT_EQ(sibling->heard, std::vector<TComponent*>{d});
}

TEST_F(QxFilterEngine, AFreedDialogTakesItsFilterOffAndTheDataSetFiltersAgain) {
  customers(8);
  TqxFilterDialog* d = newDialog();
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中");
  d->ApplyFilter();
  ASSERT_EQ(cds->RecordCount(), 2);
  d->Free();
  EXPECT_FALSE(cds->OnFilterRecord());
  EXPECT_EQ(cds->RecordCount(), 8);
  cds->Refresh();  // nothing left of the dialog is called
  EXPECT_EQ(cds->RecordCount(), 8);

  // A handler the program put in since is the program's.
  d = newDialog();
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中");
  d->ApplyFilter();
  struct Own : TObject {
    void OnFilter(TDataSet*, bool& Accept) { Accept = true; }
  } own;
  cds->SetOnFilterRecord(MakeEvent<&Own::OnFilter>(&own));
  d->Free();
  EXPECT_TRUE(cds->OnFilterRecord() == MakeEvent<&Own::OnFilter>(&own));
  cds->SetOnFilterRecord(nullptr);

  // The data set freed first.
  d = newDialog();
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中");
  d->ApplyFilter();
  cds->Free();
  cds = nullptr;
  d->Free();
}

TEST_F(QxFilterEngine, ADataSetWithAnOnFilterEventGetsTheHandlerThere) {
  customers(8);
  auto* set = new TOnFilterSet(form);
  set->FieldDefs()->Assign(cds->FieldDefs());
  set->CreateDataSet();
  cds->First();
  while (!cds->Eof()) {
    set->AppendRecord({cds->Fields()->Fields(0)->AsVariant(), Variant(u"x"), cds->Fields()->Fields(2)->AsVariant(),
                       Variant(1.0), Variant::FromDateTime(45000)});
    cds->Next();
  }
  source->SetDataSet(set);
  TqxFilterDialog* d = newDialog();
  criterion(d, u"CITY", MT::fdMatchExact, u"高雄");
  d->ApplyFilter();
  EXPECT_TRUE(set->OnFilter);
  EXPECT_TRUE(set->Filtered());
  EXPECT_EQ(set->RecordCount(), 2);
  d->Free();
  EXPECT_FALSE(set->OnFilter);
  EXPECT_EQ(set->RecordCount(), 8);
}

TEST_F(QxFilterEngine, ADataSetThatServesItsFieldsIsAskedForTheirValues) {
  auto* set = new TFieldServingSet(form);
  set->FieldDefs()->Add(u"CITY", TFieldType::ftString, 10);
  set->CreateDataSet();
  for (const char16_t* city : {u"臺中", u"高雄", u"花蓮"}) set->AppendRecord({Variant(city)});
  source->SetDataSet(set);
  TqxFilterDialog* d = newDialog();
  criterion(d, u"CITY", MT::fdMatchExact, u"臺北");
  d->ApplyFilter();
  EXPECT_EQ(set->RecordCount(), 3);
  EXPECT_FALSE(set->asked.empty());
  EXPECT_EQ(set->asked.front(), u"CITY");
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中");
  d->ApplyFilter();
  EXPECT_EQ(set->RecordCount(), 0);
}

// The fields a data set makes anew when it opens again are found anew,
// also for a criterion that shares its field with another.
TEST_F(QxFilterEngine, FieldsMadeAnewAreFoundAnew) {
  customers(8);
  TqxFilterDialog* d = newDialog();
  d->OnFilterPropertyOptions = {};  // the criteria survive a close
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中 or 高雄");
  criterion(d, u"CITY", MT::fdMatchStart, u"臺");
  d->ApplyFilter();
  EXPECT_EQ(codes(), "C0001 C0005 ");
  static_cast<TqxFieldInfo*>(d->FieldInfo()->Items(0))->FieldName = u"CORP_ID";
  static_cast<TqxFieldInfo*>(d->FieldInfo()->Items(0))->FilterValue = u"C0001 or C0002 or C0004";
  d->ApplyFilter();
  EXPECT_EQ(codes(), "C0001 C0004 ");
  cds->Close();
  cds->Fields()->Clear();  // opening makes them again from the definitions
  cds->Open();
  ASSERT_EQ(cds->FieldCount(), 5);
  d->ApplyFilter();
  EXPECT_EQ(codes(), "C0001 C0004 ");
}

// A lookup field is matched on the value its lookup set gives.
TEST_F(QxFilterEngine, ALookupFieldIsMatchedOnTheLookedUpValue) {
  auto* cities = new TClientDataSet(form);
  cities->FieldDefs()->Add(u"NO", TFieldType::ftInteger, 0);
  cities->FieldDefs()->Add(u"NAME", TFieldType::ftString, 10);
  cities->CreateDataSet();
  for (int i = 1; i <= 3; ++i) cities->AppendRecord({Variant(i), Variant(i == 2 ? u"高雄" : u"臺北")});
  cds = new TClientDataSet(form);
  auto* id = new TIntegerField(cds);
  id->SetFieldName(u"ID");
  id->SetDataSet(cds);
  auto* no = new TIntegerField(cds);
  no->SetFieldName(u"CITY_NO");
  no->SetDataSet(cds);
  auto* city = new TStringField(cds);
  city->SetFieldName(u"CITY");
  city->SetSize(10);
  city->SetFieldKind(TFieldKind::fkLookup);
  city->SetKeyFields(u"CITY_NO");
  city->SetLookupDataSet(cities);
  city->SetLookupKeyFields(u"NO");
  city->SetLookupResultField(u"NAME");
  city->SetDataSet(cds);
  cds->CreateDataSet();
  for (int i = 1; i <= 6; ++i) cds->AppendRecord({Variant(i), Variant(i % 3 + 1)});
  source->SetDataSet(cds);
  TqxFilterDialog* d = newDialog();
  criterion(d, u"CITY", MT::fdMatchExact, u"高雄");
  d->ApplyFilter();
  std::vector<int> ids;
  for (cds->First(); !cds->Eof(); cds->Next()) ids.push_back(cds->FieldByName(u"ID")->AsInteger());
  EXPECT_EQ(ids, (std::vector<int>{1, 4}));
}

TEST_F(QxFilterEngine, TheSummaryHandlerAnswersUnlessItAsksForTheWindow) {
  customers(2);
  TqxFilterDialog* d = newDialog();
  criterion(d, u"CITY", MT::fdMatchExact, u"臺中");
  struct Hook : TObject {
    TList* seen = nullptr;
    bool startedTrue = false, answer = false;
    void OnSummary(TObject*, TList* AFieldInfo, bool& DoDefault) {
      seen = AFieldInfo;
      startedTrue = DoDefault;
      DoDefault = answer;
    }
  } hook;
  // Runs the summary; answers whether its window was shown (and closes it).
  auto summary = [&] {
    bool shown = false;
    whenIdle({[&] {
      for (Integer i = 0; i < Application->ComponentCount(); ++i)
        if (auto* v = DynCast<TqxFilterDialogView>(Application->Components(i))) {
          shown = v->StringGrid1->Cells(2, 1) == u"臺中";
          v->SetModalResult(mrCancel);
        }
    }});
    d->DoDialogSummary(d->FieldInfo());
    return shown;
  };
  EXPECT_TRUE(summary());  // no handler: the window
  d->OnDialogSummary = MakeEvent<&Hook::OnSummary>(&hook);
  EXPECT_FALSE(summary());
  EXPECT_EQ(hook.seen, d->FieldInfo());
  EXPECT_FALSE(hook.startedTrue);
  hook.answer = true;
  EXPECT_TRUE(summary());
  EXPECT_FALSE(hook.startedTrue);
}

TEST_F(QxFilterEngine, TheEventsReachTheirHandlers) {
  customers(2);
  TqxFilterDialog* d = newDialog();
  struct Hook : TObject {
    std::vector<std::string> calls;
    void Select(TObject*, String FieldName, String& PictureMask, TStrings* ComboList) {
      calls.push_back("select " + StringToUtf8(FieldName));
      PictureMask = u"###";
      ComboList->Add(u"a");
    }
    void Temp(TObject*, TDataSet* Orig, TDataSet* Temp) { calls.push_back(Orig == Temp ? "temp same" : "temp"); }
  } hook;
  d->OnSelectField = MakeEvent<&Hook::Select>(&hook);
  d->OnInitTempDataSet = MakeEvent<&Hook::Temp>(&hook);
  String mask;
  auto* list = Create<TStringList>();
  d->DoSelectField(u"CITY", mask, list);
  d->DoInitTempDataSet(cds, cds);
  d->DoInitDialog();  // no handler: nothing
  EXPECT_EQ(hook.calls, (std::vector<std::string>{"select CITY", "temp same"}));
  EXPECT_EQ(mask, u"###");
  EXPECT_EQ(list->Count(), 1);
  list->Free();
}

}  // namespace

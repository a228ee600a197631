// The lookup form as its two users run it: the search dialog on a table
// (columns, the shadow-table checks and synchronisation, the key combo
// shown only where a sort order can be chosen, grouped controls, sizing,
// keys, double clicks, user buttons, the sort change, closing) and the
// lookup combo whose button opens it (OK writing the chosen record, Cancel
// leaving everything), with Chinese labels and values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DBClient.h"
#include "platform/db/MemCursor.h"
#include "source/windows/dialogs/Qxdbdlg.h"
#include "source/windows/dialogs/qxidlg.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

using LDO = TqxDBLookupDlgOption;

// The dialogs' events, recorded, and the steps a test runs once the form shows.
struct LookupHooks : TObject {
  // Set by whenShown; Init runs these steps after logging "init".
  std::function<void(TqxLookupDlg*)> shown;
  std::vector<std::string> log;
  // The form last shown, so Sort and Button1 can log whether their sender is that form.
  TqxLookupDlg* form = nullptr;
  void Init(TqxLookupDlg* d) {
    form = d;
    log.push_back("init");
    if (shown) shown(d);
  }
  void Close(TqxLookupDlg*) { log.push_back("close"); }
  void Sort(TObject* Sender) { log.push_back(Sender == form ? "sort by form" : "sort"); }
  void Button1(TObject* Sender, TDataSet* Table) {
    log.push_back(std::string("button1 ") + (Sender == form ? "form " : "? ") + StringToUtf8(Table->Name()));
  }
  // Logs which way it syncs, then moves Move to Base's CORP_ID. In the shadow test this is what
  // places each table on the other's record.
  void Sync(TObject*, TDataSet* Move, TDataSet* Base) {
    log.push_back("sync " + StringToUtf8(Move->Name()) + " to " + StringToUtf8(Base->Name()));
    Move->Locate(u"CORP_ID", Variant(Base->FieldByName(u"CORP_ID")->AsString()), {});
  }
  // Logs whether the combo's dialog closed with a changed value.
  void CloseUp(TObject*, TDataSet*, TDataSet*, bool Modified) {
    log.push_back(Modified ? "closeup true" : "closeup false");
  }
};

class QxLookupDialogTest : public QxEditsFixture {
 protected:
  // Steps run in the form's modal loop once it shows.
  void whenShown(std::vector<std::function<void(TqxLookupDlg*)>> Steps) {
    // Wrapped so the steps run in order inside the form's modal loop, each given the form.
    hooks.shown = [this, Steps](TqxLookupDlg* d) {
      std::vector<std::function<void()>> run;
      for (const auto& s : Steps) run.push_back([d, s] { s(d); });
      whenModal(d, run);
    };
  }
  // Owned by the fixture's form, with init, close and sort-change events logged in hooks.
  TqxSearchDialog* searchDialog(TDataSet* Table) {
    auto* d = new TqxSearchDialog(form);
    d->SetSearchTable(Table);
    d->OnInitDialog = TqxOnInitDialogEvent(&hooks, &LookupHooks::Init);
    d->OnCloseDialog = TqxOnInitDialogEvent(&hooks, &LookupHooks::Close);
    d->OnSortChange = TNotifyEvent(&hooks, &LookupHooks::Sort);
    return d;
  }
  // The grid's columns by field name: the text before the first tab of each Selected line.
  static std::vector<String> columnFields(TqxLookupDlg* d) {
    std::vector<String> names;
    TStrings* s = d->qxDBGrid1->Selected();
    for (Integer i = 0; i < s->Count(); ++i) {
      const String line = s->Strings(i);
      names.push_back(line.substr(0, line.find(u'\t')));
    }
    return names;
  }
  void shot(TCustomForm* f, const char* Name) {
    // Saves a screenshot only when the environment names a directory for it; otherwise does
    // nothing.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(f, Utf8ToString(std::string(dir) + "/" + Name + ".png")));
    }
  }
  // Chinese texts for the form, as a program connects them.
  void chineseTexts() {
    // Set on qxGlobalIntl, so forms shown afterwards use them.
    TqxSearchDialogIntl* t = qxGlobalIntl->SearchDialog();
    t->SetSearchCharLabel(u"搜尋字元(&S)");
    t->SetSearchCharShortLabel(u"搜尋(&S)");
    t->SetSearchByLabel(u"搜尋依據(&B)");
    t->SetStatusRecLabel(u"記錄");
    t->SetStatusOfLabel(u"共");
  }

  LookupHooks hooks;
};

// A program's form places both lookup classes from its layout: every
// setting it names reaches the component, the others keep their defaults.
const char kLookupLayout[] = R"(object LookupForm: TForm
  object Customers: TClientDataSet
  end
  object Search1: TqxSearchDialog
    SearchTable = Customers
    Caption = '搜尋客戶'
    Options = [opShowOKCancel, opGroupControls]
    GridColor = clInfoBk
    MaxWidth = 640
    UserButton1Caption = '新增客戶'
    Selected.Strings = (
      'CORP_ID'#9'10'#9'客戶編號'
      'NAME'#9'20'#9'客戶名稱')
  end
  object Lookup1: TqxDBLookupComboDlg
    LookupField = 'NAME'
    Caption = '選擇客戶'
    MaxHeight = 300
    Options = [opShowSearchBy]
    UserButton2Caption = '說明'
  end
end
)";

// Reading the layout sets every named property. MaxHeight, the grid options and the combo's button
// style are not named, so they keep their defaults: 209, DefaultQxLookupGridOptions and
// cbsEllipsis.
TEST_F(QxLookupDialogTest, ALayoutPlacesBothLookupClassesWithTheirSettings) {
  RegisterClientDataSetClasses();  // the layout names the program's data set class
  auto* f = TForm::CreateNew<TForm>(Application);
  ReadLayout(f, kLookupLayout, u"LookupForm.layout");
  auto* search = DynCast<TqxSearchDialog>(f->FindComponent(u"Search1"));
  auto* combo = DynCast<TqxDBLookupComboDlg>(f->FindComponent(u"Lookup1"));
  ASSERT_NE(search, nullptr);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(search->SearchTable(), f->FindComponent(u"Customers"));
  EXPECT_EQ(search->Caption, u"搜尋客戶");
  EXPECT_EQ(search->Options, (TqxDBLookupDlgOptions{LDO::opShowOKCancel, LDO::opGroupControls}));
  EXPECT_EQ(search->GridColor, clInfoBk);
  EXPECT_EQ(search->MaxWidth, 640);
  EXPECT_EQ(search->MaxHeight, 209) << "not named: the default";
  EXPECT_EQ(search->UserButton1Caption, u"新增客戶");
  ASSERT_EQ(search->Selected()->Count(), 2);
  // Each Selected line is field, width and label separated by tabs, as the layout wrote it.
  EXPECT_EQ(search->Selected()->Strings(1), u"NAME\t20\t客戶名稱");
  EXPECT_EQ(search->GridOptions, DefaultQxLookupGridOptions);
  EXPECT_EQ(combo->LookupField(), u"NAME");
  EXPECT_EQ(combo->Caption(), u"選擇客戶");
  EXPECT_EQ(combo->MaxHeight(), 300);
  EXPECT_EQ(combo->Options(), TqxDBLookupDlgOptions{LDO::opShowSearchBy});
  EXPECT_EQ(combo->UserButton2Caption(), u"說明");
  EXPECT_EQ(combo->ButtonStyle(), TqxComboButtonStyle::cbsEllipsis) << "the dialog's button by default";
  EXPECT_EQ(combo->GridOptions(), DefaultQxLookupGridOptions);
  // Freeing the form frees the components the layout placed on it.
  f->Free();
}

// A search dialog lists every visible field as a column, leaving out the hidden OPENED. On a
// closed table it warns once, yet still shows an empty form whose OK returns true. Either way init
// and close are logged once each.
TEST_F(QxLookupDialogTest, ASearchDialogShowsEveryVisibleFieldOrNothingOnAClosedTable) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    hooks.log.clear();
    // Rebuilt on each pass, so the closed pass also starts from an open table.
    customers(5);
    cds->FieldByName(u"OPENED")->SetVisible(false);
    if (!open) cds->Close();
    TqxSearchDialog* d = searchDialog(cds);
    std::vector<String> columns;
    whenShown({[&](TqxLookupDlg* f) {
      columns = columnFields(f);
      EXPECT_EQ(f->Caption(), u"Search");
      f->OKBtn->Click();
    }});
    const auto before = dialogLog().size();
    // The closed table still gives an empty form whose OK answers true.
    EXPECT_TRUE(d->Execute());
    if (open) {
      EXPECT_EQ(columns, (std::vector<String>{u"CORP_ID", u"CORP_NAME", u"CITY", u"AMOUNT"}));
      EXPECT_EQ(dialogLog().size(), before);
    } else {
      EXPECT_TRUE(columns.empty());
      ASSERT_EQ(dialogLog().size(), before + 1);
      EXPECT_EQ(dialogLog().back().Text, u"DataSet for this component must be active.");
    }
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"init", "close"}));
    // After Execute, no lookup form is left as the application's first component.
    EXPECT_EQ(Application->ComponentCount() > 0 ? DynCast<TqxLookupDlg>(Application->Components(0)) : nullptr,
              nullptr)
        << "the form is freed";
  }
}

// A client data set that names its table and database, as the tables of
// other engines publish them (read by name).
class TNamedTable : public TClientDataSet {
  // Registers the class with its two properties published, the form in which the dialog reads
  // them.
  DECLARE_CLASS(TNamedTable, TClientDataSet)
 public:
  explicit TNamedTable(TComponent* AOwner) : TClientDataSet(AOwner) {}
  // Defaults that the shadow cases change one by one.
  String TableName = u"CUSTOMER";
  String DatabaseName = u"crm";
};

void PublishNamedTable(TClassInfo& ci) {
  TClassBuilder<TNamedTable> b(ci);
  b.Property(u"TableName", &TNamedTable::TableName);
  b.Property(u"DatabaseName", &TNamedTable::DatabaseName);
}

IMPLEMENT_CLASS_WITH(TNamedTable, TClientDataSet, PublishNamedTable)

TEST_F(QxLookupDialogTest, TheShadowTableIsCheckedBeforeAnythingShows) {
  auto table = [&](const char16_t* Name) {
    auto* t = new TNamedTable(form);
    t->SetName(Name);
    t->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
    t->CreateDataSet();
    return t;
  };
  TNamedTable* search = table(u"Search");
  TNamedTable* shadow = table(u"Shadow");
  const String distinct =
      u"Your SearchTable and ShadowSearchTable must reference two distinct TDataSet objects, but each must reference "
      u"the same physical table.";
  const String same =
      u"Your SearchTable and ShadowSearchTable must reference two distinct TDataSet objects, and each must reference "
      u"the same physical table.";
  // Each case's Before changes the tables as the earlier cases left them, so the order counts.
  // Every warning shows as a MessageDlg before any form is made, and Execute returns false.
  const struct {
    const char* Case;
    TDataSet* Search;
    TDataSet* Shadow;
    std::function<void()> Before;
    String Warning;
  } cases[] = {
      {"no table at all", nullptr, nullptr, [] {}, u"You must define a searchTable."},
      {"the shadow is the search table", search, search, [] {}, distinct},
      {"another table", search, shadow, [&] { shadow->TableName = u"orders"; }, same},
      {"another database", search, shadow, [&] { shadow->TableName = u"customer"; shadow->DatabaseName = u"HR"; }, same},
      {"a closed shadow", nullptr, shadow, [&] { shadow->Close(); }, u"Search Table is not active."},
      {"a closed search table", search, shadow,
       [&] {
         // "CRM" differs from the search table's "crm" only in case, as "customer" does from
         // "CUSTOMER".
         shadow->DatabaseName = u"CRM";
         shadow->Open();
         search->Close();
       },
       u"Search Table is not active."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Runs before the dialog is made.
    c.Before();
    auto* d = searchDialog(c.Search);
    d->SetShadowSearchTable(c.Shadow);
    hooks.log.clear();
    const auto before = dialogLog().size();
    EXPECT_FALSE(d->Execute());
    // No init was logged: the checks failed before the form was made.
    EXPECT_TRUE(hooks.log.empty()) << "no form was shown";
    ASSERT_EQ(dialogLog().size(), before + 1);
    EXPECT_EQ(dialogLog().back().Text, c.Warning);
    EXPECT_EQ(dialogLog().back().Kind, u"MessageDlg");
  }
  // Names differing only in case are the same table: the form shows.
  search->Open();
  // Both tables open, with names differing only in case: the checks pass, and Cancel makes Execute
  // false.
  auto* d = searchDialog(search);
  d->SetShadowSearchTable(shadow);
  whenShown({[&](TqxLookupDlg* f) { f->CancelBtn->Click(); }});
  EXPECT_FALSE(d->Execute());
  EXPECT_EQ(hooks.log, (std::vector<std::string>{"init", "close"}));
}

// The dialog searches the shadow, which the Sync hook first places on the search table's record.
// Only OK syncs the search table back to where the shadow was left.
TEST_F(QxLookupDialogTest, AShadowTableIsSearchedAndTheSearchTableFollowsOnOKOnly) {
  customers(8);
  cds->SetName(u"Search");
  auto* shadow = new TClientDataSet(form);
  shadow->SetName(u"Shadow");
  // The shadow gets a copy of the search table's records.
  shadow->SetData(cds->Data());
  cds->Locate(u"CORP_ID", Variant(u"C0003"), {});
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    hooks.log.clear();
    auto* d = searchDialog(cds);
    d->SetShadowSearchTable(shadow);
    d->OnSyncDataSets = TqxSyncDataSetsEvent(&hooks, &LookupHooks::Sync);
    String shadowAtShow;
    whenShown({[&](TqxLookupDlg* f) {
                 shadowAtShow = shadow->FieldByName(u"CORP_ID")->AsString();
                 EXPECT_EQ(f->DataSource1->DataSet(), shadow);
                 // Two steps down in the grid move the shadow, not the search table.
                 key(VK_DOWN);
                 key(VK_DOWN);
               },
               [&](TqxLookupDlg* f) { (ok ? f->OKBtn : f->CancelBtn)->Click(); }});
    // Read before Execute; in the Cancel pass this is the record the OK pass left.
    const String searchBefore = cds->FieldByName(u"CORP_ID")->AsString();
    EXPECT_EQ(d->Execute(), ok);
    EXPECT_EQ(shadowAtShow, searchBefore) << "the shadow starts on the search table's record";
    if (ok) {
      EXPECT_EQ(hooks.log, (std::vector<std::string>{"sync Shadow to Search", "init", "close", "sync Search to Shadow"}));
      EXPECT_EQ(cds->FieldByName(u"CORP_ID")->AsString(), shadow->FieldByName(u"CORP_ID")->AsString());
      EXPECT_NE(cds->FieldByName(u"CORP_ID")->AsString(), searchBefore);
    } else {
      // On Cancel there is no sync back, and the search table stays where it was.
      EXPECT_EQ(hooks.log, (std::vector<std::string>{"sync Shadow to Search", "init", "close"}));
      EXPECT_EQ(cds->FieldByName(u"CORP_ID")->AsString(), searchBefore);
    }
  }
  // Freeing a table clears the dialog's reference.
  auto* d = searchDialog(cds);
  d->SetShadowSearchTable(shadow);
  // Deleting the shadow clears the dialog's reference to it, while the search table remains its
  // primary data set.
  delete shadow;
  EXPECT_EQ(d->ShadowSearchTable(), nullptr);
  EXPECT_EQ(d->GetPrimaryDataSet(), cds);
  TqxCustomLookupDialog base(form);
  // A base dialog made without a table raises EInvalidOperation when asked for its primary data
  // set.
  EXPECT_THROW(base.GetPrimaryDataSet(), EInvalidOperation);
}

// The search edit holds the focus while Down, Page Down and Up move the grid's record. Enter
// closes with OK and leaves the table on that record; Escape closes with Cancel.
TEST_F(QxLookupDialogTest, EnterClosesWithOKAndTheArrowsMoveTheGridWhileTheEditKeepsTheFocus) {
  customers(20);
  auto* d = searchDialog(cds);
  String focusedAfterDown, recordAfterDown;
  whenShown({[&](TqxLookupDlg* f) {
               EXPECT_EQ(f->ActiveControl(), f->qxIncrementalSearch1);
               key(VK_DOWN);
               key(VK_DOWN);
               key(VK_NEXT);
               key(VK_UP);
             },
             [&](TqxLookupDlg* f) {
               // The class name of the control holding the focus, empty when none does.
               focusedAfterDown = f->ActiveControl() ? f->ActiveControl()->ClassName() : String();
               recordAfterDown = code();
               key(VK_RETURN);
             }});
  EXPECT_TRUE(d->Execute());
  EXPECT_EQ(focusedAfterDown, u"TqxIncrementalSearch");
  // The grid moved off the first record.
  EXPECT_NE(recordAfterDown, u"C0001");
  EXPECT_EQ(code(), recordAfterDown) << "the table stays on the record left selected";
  // Escape cancels (the close box and Cancel alike).
  whenShown({[&](TqxLookupDlg*) { key(VK_ESCAPE); }});
  EXPECT_FALSE(d->Execute());
}

TEST_F(QxLookupDialogTest, TypingFindsARecordByTheFirstColumnAndClosingRunsThePendingSearch) {
  // The columns put the name first: with UseTFields the fields follow
  // them; without, the fields keep their order and the first column is
  // still the one searched while no sort order is chosen.
  for (const bool useTFields : {true, false}) {
    SCOPED_TRACE(useTFields ? "UseTFields" : "Selected only");
    customers(30);
    auto* d = searchDialog(cds);
    // With UseTFields the data set's fields are reordered to match the columns; without it only
    // the grid's columns change.
    d->UseTFields = useTFields;
    d->Selected()->Add(u"CORP_NAME\t20\t客戶名稱");
    d->Selected()->Add(u"CORP_ID\t10\t客戶編號");
    whenShown({[&](TqxLookupDlg*) {
      EXPECT_EQ(cds->Fields()->Fields(0)->FieldName(), useTFields ? u"CORP_NAME" : u"CORP_ID");
      // No pause is allowed: Enter closes at once, and the dialog runs the pending search before
      // it closes.
      imeCommit(u"客戶17");
      // Closed before the search's pause has passed: the search runs first.
      key(VK_RETURN);
    }});
    EXPECT_TRUE(d->Execute());
    // Both passes land on the typed name, so the first column is searched either way.
    EXPECT_EQ(cds->FieldByName(u"CORP_NAME")->AsString(), u"客戶17");
  }
}

// The key combo and its label show only when opShowSearchBy is set and the table offers sort
// orders.
TEST_F(QxLookupDialogTest, TheKeyComboShowsOnlyWhereASortOrderCanBeChosen) {
  customers(5);
  // A data set that is no client data set, publishes no IndexDefs and whose
  // key combo offers no fields: no sort order to choose.
  auto* plain = new TMemDataSet(form);
  plain->FieldDefs()->Add(u"CORP_NAME", TFieldType::ftWideString, 20);
  plain->CreateDataSet();
  plain->AppendRecord({Variant(u"王志明")});
  plain->AppendRecord({Variant(u"陳建宏")});
  plain->First();
  const struct {
    const char* Case;
    TDataSet* Table;
    TqxDBLookupDlgOptions Options;
    bool Shown;
  } cases[] = {
      {"a client data set", cds, DefaultQxLookupDlgOptions, true},
      {"a client data set without search by", cds, TqxDBLookupDlgOptions{LDO::opShowOKCancel}, false},
      {"a data set without index information", plain, DefaultQxLookupDlgOptions, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    auto* d = searchDialog(c.Table);
    d->Options = c.Options;
    bool comboShown = false, labelShown = false;
    Integer editWidth = 0, gridWidth = 0;
    whenShown({[&](TqxLookupDlg* f) {
      comboShown = f->qxKeyCombo1->Visible();
      labelShown = f->SortByLabel->Visible();
      editWidth = f->qxIncrementalSearch1->Width();
      gridWidth = f->qxDBGrid1->Width();
      f->CancelBtn->Click();
    }});
    d->Execute();
    EXPECT_EQ(comboShown, c.Shown);
    EXPECT_EQ(labelShown, c.Shown);
    // Without opGroupControls the edit spans the grid's width in every case.
    EXPECT_EQ(editWidth, gridWidth);
  }
  // On the plain data set the search goes by its first field.
  auto* d = searchDialog(plain);
  whenShown({[&](TqxLookupDlg*) {
               imeCommit(u"陳");
               // The pause passes, so the search finds 陳建宏 by the first field before Enter closes
               // with OK.
               advance(250);
             },
             [&](TqxLookupDlg*) { key(VK_RETURN); }});
  EXPECT_TRUE(d->Execute());
  EXPECT_EQ(plain->FieldByName(u"CORP_NAME")->AsString(), u"陳建宏");
}

TEST_F(QxLookupDialogTest, GroupedControlsShareARowAndTheSortChangeReordersTheColumns) {
  customers(12);
  chineseTexts();
  auto* d = searchDialog(cds);
  // Adds grouping to the defaults, so the key combo still shows beside the edit.
  d->Options = DefaultQxLookupDlgOptions + LDO::opGroupControls;
  d->UserButton1Caption = u"新增客戶";
  d->UserButton2Caption = u"說明";
  d->OnUserButton1Click = TqxUserButtonEvent(&hooks, &LookupHooks::Button1);
  // Named so the user-button log shows which table the event was given.
  cds->SetName(u"Customers");
  TRect edit, combo, label, grid, panel, ok, cancel;
  String searchField;
  std::vector<String> order;
  whenShown({[&](TqxLookupDlg* f) {
               edit = f->qxIncrementalSearch1->BoundsRect();
               combo = f->qxKeyCombo1->BoundsRect();
               label = f->SortByLabel->BoundsRect();
               grid = f->qxDBGrid1->BoundsRect();
               panel = f->UserButtonPanel->BoundsRect();
               ok = f->OKBtn->BoundsRect();
               cancel = f->CancelBtn->BoundsRect();
               EXPECT_TRUE(f->UserButton1->Visible());
               EXPECT_TRUE(f->UserButton2->Visible());
               // The second user button sits 15 pixels after the first.
               EXPECT_EQ(f->UserButton2->Left(), f->UserButton1->Left() + f->UserButton1->Width() + 15);
               EXPECT_EQ(f->SortByLabel->Caption(), u"搜尋依據(&B)");
               shot(f, "search-dialog-grouped");
               // Logged as "button1 form Customers": the sender is the form, and the table is the
               // search table.
               f->UserButton1->Click();
             },
             [&](TqxLookupDlg* f) {
               // Choose the city order through the key combo's list.
               const Integer city = f->qxKeyCombo1->Items()->IndexOf(u"城市");
               ASSERT_GE(city, 0);
               f->qxKeyCombo1->SetFocus();
               // Picking the city order logs a sort change sent by the form, and makes CITY both
               // the searched field and the first field.
               f->qxKeyCombo1->SetItemIndex(city);
               searchField = f->qxIncrementalSearch1->SearchField();
               order.clear();
               for (Integer i = 0; i < cds->FieldCount(); ++i) order.push_back(cds->Fields()->Fields(i)->FieldName());
               f->CancelBtn->Click();
             }});
  d->Execute();
  // The edit and the combo share the row, each (grid - 20) / 2 wide.
  EXPECT_EQ(edit.Top, combo.Top);
  // For example, a 400-pixel grid gives two 190-pixel controls with 20 between them.
  EXPECT_EQ(edit.Width(), (grid.Width() - 20) / 2);
  EXPECT_EQ(combo.Left, edit.Right + 20);
  EXPECT_EQ(combo.Width(), edit.Width());
  EXPECT_EQ(label.Left, combo.Left);
  // The label ends above the combo, in the same column.
  EXPECT_LT(label.Bottom, combo.Top + 1);
  // The grid starts 8 pixels under the shared row.
  EXPECT_EQ(grid.Top, edit.Bottom + 8);
  // OK and Cancel beside the user buttons' panel, under the grid.
  EXPECT_EQ(panel.Top, grid.Bottom + 5);
  EXPECT_EQ(ok.Top, grid.Bottom + 13);
  EXPECT_GT(ok.Left, panel.Right);
  // Cancel follows OK with a 13-pixel gap.
  EXPECT_EQ(cancel.Left - ok.Left, ok.Width() + 13);
  EXPECT_EQ(searchField, u"CITY");
  EXPECT_EQ(order.front(), u"CITY") << "the chosen field leads";
  // The sort change is logged after the button click and before close.
  EXPECT_EQ(hooks.log,
            (std::vector<std::string>{"init", "button1 form Customers", "sort by form", "close"}));
}

// With narrow columns the grid is widened to what the buttons need: OK, Cancel and 18 pixels, plus
// the user button and 30 pixels when it shows. Only the last column grows, by exactly the extra
// width.
TEST_F(QxLookupDialogTest, TheLastColumnTakesWhatTheButtonsNeedBeyondTheColumns) {
  customers(4);
  // One narrow column: the buttons need more than it.
  std::vector<Integer> widths[2];
  // Both arrays are indexed by whether the user button shows.
  Integer needed[2] = {};
  for (const bool buttons : {false, true}) {
    auto* d = searchDialog(cds);
    d->UseTFields = false;
    // Columns four and three characters wide, narrower together than the buttons.
    d->Selected()->Add(u"CORP_ID\t4\t編號");
    d->Selected()->Add(u"CITY\t3\t城市");
    if (buttons) d->UserButton1Caption = u"更多";
    whenShown({[&](TqxLookupDlg* f) {
      TqxDBGrid* g = f->qxDBGrid1;
      for (Integer i = 0; i < g->ColCount(); ++i) widths[buttons].push_back(g->ColWidths(i));
      needed[buttons] = f->OKBtn->Width() + f->CancelBtn->Width() + 18 +
                        (buttons ? f->UserButton1->Width() + 30 : 0);
      EXPECT_EQ(g->Width(), needed[buttons]);
      f->CancelBtn->Click();
    }});
    d->Execute();
  }
  ASSERT_EQ(widths[0].size(), widths[1].size());
  const std::size_t last = widths[0].size() - 1;
  for (std::size_t i = 0; i < last; ++i) EXPECT_EQ(widths[0][i], widths[1][i]);
  // For example, a user button 75 pixels wide adds 105 to the last column alone.
  EXPECT_EQ(widths[1][last] - widths[0][last], needed[1] - needed[0]);
}

TEST_F(QxLookupDialogTest, ADoubleClickClosesWithOKExceptOnAMemoCell) {
  cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
  cds->FieldDefs()->Add(u"NOTE", TFieldType::ftMemo, 0);
  cds->CreateDataSet();
  cds->AppendRecord({Variant(u"C1"), Variant(u"備註")});
  cds->AppendRecord({Variant(u"C2"), Variant(u"另一則")});
  // Column 2 holds NOTE and column 1 CORP_ID, both double-clicked in the first data row.
  const struct {
    const char* Case;
    Integer Col;
    bool DisableDialog;
    bool Closes;
  } cases[] = {
      {"a memo cell with the memo dialog disabled", 2, true, true},
      {"a plain cell", 1, false, true},
      {"a memo cell", 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    // Clicks of the case before never pair with this one's.
    advance(1000);
    auto* d = searchDialog(cds);
    bool closed = true;
    std::vector<std::function<void(TqxLookupDlg*)>> steps{[&](TqxLookupDlg* f) {
      TqxDBGrid* g = f->qxDBGrid1;
      if (c.DisableDialog) g->SetMemoAttributes(g->MemoAttributes() + TqxMemoAttribute::mDisableDialog);
      const TRect r = g->CellRect(c.Col, 1);
      // Double-clicks the middle of the cell.
      doubleClick(g, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }};
    // A form the double click leaves open is left with Cancel (a step
    // never runs for a form that has gone).
    if (!c.Closes)
      steps.push_back([&](TqxLookupDlg* f) {
        closed = false;
        f->CancelBtn->Click();
      });
    whenShown(steps);
    const bool result = d->Execute();
    // The last release of a double click that closed the form is still queued.
    pump();
    EXPECT_EQ(result, c.Closes);
    // closed stays true only when the Cancel step never ran.
    EXPECT_EQ(closed, c.Closes);
    // A memo dialog the double click opened was answered by default.
  }
}

// Under an NT-family profile the form is made anew once before it shows, and under another profile
// it is not. Either way the user button and form are visible, the edit has the focus, the label
// keeps its default caption, and init is logged once.
TEST_F(QxLookupDialogTest, TheFormIsMadeAnewOnceUnderAnNTProfileAndKeepsItsState) {
  customers(6);
  for (const bool nt : {true, false}) {
    SCOPED_TRACE(nt ? "NT family" : "other");
    // Restores the system profile when it goes out of scope.
    TSystemProfileGuard guard;
    // PlatformId 1 makes the profile a non-NT one.
    if (!nt) SystemProfile().PlatformId = 1;
    hooks.log.clear();
    auto* d = searchDialog(cds);
    d->UserButton1Caption = u"按鈕";
    bool madeAnew = false, buttonShown = false, editFocused = false;
    String caption;
    whenShown({[&](TqxLookupDlg* f) {
      madeAnew = f->ShowingChanged;
      // Both the button's window and the form's must be visible.
      buttonShown = IsWindowVisible(f->UserButton1->Handle()) && IsWindowVisible(f->Handle());
      editFocused = f->qxIncrementalSearch1->Focused();
      caption = f->SearchCharacterLabel->Caption();
      f->CancelBtn->Click();
    }});
    d->Execute();
    EXPECT_EQ(madeAnew, nt);
    EXPECT_TRUE(buttonShown);
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(caption, u"&Search Characters");
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"init", "close"})) << "shown once";
  }
}

// ---- The lookup combo with a dialog ---------------------------------------------------------

class QxLookupComboDlgTest : public QxLookupDialogTest {
 protected:
  // ORDERS (ORDER_NO, CORP_ID, CORP_NAME: a lookup field over the customers)
  // edited by a combo whose lookup table is the customers.
  TqxDBLookupComboDlg* comboOn(const String& DataField) {
    // Builds the customers and one order on C0002, edited by a combo on DataField whose lookup
    // table and field are the customers' CORP_ID, then shows the form.
    customers(10);
    cds->SetName(u"Customers");
    orders = new TClientDataSet(form);
    orders->SetName(u"Orders");
    orders->FieldDefs()->Add(u"ORDER_NO", TFieldType::ftInteger, 0);
    orders->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
    orders->FieldDefs()->Add(u"ORDER_NAME", TFieldType::ftString, 40);
    orders->CreateDataSet();
    orders->AppendRecord({Variant(1), Variant(u"C0002"), Variant(u"")});
    orders->First();
    ordersSource = new TDataSource(form);
    ordersSource->SetDataSet(orders);
    auto* combo = new TqxDBLookupComboDlg(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 200, 22);
    combo->SetDataSource(ordersSource);
    combo->SetDataField(DataField);
    combo->SetLookupTable(cds);
    combo->SetLookupField(u"CORP_ID");
    combo->OnCloseUp = TNotifyCloseUpEvent(&hooks, &LookupHooks::CloseUp);
    combo->OnInitDialog = TqxOnInitDialogEvent(&hooks, &LookupHooks::Init);
    show(form);
    return combo;
  }
  TClientDataSet* orders = nullptr;
  TDataSource* ordersSource = nullptr;
};

// The ellipsis opens the dialog on the customer the order holds. OK writes the chosen CORP_ID to
// the field and the combo, Cancel changes neither, and each close logs whether the value changed.
TEST_F(QxLookupComboDlgTest, TheEllipsisOpensTheFormAndOKWritesTheChosenRecord) {
  TqxDBLookupComboDlg* combo = comboOn(u"CORP_ID");
  EXPECT_EQ(combo->ButtonStyle(), TqxComboButtonStyle::cbsEllipsis);
  EXPECT_TRUE(combo->UsesLookupDialog());
  chineseTexts();
  String startedOn;
  whenShown({[&](TqxLookupDlg* f) {
               startedOn = cds->FieldByName(u"CORP_ID")->AsString();
    EXPECT_EQ(f->Caption(), u"Lookup");
    EXPECT_EQ(columnFields(f), std::vector<String>{u"CORP_ID"}) << "the lookup field's column";
               shot(f, "lookup-combo-dialog");
               // From C0002, two steps down reach C0004.
               key(VK_DOWN);
               key(VK_DOWN);
             },
             [&](TqxLookupDlg* f) { f->OKBtn->Click(); }});
  // The order is put in edit mode first; DropDown runs the dialog modally and returns once it
  // closes.
  orders->Edit();
  combo->DropDown();
  EXPECT_EQ(startedOn, u"C0002") << "the table starts on the combo's value";
  EXPECT_EQ(orders->FieldByName(u"CORP_ID")->AsString(), u"C0004");
  EXPECT_EQ(combo->Text(), u"C0004");
  EXPECT_EQ(hooks.log, (std::vector<std::string>{"init", "closeup true"}));
  // The written value survives the post.
  orders->Post();
  EXPECT_EQ(orders->FieldByName(u"CORP_ID")->AsString(), u"C0004");

  // Cancel leaves value and field alone.
  hooks.log.clear();
  whenShown({[&](TqxLookupDlg*) { key(VK_DOWN); }, [&](TqxLookupDlg* f) { f->CancelBtn->Click(); }});
  orders->Edit();
  combo->DropDown();
  EXPECT_EQ(orders->FieldByName(u"CORP_ID")->AsString(), u"C0004");
  EXPECT_EQ(combo->Text(), u"C0004");
  EXPECT_EQ(hooks.log, (std::vector<std::string>{"init", "closeup false"}));
  EXPECT_FALSE(orders->ControlsDisabled());
}

// Over a lookup field the dialog writes the chosen customer's key to CORP_ID, the lookup field's
// key field, and the combo shows the looked-up name.
TEST_F(QxLookupComboDlgTest, OnALookupFieldOKWritesTheChosenRecordsKey) {
  customers(10);
  cds->SetName(u"Customers");
  orders = new TClientDataSet(form);
  orders->FieldDefs()->Add(u"ORDER_NO", TFieldType::ftInteger, 0);
  orders->FieldDefs()->Add(u"CORP_ID", TFieldType::ftString, 10);
  // Persistent fields for the two data columns, so the lookup field can be added beside them
  // before CreateDataSet.
  for (const auto* name : {u"ORDER_NO", u"CORP_ID"}) {
    TField* f = name == std::u16string_view(u"ORDER_NO") ? static_cast<TField*>(new TIntegerField(orders))
                                                         : static_cast<TField*>(new TStringField(orders));
    f->SetFieldName(name);
    if (auto* sf = DynCast<TStringField>(f)) sf->SetSize(10);
    f->SetDataSet(orders);
  }
  auto* name = new TStringField(orders);
  name->SetFieldName(u"CORP_NAME_LK");
  name->SetSize(40);
  // The orders' CORP_ID is matched to the customers' CORP_ID, showing CORP_NAME.
  name->SetFieldKind(TFieldKind::fkLookup);
  name->SetKeyFields(u"CORP_ID");
  name->SetLookupDataSet(cds);
  name->SetLookupKeyFields(u"CORP_ID");
  name->SetLookupResultField(u"CORP_NAME");
  name->SetDataSet(orders);
  orders->CreateDataSet();
  orders->AppendRecord({Variant(1), Variant(u"C0002")});
  orders->First();
  ordersSource = new TDataSource(form);
  ordersSource->SetDataSet(orders);
  auto* combo = new TqxDBLookupComboDlg(form);
  combo->SetParent(form);
  combo->SetBounds(10, 10, 200, 22);
  combo->SetDataSource(ordersSource);
  combo->SetDataField(u"CORP_NAME_LK");
  combo->SetLookupTable(cds);
  combo->OnCloseUp = TNotifyCloseUpEvent(&hooks, &LookupHooks::CloseUp);
  combo->OnInitDialog = TqxOnInitDialogEvent(&hooks, &LookupHooks::Init);
  show(form);
  // The combo shows the name looked up for C0002.
  EXPECT_EQ(combo->Text(), u"客戶2");
  whenShown({[&](TqxLookupDlg*) {
               key(VK_DOWN);
               key(VK_DOWN);
               // Three steps down from C0002 reach C0005.
               key(VK_DOWN);
             },
             [&](TqxLookupDlg* f) { f->OKBtn->Click(); }});
  orders->Edit();
  combo->DropDown();
  EXPECT_EQ(orders->FieldByName(u"CORP_ID")->AsString(), u"C0005");
  EXPECT_EQ(orders->FieldByName(u"CORP_NAME_LK")->AsString(), u"客戶5");
  EXPECT_EQ(combo->Text(), u"客戶5");
  EXPECT_EQ(hooks.log, (std::vector<std::string>{"init", "closeup true"}));
  EXPECT_FALSE(orders->ControlsDisabled());
}

// With the lookup table closed, DropDown only warns, once, and no form is made. With the table
// open but the combo read-only, DropDown neither warns nor opens a form.
TEST_F(QxLookupComboDlgTest, WithoutAnOpenLookupTableOnlyTheWarningShows) {
  TqxDBLookupComboDlg* combo = comboOn(u"CORP_ID");
  cds->Close();
  const auto before = dialogLog().size();
  combo->DropDown();
  ASSERT_EQ(dialogLog().size(), before + 1);
  EXPECT_EQ(dialogLog().back().Text, u"No lookup table specified!");
  EXPECT_TRUE(hooks.log.empty());
  // A read-only combo opens nothing at all.
  cds->Open();
  combo->SetReadOnly(true);
  combo->DropDown();
  EXPECT_EQ(dialogLog().size(), before + 1);
  EXPECT_TRUE(hooks.log.empty());
}

// The published defaults: the Lookup and Search captions, MaxHeight 209 and the default grid
// options.
TEST_F(QxLookupComboDlgTest, ALayoutPlacesTheComboAndTheSearchDialogWithTheirSettings) {
  TqxDBLookupComboDlg* combo = comboOn(u"CORP_ID");
  EXPECT_EQ(GetPropValue(combo, u"Caption"), Variant(u"Lookup"));
  EXPECT_EQ(combo->MaxHeight(), 209);
  EXPECT_EQ(combo->GridOptions(), DefaultQxLookupGridOptions);
  auto* d = new TqxSearchDialog(form);
  d->SetName(u"SearchDialog1");
  EXPECT_EQ(GetPropValue(d, u"Caption"), Variant(u"Search"));
  // The published defaults are the initial values: a dialog as made
  // stores no grid options, and any other set is stored and read back as
  // it was (also the set without perfect row fit).
  const TqxDBGridOptions sets[] = {DefaultQxLookupGridOptions,
                                   DefaultQxLookupGridOptions - TqxDBGridOption::dgPerfectRowFit,
                                   TqxDBGridOptions{TqxDBGridOption::dgTitles}};
  for (const TqxDBGridOptions& set : sets) {
    d->GridOptions = set;
    TMemoryStream ms;
    WriteComponent(ms, d);
    const std::string bytes(static_cast<const char*>(ms.Memory()), static_cast<std::size_t>(ms.Size()));
    // The stream names GridOptions only when the set differs from the default.
    EXPECT_EQ(bytes.find("GridOptions") != std::string::npos, set != DefaultQxLookupGridOptions);
    ms.SetPosition(0);
    TqxSearchDialog back(nullptr);
    // Emptied first, so a read-back equal to the set shows it came from the stream.
    back.GridOptions = TqxDBGridOptions{};
    ReadComponent(ms, &back);
    // A default set is not stored, so there is nothing to read back.
    if (set != DefaultQxLookupGridOptions) {
      EXPECT_EQ(back.GridOptions, set);
    }
  }
}

}  // namespace

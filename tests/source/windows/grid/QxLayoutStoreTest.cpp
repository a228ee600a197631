// The grid's column layout in real INI files and registry hives, in a
// temporary configuration folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "QxGridTestSupport.h"
#include "platform/core/FileUtils.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Layout.h"
#include "platform/core/Registry.h"
#include "platform/core/TypInfo.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Grid1 is published so that ReadLayout can bind the streamed Grid1 object to this field.
class TLayoutForm : public TForm {
  DECLARE_CLASS(TLayoutForm, TForm)
 public:
  explicit TLayoutForm(TComponent* o) : TForm(o) {}
  TqxDBGrid* Grid1 = nullptr;
};

void PublishLayoutForm(TClassInfo& ci) {
  TClassBuilder<TLayoutForm> b(ci);
  b.Field(u"Grid1", &TLayoutForm::Grid1);
}

IMPLEMENT_CLASS_WITH(TLayoutForm, TForm, PublishLayoutForm)

// Form1 holding Grid1, whose layout (its Selected lines) is kept
// automatically in layout.ini of the configuration folder (or under the
// registry key given).
std::string FormText(bool Registry) {
  // The grid's layout is kept under either a registry key or an INI file name. Both setups leave
  // IniAttributes enabled, so the grid reads its layout at its first window and writes it when
  // destroyed.
  std::string text = R"(object Form1: TLayoutForm
  ClientWidth = 500
  ClientHeight = 300
  object Grid1: TqxDBGrid
    Width = 480
    Height = 280
    UseTFields = False
    IniAttributes.Enabled = True
)";
  text += Registry ? "    IniAttributes.FileName = 'Software\\Ferrowick\\Layouts'\n    IniAttributes.SaveToRegistry = True\n"
                   : "    IniAttributes.FileName = 'layout.ini'\n";
  return text + "  end\nend\n";
}

class QxLayoutStore : public QxGridFixture {
 protected:
  // The class is registered so that ReadLayout can create TLayoutForm by name. The hives are
  // reloaded so that registry access follows the temporary folder. TearDown reloads them after the
  // base teardown has freed its forms, then clears the folder setting.
  void SetUp() override {
    QxGridFixture::SetUp();
    RegisterClass(TLayoutForm::StaticClass());
    SetUserConfigFolder(Utf8ToString(folder.Path()));
    ReloadRegistryHives();
  }
  void TearDown() override {
    QxGridFixture::TearDown();
    ReloadRegistryHives();
    SetUserConfigFolder(String());
  }

  // CUSTNO and NAME, with Traditional Chinese values.
  void customersByNumber() {
    // Each call replaces cds with a new two-record set and points the shared source at it.
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"CUSTNO", TFieldType::ftString, 10);
    cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 30);
    cds->FieldDefs()->Add(u"CITY", TFieldType::ftString, 20);
    cds->CreateDataSet();
    cds->AppendRecord({Variant(u"1001"), Variant(u"林小姐"), Variant(u"臺北")});
    cds->AppendRecord({Variant(u"1002"), Variant(u"陳先生"), Variant(u"高雄")});
    cds->First();
    source->SetDataSet(cds);
  }

  // The form belongs to Application, so each test frees it itself. The given lines go into
  // Selected as the design layout before the data source is set.
  TLayoutForm* layoutForm(bool Registry, std::vector<String> Selected) {
    auto* f = new TLayoutForm(Application);
    ReadLayout(f, FormText(Registry), u"Form1.layout");
    for (const String& line : Selected) f->Grid1->Selected()->Add(line);
    f->Grid1->SetDataSource(source);
    return f;
  }

  std::vector<String> selected(TqxDBGrid* g) {
    std::vector<String> v;
    for (Integer i = 0; i < g->Selected()->Count(); ++i) v.push_back(g->Selected()->Strings(i));
    return v;
  }

  // The message boxes shown since clearDialogs.
  std::vector<String> warnings() {
    // Only MessageDlg and MessageBox entries from the index seen onwards count.
    std::vector<String> v;
    for (std::size_t i = seen; i < dialogLog().size(); ++i)
      if (dialogLog()[i].Kind == u"MessageDlg" || dialogLog()[i].Kind == u"MessageBox") v.push_back(dialogLog()[i].Text);
    return v;
  }
  void clearDialogs() { seen = dialogLog().size(); }
  std::size_t seen = 0;

  std::string iniText() { return folder.Read("layout.ini"); }
  // The section's "name=value" lines as a reader finds them.
  std::vector<String> iniSection(const String& Section = u"Form1Grid1") {
    // The file is read back through TMemIniFile, so the lines come as a reader sees them, not as
    // raw text.
    TMemIniFile ini(Utf8ToString(folder.File("layout.ini")));
    TStringList lines;
    ini.ReadSectionValues(Section, &lines);
    std::vector<String> v;
    for (Integer i = 0; i < lines.Count(); ++i) v.push_back(lines.Strings(i));
    return v;
  }
  void writeIni(const std::string& Text) { folder.Write("layout.ini", Text); }

  // Reloading first makes values written by a grid that was just freed visible. The two marker
  // strings tell a missing key apart from a missing value.
  String regValue(const String& Key, const String& Name) {
    ReloadRegistryHives();
    TRegistry r;
    if (!r.OpenKeyReadOnly(Key)) return u"<no key>";
    return r.ValueExists(Name) ? r.ReadString(Name) : String(u"<no value>");
  }

  testsupport::TempFolder folder{"ferrowick-qxlayout"};
  // A layout line is name, width, title, read-only flag and optional group, tab-separated. In the
  // store, the name becomes the key and the rest is joined by ";;".
  const std::vector<String> kLayout{u"CUSTNO\t10\tCustomer No\tF", u"NAME\t30\tName\tT\tAddress"};
  const std::vector<String> kDesign{u"CUSTNO\t8\t客戶編號\tF", u"NAME\t20\t客戶名稱\tF", u"CITY\t12\t城市\tF"};
};

// The second form's design lines stay until it gets a window, then the stored layout replaces
// them. Disabling IniAttributes and calling RestoreDesignSelected brings back the design lines.
TEST_F(QxLayoutStore, ADestroyedGridWritesItsLayoutAndTheNextGridReadsItAtItsFirstWindow) {
  for (bool registry : {false, true}) {
    SCOPED_TRACE(registry ? "registry" : "INI file");
    customersByNumber();
    TLayoutForm* first = layoutForm(registry, kLayout);
    show(first);
    first->Free();
    if (registry) {
      EXPECT_EQ(regValue(u"\\Software\\Ferrowick\\Layouts\\Form1Grid1", u"CUSTNO"), u"10;;Customer No;;F");
      EXPECT_EQ(regValue(u"\\Software\\Ferrowick\\Layouts\\Form1Grid1", u"NAME"), u"30;;Name;;T;;Address");
    } else {
      EXPECT_EQ(iniSection(), (std::vector<String>{u"CUSTNO=10;;Customer No;;F", u"NAME=30;;Name;;T;;Address"}));
    }
    TLayoutForm* next = layoutForm(registry, kDesign);
    EXPECT_EQ(selected(next->Grid1), kDesign);  // nothing read before the window
    show(next);
    EXPECT_EQ(selected(next->Grid1), kLayout);
    // The design layout stays reachable.
    next->Grid1->IniAttributes()->SetEnabled(false);
    next->Grid1->RestoreDesignSelected();
    EXPECT_EQ(selected(next->Grid1), kDesign);
    next->Free();
    EXPECT_TRUE(warnings().empty());
  }
}

// Save and load each warn once, so every case shows the message twice, and Selected keeps the
// design lines. Destruction with the store enabled again is silent for the first two cases and
// warns once for an empty delimiter. The stored file stays as it was, and the missing folder is
// never created.
TEST_F(QxLayoutStore, EachUnusableStoreWarnsAndChangesNothingAndDestructionSilencesTheFirstTwo) {
  customersByNumber();
  struct Case {
    const char* name;
    bool registry;
    String file, delimiter, message;
    bool shownWhileDestroying;
  };
  const Case cases[] = {
      {"registry without a file name", true, String(), u";;", u"FileName required when saving to registry", false},
      {"INI file in a missing folder", false, u"missing/layout.ini", u";;", u"Directory does not exist", false},
      {"empty delimiter", false, u"layout.ini", String(), u"Key delimiter required", true},
  };
  writeIni("[Form1Grid1]\r\nCUSTNO=5;;Stored;;F\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLayoutForm* f = layoutForm(false, kDesign);
    TqxIniAttributes* a = f->Grid1->IniAttributes();
    a->SetEnabled(false);
    a->SetSaveToRegistry(c.registry);
    a->SetFileName(c.file);
    a->SetDelimiter(c.delimiter);
    show(f);
    clearDialogs();
    f->Grid1->SaveToIniFile();
    f->Grid1->LoadFromIniFile();
    EXPECT_EQ(warnings(), (std::vector<String>{c.message, c.message}));
    EXPECT_EQ(selected(f->Grid1), kDesign);
    clearDialogs();
    a->SetEnabled(true);
    f->Free();
    EXPECT_EQ(warnings().size(), c.shownWhileDestroying ? 1u : 0u);
    EXPECT_EQ(iniText(), "[Form1Grid1]\r\nCUSTNO=5;;Stored;;F\r\n");
    EXPECT_FALSE(fs::exists(folder.File("missing")));
  }
}

TEST_F(QxLayoutStore, HandEditedValuesLoadOrEndTheLoadWithOneWarning) {
  customersByNumber();
  struct Case {
    const char* name;
    std::string stored;
    std::vector<String> expected;
    String warning;
  };
  // "10;;No;;x;;F" yields five tokens. In "10;;;No;;F", the first ";;" is taken from the left,
  // leaving ";No" as the title. A tab in the key shifts the tokens so that "NO" is read as the
  // width.
  const Case cases[] = {
      {"a title holding the delimiter gives an extra token", "CUSTNO=10;;No;;x;;F\r\n",
       {u"CUSTNO\t10\tNo\tx\tF"}, String()},
      {"a value without the delimiter keeps the previous layout", "CUSTNO=10;;No;;F\r\nNAME=30\r\n", {},
       u"Key Delimiter Not Found"},
      {"a width that is not an integer keeps the previous layout", "CUSTNO=1O;;No;;F\r\n", {},
       u"'1O' is not a valid integer value"},
      {"a name holding a tab shifts the width and is refused", "CUST\tNO=10;;No;;F\r\n", {},
       u"'NO' is not a valid integer value"},
      {"an empty section changes nothing", "", {}, String()},
      {"overlapping delimiters are replaced left to right", "CUSTNO=10;;;No;;F\r\n", {u"CUSTNO\t10\t;No\tF"},
       String()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeIni("[Form1Grid1]\r\n" + c.stored);
    TLayoutForm* f = layoutForm(false, kDesign);
    f->Grid1->IniAttributes()->SetEnabled(false);
    show(f);
    clearDialogs();
    f->Grid1->LoadFromIniFile();
    EXPECT_EQ(selected(f->Grid1), c.expected.empty() ? kDesign : c.expected);
    EXPECT_EQ(warnings(), c.warning.empty() ? std::vector<String>{} : std::vector<String>{c.warning});
    // A width that once failed every layout pass now never reaches one.
    f->Grid1->Invalidate();
    pump();
    f->Free();
  }
}

TEST_F(QxLayoutStore, NewFieldsAreAppendedInOrderOnlyWithCheckNewFields) {
  customersByNumber();
  // The stored key is lower-case "name". With CheckNewFields, CUSTNO and CITY follow it in design
  // order, and NAME is not added a second time despite the different case.
  writeIni("[Form1Grid1]\r\nname=30;;Name;;T\r\n");
  for (bool check : {false, true}) {
    SCOPED_TRACE(check ? "CheckNewFields" : "without");
    TLayoutForm* f = layoutForm(false, kDesign);
    f->Grid1->IniAttributes()->SetEnabled(false);
    f->Grid1->IniAttributes()->SetCheckNewFields(check);
    show(f);
    f->Grid1->LoadFromIniFile();
    const std::vector<String> expected =
        check ? std::vector<String>{u"name\t30\tName\tT", kDesign[0], kDesign[2]} : std::vector<String>{u"name\t30\tName\tT"};
    EXPECT_EQ(selected(f->Grid1), expected);
    f->Free();
  }
}

// ColumnByName ignores case, and an unknown or empty name gives the DummyColumn. dataCol is the
// visible-column index and index is the line's position in Selected. check runs again after
// ApplySelected builds new column objects, after line edits inside BeginUpdate, and after a column
// is hidden, which gives it Index -1.
TEST_F(QxLayoutStore, ColumnsAndTheirLinesAreFoundByNameInAnyCaseAfterLoadsAndColumnChanges) {
  customersByNumber();
  writeIni("[Form1Grid1]\r\ncity=12;;City;;T\r\nCustNo=10;;No;;F;;Grp\r\nName=30;;Name;;F\r\n");
  TLayoutForm* f = layoutForm(false, kDesign);
  TqxDBGrid* g = f->Grid1;
  show(f);
  g->LoadFromIniFile();
  const struct {
    const char16_t* name;
    Integer dataCol, index;
    const char16_t *label, *group;
    bool readOnly;
  } cases[] = {
      {u"CITY", 0, 0, u"City", u"", true},     {u"City", 0, 0, u"City", u"", true},
      {u"custno", 1, 1, u"No", u"Grp", false}, {u"CUSTNO", 1, 1, u"No", u"Grp", false},
      {u"nAmE", 2, 2, u"Name", u"", false},
  };
  auto check = [&](const char* step) {
    for (const auto& c : cases) {
      TqxColumn* column = g->ColumnByName(c.name);
      EXPECT_EQ(column, g->GetVisibleColumn(c.dataCol)) << step << ": " << StringToUtf8(c.name);
      EXPECT_EQ(column->Index(), c.index) << step << ": " << StringToUtf8(c.name);
      EXPECT_EQ(column->DisplayLabel(), c.label) << step << ": " << StringToUtf8(c.name);
      EXPECT_EQ(column->GroupName(), c.group) << step << ": " << StringToUtf8(c.name);
      EXPECT_EQ(column->ReadOnly(), c.readOnly) << step << ": " << StringToUtf8(c.name);
    }
    EXPECT_EQ(g->ColumnByName(u"CITYX"), g->DummyColumn()) << step;
    EXPECT_EQ(g->ColumnByName(u""), g->DummyColumn()) << step;
  };
  check("loaded");
  g->ApplySelected();
  check("laid out again: new column objects");
  // A line changed inside an update shows at once, before EndUpdate.
  g->Selected()->BeginUpdate();
  g->Selected()->SetStrings(0, u"CITY\t12\tTown\tF");
  EXPECT_EQ(g->ColumnByName(u"city")->DisplayLabel(), u"Town");
  EXPECT_FALSE(g->ColumnByName(u"city")->ReadOnly());
  g->Selected()->Insert(0, u"city\t5\tEarlier line\tT");
  EXPECT_EQ(g->ColumnByName(u"City")->DisplayLabel(), u"Earlier line") << "the first line of a name wins";
  g->Selected()->Delete(0);
  g->Selected()->SetStrings(0, u"CITY\t12\tCity\tT");
  g->Selected()->EndUpdate();
  check("after the lines changed back");
  // A column hidden goes to the hidden columns and is still found there.
  TqxColumn* name = g->ColumnByName(u"NAME");
  name->SetVisible(false);
  EXPECT_EQ(g->ColumnByName(u"name"), name);
  EXPECT_FALSE(g->ColumnByName(u"name")->Visible());
  EXPECT_EQ(g->ColumnByName(u"name")->Index(), -1) << "its line left Selected";
  f->Free();
}

// Under UseTFields, saving writes each field's DisplayWidth and DisplayLabel with the flag F, even
// though NAME is read-only. Loading sets width and label on the fields and moves CITY to index 0.
// A value without the delimiter leaves Selected empty.
TEST_F(QxLayoutStore, UseTFieldsSavesEveryFieldAsWritableAndLoadsIntoTheFields) {
  customersByNumber();
  TLayoutForm* f = layoutForm(false, {});
  TqxDBGrid* g = f->Grid1;
  g->IniAttributes()->SetEnabled(false);
  g->SetUseTFields(true);
  show(f);
  cds->FieldByName(u"NAME")->SetReadOnly(true);
  cds->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
  cds->FieldByName(u"CUSTNO")->SetDisplayWidth(6);
  g->SaveToIniFile();
  EXPECT_EQ(iniSection(), (std::vector<String>{u"CUSTNO=6;;CUSTNO;;F", u"NAME=30;;客戶名稱;;F", u"CITY=20;;CITY;;F"}));
  writeIni("[Form1Grid1]\r\nCITY=9;;城市;;F\r\nCUSTNO=7;;編號;;F\r\n");
  g->LoadFromIniFile();
  EXPECT_EQ(cds->FieldByName(u"CITY")->DisplayWidth(), 9);
  EXPECT_EQ(cds->FieldByName(u"CUSTNO")->DisplayLabel(), u"編號");
  EXPECT_EQ(cds->FieldByName(u"CITY")->Index(), 0);
  // A value without the delimiter leaves an empty layout under UseTFields.
  writeIni("[Form1Grid1]\r\nCITY=9\r\n");
  g->LoadFromIniFile();
  EXPECT_EQ(g->Selected()->Count(), 0);
  f->Free();
}

// A grid with no layout lines writes nothing when destroyed, so the existing section survives.
TEST_F(QxLayoutStore, AnEmptyLayoutLeavesTheStoredSectionAlone) {
  customersByNumber();
  writeIni("[Form1Grid1]\r\nCUSTNO=5;;Stored;;F\r\n");
  TLayoutForm* f = layoutForm(false, {});
  show(f);
  f->Free();
  EXPECT_EQ(iniText(), "[Form1Grid1]\r\nCUSTNO=5;;Stored;;F\r\n");
}

// The snapshot is taken after one successful save. Taking away write permission blocks the next
// save. When the process can write anyway, the file is replaced by a folder instead. Afterwards,
// the permission or the file is restored and the old values are checked.
TEST_F(QxLayoutStore, ASaveTheStoreRefusesKeepsTheOldLayoutAndRaisesItsError) {
  customersByNumber();
  for (bool registry : {false, true}) {
    SCOPED_TRACE(registry ? "registry" : "INI file");
    TLayoutForm* f = layoutForm(registry, kLayout);
    TqxDBGrid* g = f->Grid1;
    g->IniAttributes()->SetEnabled(false);
    show(f);
    g->SaveToIniFile();
    const std::string hive = registry ? folder.Read("registry-hkcu.ini") : iniText();
    const char* file = registry ? "registry-hkcu.ini" : "layout.ini";
    // The store's folder cannot take the new file.
    fs::permissions(folder.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The access check shows whether removing the permission actually took effect for this
    // process.
    const bool unwritable = ::access(folder.Path().c_str(), W_OK) != 0;  // root writes anyway
    if (!unwritable) {
      fs::permissions(folder.Path(), fs::perms::owner_write, fs::perm_options::add);
      // A folder in place of the file refuses even root.
      fs::remove(folder.File(file));
      fs::create_directories(folder.File(file) + "/x");
    }
    g->Selected()->Clear();
    g->Selected()->Add(u"CUSTNO\t99\tChanged\tF");
    if (registry) {
      EXPECT_THROW(g->SaveToIniFile(), ERegistryException);
    } else {
      EXPECT_THROW(g->SaveToIniFile(), EIniFileException);
    }
    if (unwritable) {
      fs::permissions(folder.Path(), fs::perms::owner_write, fs::perm_options::add);
    } else {
      fs::remove_all(folder.File(file));
      folder.Write(file, hive);
    }
    if (registry) {
      EXPECT_EQ(regValue(u"\\Software\\Ferrowick\\Layouts\\Form1Grid1", u"CUSTNO"), u"10;;Customer No;;F");
      EXPECT_EQ(regValue(u"\\Software\\Ferrowick\\Layouts\\Form1Grid1", u"NAME"), u"30;;Name;;T;;Address");
    } else {
      EXPECT_EQ(iniText(), hive);
    }
    f->Free();
  }
}

// layout.ini is a folder here, so reading at the first window fails: the grid still gets its
// handle, keeps its lines and shows one warning naming the file. Destruction fails the same way,
// with exactly one message.
TEST_F(QxLayoutStore, AStoreErrorAtTheFirstWindowOrWhileDestroyingIsShownOnceAndTheGridGoesOn) {
  customersByNumber();
  fs::create_directories(folder.File("layout.ini") + "/x");
  TLayoutForm* f = layoutForm(false, kLayout);
  EXPECT_NO_THROW(show(f));
  EXPECT_TRUE(f->Grid1->HandleAllocated());
  EXPECT_EQ(selected(f->Grid1), kLayout);
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_NE(warnings()[0].find(u"layout.ini"), String::npos);
  clearDialogs();
  EXPECT_NO_THROW(f->Free());
  Integer errors = 0;
  for (const String& text : warnings())
    if (text.find(u"layout.ini") != String::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

// On a client data set, SetOrder sets IndexFieldNames, so NAME order decides which record comes
// first and which comes last. On a TTestSet, or with no data source, both directions must simply
// not throw.
TEST_F(QxLayoutStore, SetOrderSortsAClientDataSetByNameAndOtherSetsThroughAnIndex) {
  customersByNumber();
  TLayoutForm* f = layoutForm(false, kDesign);
  f->Grid1->IniAttributes()->SetEnabled(false);
  show(f);
  f->Grid1->SetOrder(u"NAME", false);
  EXPECT_EQ(cds->IndexFieldNames(), u"NAME");
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"林小姐");
  cds->Last();
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"陳先生");
  // A set without IndexFieldNames ignores the by-name sort; one without
  // index definitions has no index to switch to.
  auto* t = new TTestSet(form, 3);
  source->SetDataSet(t);
  EXPECT_NO_THROW(f->Grid1->SetOrder(u"ID", true));
  EXPECT_NO_THROW(f->Grid1->SetOrder(u"ID", false));
  f->Grid1->SetDataSource(nullptr);
  EXPECT_NO_THROW(f->Grid1->SetOrder(u"ID", true));
  f->Free();
}

}  // namespace
